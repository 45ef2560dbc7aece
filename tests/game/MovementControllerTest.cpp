/*
 * Drives a MovementController through a headless scene with a fixed frame time and checks where
 * the body stands, which way it faces and which road it reports. Move runs the first step before
 * it returns, so several tests read the result without stepping the world; later steps come from
 * world.Step. The body starts at the origin with heading 0, and a test that reuses it stops it and
 * resets both before the next route. Expected numbers follow from the fixture's speed and frame
 * time, so changing either shifts them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Core/Transform.h"
#include "engine/Math/Quaternion.h"
#include "game/Map/Agent/MovementController.h"
#include "game/Map/Graphs/Edge.h"
#include "tests/game/AgentTestScene.h"

using Engine::Quaternion;
using Engine::Vector3;
using Olvan::Map::Edge;
using Olvan::Map::MovementController;
using Olvan::Map::PathPoint;
using Olvan::Map::RouteStep;

namespace {

// With speed 2 and 0.1 s frames the body covers 0.2 units a frame. A turn counts as finished
// within 1 degree, and a bearing more than 20 degrees off is turned to on the spot.
class MovementControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.Build();
        body = world.scene.CreateGameObject("Body")->AddComponent<MovementController>();
        body->SetSpeed(2.0f);
        body->SetMovementAccuracy(0.01f);
        body->SetRotationSpeed(2.0f);
        body->SetRotationAccuracy(1.0f);
        body->SetRotationThreshold(20.0f);
        world.dt = 0.1f;
        world.Step();  // so the frame time inside Move is the fixture's
    }
    static PathPoint At(float x, float y, const char* edge = "edge") {
        return PathPoint({x, y, 0.0f}, "p", edge);
    }
    // Bearings run counterclockwise from the x axis, which is heading 0: Toward(90, 2) lies at
    // about (0, 2).
    static PathPoint Toward(float degrees, float distance, const char* edge = "edge") {
        const float r = degrees * 3.14159265f / 180.0f;
        return At(std::cos(r) * distance, std::sin(r) * distance, edge);
    }
    Vector3 Position() const { return body->transform()->position(); }
    float Heading() const {
        float z = body->transform()->rotation().eulerAngles().z;
        // Euler angles are folded into the range above -180 up to 180, so a turn to the right
        // compares directly with a negative bearing: 325 becomes -35.
        return z > 180.0f ? z - 360.0f : z;
    }
    void Face(float degrees) { body->transform()->SetRotation(Quaternion::AngleAxis(degrees, {0, 0, 1})); }

    AgentTest::Scene world;
    MovementController* body = nullptr;
};

TEST_F(MovementControllerTest, TurnsOnTheSpotOnlyAboveTheThreshold) {
    struct Case {
        float bearing;
        bool turnsFirst;
    };
    // Both signs appear on each side of the 20 degree threshold, so the size of the difference has
    // to decide, not its direction.
    for (const Case c : {Case{21.0f, true}, Case{-35.0f, true}, Case{19.0f, false}, Case{-10.0f, false}}) {
        SCOPED_TRACE(c.bearing);
        body->StopMovement();
        body->transform()->SetPosition({0, 0, 0});
        Face(0.0f);
        body->Move({Toward(c.bearing, 8.0f)});
        if (c.turnsFirst) {
            // The first step ran inside Move: a turn, no movement, and none until the heading is in.
            int frames = 0;
            // The 1 degree limit matches the rotation accuracy from SetUp, and the frame cap ends
            // the loop if the heading never arrives.
            while (std::fabs(Heading() - c.bearing) > 1.0f && frames < 200) {
                EXPECT_EQ(Position(), Vector3(0, 0, 0));
                world.Step();
                ++frames;
            }
            EXPECT_GT(frames, 1);
            const float headingAfterTurn = Heading();
            world.Step(3);
            // Three driven frames cover 0.6 units and two only 0.4, so none of the three may be
            // spent turning.
            EXPECT_GT(Position().magnitude(), 0.5f);
            EXPECT_FLOAT_EQ(Heading(), headingAfterTurn);  // drives without turning any more
        } else {
            EXPECT_GT(Position().magnitude(), 0.0f);  // moved and turned in the same frame
            EXPECT_NE(Heading(), 0.0f);
        }
    }
}

TEST_F(MovementControllerTest, AHeadingDifferenceOfExactlyTheThresholdIsDrivenAndTurned) {
    const PathPoint target = Toward(33.0f, 8.0f);
    // The threshold is taken from the controller's own result because 33 degrees need not survive
    // the trigonometry exactly, and the test depends on equality to the last bit.
    const float delta = body->GetRotationDelta(body->GetTargetRotation(target.point));
    body->SetRotationThreshold(delta);
    body->Move({target});
    EXPECT_GT(Position().magnitude(), 0.0f);

    body->StopMovement();
    body->transform()->SetPosition({0, 0, 0});
    Face(0.0f);
    // The next float below delta makes the same bearing exceed the threshold by the smallest
    // possible amount, so the first step turns without driving.
    body->SetRotationThreshold(std::nextafter(delta, 0.0f));
    body->Move({target});
    EXPECT_EQ(Position(), Vector3(0, 0, 0));
}

TEST_F(MovementControllerTest, SpeedMultiplierScalesDrivingAndTurningAlikeAndIsReadLive) {
    // One frame's steps inside Move: 2 units/s x 0.1 s, and a tenth of a 10 degree turn... twice.
    const PathPoint target = Toward(10.0f, 50.0f);
    const float heading = body->GetTargetRotation(target.point);
    body->Move({target});
    const float moved1 = Position().magnitude();
    const float turned1 = Heading();
    EXPECT_NEAR(moved1, 0.2f, 1e-5f);
    EXPECT_NEAR(turned1, heading * 0.2f, 1e-3f);

    body->StopMovement();
    body->transform()->SetPosition({0, 0, 0});
    Face(0.0f);
    world.shared->SpeedMultiplier = 2.0f;
    body->Move({target});
    EXPECT_NEAR(Position().magnitude(), 2.0f * moved1, 1e-5f);
    EXPECT_NEAR(Heading(), heading * 0.4f, 1e-3f);

    // An upgrade bought mid-drive counts from the next frame.
    const Vector3 before = Position();
    world.shared->SpeedMultiplier = 3.0f;
    world.Step();
    // The step is now 2 units/s x 3 x 0.1 s = 0.6 units, with no new call to Move.
    EXPECT_NEAR(Vector3::Distance(before, Position()), 0.6f, 1e-4f);
}

TEST_F(MovementControllerTest, StoppingMidRouteLeavesTheBodyWhereItIsOnTheRoadItWasHeadingFor) {
    body->Move({At(3, 0, "first"), At(3, 3, "second"), At(0, 3, "third")});
    // lastEdgeId names the road being driven, not the last one finished, so "second" appears once
    // the first point is reached.
    ASSERT_TRUE(world.StepUntil([&] { return body->lastEdgeId() == "second"; }));
    // Three frames cover at most 0.6 of the 3 units to the next point, so the route is surely
    // unfinished when it is stopped.
    world.Step(3);
    ASSERT_TRUE(body->IsMoving());
    body->StopMovement();
    EXPECT_FALSE(body->IsMoving());
    const Vector3 stoppedAt = Position();
    world.Step(10);
    EXPECT_EQ(Position(), stoppedAt);

    const PathPoint here = body->GetPathPoint();
    EXPECT_EQ(here.point, stoppedAt);
    EXPECT_EQ(here.edgeToPoint, "second");
    // Between waypoints there is no point id to report, so the body's own instance id stands in.
    EXPECT_EQ(here.pointId, std::to_string(body->GetInstanceID()));
    body->StopMovement();  // a second stop does nothing
    EXPECT_EQ(body->GetPathPoint(), here);
}

TEST_F(MovementControllerTest, RouteIsThePositionThenTheUnreachedPointsLoweredByTen) {
    body->Move({At(2, 0), At(2, 2), At(4, 2)});
    std::vector<Vector3> route = body->GetRoute();
    // Four entries: the body's position and three points still ahead.
    ASSERT_EQ(route.size(), 4u);
    EXPECT_EQ(route[0], Position() + Vector3(0, 0, -10));
    EXPECT_EQ(route[1], Vector3(2, 0, -10));
    EXPECT_EQ(route[3], Vector3(4, 2, -10));

    ASSERT_TRUE(world.StepUntil([&] { return body->GetRoute().size() == 3; }));
    route = body->GetRoute();
    EXPECT_EQ(route[0], Position() + Vector3(0, 0, -10));
    EXPECT_EQ(route[1], Vector3(2, 2, -10));
    EXPECT_EQ(route[2], Vector3(4, 2, -10));

    ASSERT_TRUE(world.StepUntil([&] { return !body->IsMoving(); }));
    route = body->GetRoute();
    ASSERT_EQ(route.size(), 1u);
    EXPECT_EQ(route[0], Vector3(4, 2, -10));  // the last step landed on the point
}

TEST_F(MovementControllerTest, APointAlreadyReachedStillTakesOneFrame) {
    body->SetMovementAccuracy(0.5f);
    body->Move({At(0.2f, 0.0f)});
    EXPECT_TRUE(body->IsMoving());
    EXPECT_EQ(Position(), Vector3(0, 0, 0));  // within reach: nothing to drive, nothing to turn
    world.Step();
    EXPECT_FALSE(body->IsMoving());

    body->Move({});
    EXPECT_FALSE(body->IsMoving());  // an empty route starts and ends inside Move
}

TEST_F(MovementControllerTest, APointOnTheBodyItselfIsAimedAtZeroDegrees) {
    body->transform()->SetPosition({1, 1, 0});
    Face(90.0f);
    // A target at the body's own position gives no direction, and the result is 0 rather than the
    // current heading of 90.
    EXPECT_FLOAT_EQ(body->GetTargetRotation({1, 1, 0}), 0.0f);
    body->Move({At(1, 1)});
    ASSERT_TRUE(world.StepUntil([&] { return !body->IsMoving(); }));
    EXPECT_NEAR(Heading(), 0.0f, 1.0f);
    EXPECT_EQ(Position(), Vector3(1, 1, 0));
}

TEST_F(MovementControllerTest, ANewRouteCancelsTheOldOneWhereTheBodyStands) {
    body->Move({At(8, 0, "east")});
    world.Step(5);
    const Vector3 cut = Position();
    // The new point is straight above the cut, so any leftover eastward driving would show up as a
    // change in x.
    body->Move({At(cut.x, 4, "north")});
    EXPECT_EQ(body->lastEdgeId(), "north");
    ASSERT_TRUE(world.StepUntil([&] { return !body->IsMoving(); }));
    EXPECT_NEAR(Position().x, cut.x, 1e-4f);
    EXPECT_EQ(Position().y, 4.0f);
}

TEST_F(MovementControllerTest, ARouteOfStepsDrivesExactlyAsTheSameListOfPoints) {
    // Two vehicles side by side: one given the list, one the network's steps for the same
    // route, then each a shorter route halfway (the steps' storage is reused, not grown).
    const Edge first(nullptr, nullptr), second(nullptr, nullptr), third(nullptr, nullptr);
    // The twin repeats the fixture's settings, since the comparison below is exact and any
    // difference would make the two drift apart.
    auto* twin = world.scene.CreateGameObject("Twin")->AddComponent<MovementController>();
    twin->SetSpeed(2.0f);
    twin->SetMovementAccuracy(0.01f);
    twin->SetRotationSpeed(2.0f);
    twin->SetRotationAccuracy(1.0f);
    twin->SetRotationThreshold(20.0f);
    auto drive = [&](std::vector<PathPoint> list, const std::vector<RouteStep>& steps, int frames) {
        body->Move(list);
        twin->MoveAlong(steps);
        // Comparing before stepping also covers the step made inside Move and MoveAlong. A failed
        // ASSERT leaves only this lambda, not the test.
        for (int f = 0; f < frames && (body->IsMoving() || twin->IsMoving()); ++f) {
            SCOPED_TRACE(f);
            ASSERT_EQ(twin->transform()->position(), Position());
            ASSERT_EQ(twin->transform()->rotation(), body->transform()->rotation());
            ASSERT_EQ(twin->lastEdgeId(), body->lastEdgeId());
            ASSERT_EQ(twin->GetRoute(), body->GetRoute());
            ASSERT_EQ(twin->IsMoving(), body->IsMoving());
            world.Step();
        }
    };
    // Thirty frames cover about 6 of the route's 9 units at most, so the next call replaces a
    // route still being driven.
    drive({At(3, 0, first.Id.c_str()), At(3, 3, second.Id.c_str()), At(0, 3, third.Id.c_str())},
          {{{3, 0, 0}, nullptr, &first}, {{3, 3, 0}, nullptr, &second}, {{0, 3, 0}, nullptr, &third}}, 30);
    drive({At(-2, 1, third.Id.c_str())}, {{{-2, 1, 0}, nullptr, &third}}, 1000);
    EXPECT_FALSE(twin->IsMoving());
    EXPECT_EQ(twin->GetPathPoint().edgeToPoint, third.Id);
}

// The heading is set to 45 beforehand, so a spawn that reset or aimed the body would be noticed.
TEST_F(MovementControllerTest, SpawnPointPlacesTheBodyAndItsRoadButNotItsHeading) {
    Face(45.0f);
    body->SetSpawnPoint(At(3, 4, "spawn"));
    EXPECT_EQ(Position(), Vector3(3, 4, 0));
    EXPECT_EQ(body->GetPathPoint().edgeToPoint, "spawn");
    EXPECT_NEAR(Heading(), 45.0f, 1e-3f);
}

}  // namespace
