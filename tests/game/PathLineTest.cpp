#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "game/Map/Agent/AgentNavigator.h"
#include "game/Map/Agent/MovementController.h"
#include "game/Map/Path/IPathProvider.h"
#include "game/Map/Path/PathLineController.h"
#include "game/Map/Path/PathLinesManager.h"
#include "tests/game/AgentTestScene.h"

using Engine::Vector3;
using Olvan::Map::Path::IPathProvider;
using Olvan::Map::Path::PathLineController;

namespace {

// A provider that is a scene object, like a vehicle's navigator.
class FixedPath : public Engine::Component, public IPathProvider {
  public:
    std::vector<Vector3> points;
    int asked = 0;
    std::span<const Vector3> GetPath() override {
        ++asked;
        return points;
    }
};

class PathLineTest : public ::testing::Test {
  protected:
    void SetUp() override { world.Build(); }
    FixedPath* Provider(std::vector<Vector3> points) {
        auto* p = world.scene.CreateGameObject("Provider")->AddComponent<FixedPath>();
        p->points = std::move(points);
        return p;
    }
    PathLineController* Line(int32_t id) const { return world.lines->FindLine(id); }
    std::vector<Vector3> Drawn(int32_t id) const { return Line(id)->line()->positions(); }

    AgentTest::Scene world;
};

TEST_F(PathLineTest, EachLineIsANamedChildThatFollowsItsOwnProvider) {
    FixedPath* a = Provider({{0, 0, -10}, {1, 0, -10}, {1, 1, -10}});
    FixedPath* b = Provider({{5, 5, -10}});
    const int32_t idA = world.lines->CreateLine(a);
    const int32_t idB = world.lines->CreateLine(b);
    ASSERT_NE(idA, idB);
    EXPECT_LT(idA, 0);  // made while the game runs
    EXPECT_EQ(Line(idA)->gameObject()->name, "Line_" + std::to_string(idA));
    EXPECT_EQ(Line(idB)->gameObject()->name, "Line_" + std::to_string(idB));
    EXPECT_EQ(Line(idA)->transform()->parent(), world.lines->transform());

    world.Step();
    EXPECT_EQ(Drawn(idA), a->points);
    EXPECT_EQ(Drawn(idB), b->points);  // a one-point path is a one-point line

    world.lines->DestroyLine(idA);
    EXPECT_EQ(Line(idA), nullptr);
    EXPECT_EQ(world.lines->transform()->childCount(), 1);  // gone at once, not at the end of the frame
    b->points = {{2, 2, -10}, {3, 3, -10}};
    world.Step();
    EXPECT_EQ(Drawn(idB), b->points);
}

TEST_F(PathLineTest, DestroyingAnUnknownOrAlreadyDestroyedIdChangesNothing) {
    const int32_t id = world.lines->CreateLine(Provider({{0, 0, 0}}));
    const int32_t other = world.lines->CreateLine(Provider({{1, 1, 0}}));
    world.lines->DestroyLine(id);
    world.lines->DestroyLine(id);
    world.lines->DestroyLine(12345);
    EXPECT_EQ(world.lines->ActiveLineCount(), 1);
    EXPECT_NE(Line(other), nullptr);
}

// Lines are kept by id; a line whose object went some other way (the scene unloading) is
// neither counted nor found, destroying it by id is harmless, and the manager goes on making
// lines past the point where it sweeps such lines out.
TEST_F(PathLineTest, LinesWhoseObjectsWentElsewhereAreForgotten) {
    FixedPath* provider = Provider({{0, 0, 0}});
    std::vector<int32_t> ids;
    for (int i = 0; i < 40; ++i)
        ids.push_back(world.lines->CreateLine(provider));
    for (size_t i = 0; i < ids.size(); i += 2)
        Engine::Object::DestroyImmediate(Line(ids[i])->gameObject());
    EXPECT_EQ(world.lines->ActiveLineCount(), 20);
    EXPECT_EQ(Line(ids[0]), nullptr);
    world.lines->DestroyLine(ids[0]);
    world.lines->DestroyLine(ids[1]);
    for (int i = 0; i < 40; ++i)
        ids.push_back(world.lines->CreateLine(provider));
    EXPECT_EQ(world.lines->ActiveLineCount(), 59);
    EXPECT_EQ(world.lines->transform()->childCount(), 59);
    EXPECT_NE(Line(ids[3]), nullptr);
    EXPECT_EQ(Line(ids[3])->gameObject()->name, "Line_" + std::to_string(ids[3]));
}

// A vehicle's line reads only where the vehicle stands while no point of its route is reached;
// every frame it must still show exactly the rest of the route, through each point reached and
// onto a new route given mid-drive.
TEST_F(PathLineTest, AVehiclesLineIsTheRestOfItsRouteEveryFrame) {
    Olvan::Map::Agent::AgentController* vehicle = world.SpawnVehicle(world.On(0, 1, 0.2f));
    Olvan::Map::Agent::AgentNavigator* nav = vehicle->Navigator();
    Olvan::Map::MovementController* mc = nav->movementController();
    nav->Move(world.On(2, 3, 0.5f));
    int frames = 0;
    for (int route = 0; route < 2; ++route) {
        int pointsLeft = static_cast<int>(mc->GetRoute().size());
        bool pointReached = false;
        while (nav->IsMoving() && frames < 2000) {
            world.Step();
            ++frames;
            if (nav->lineId() == nav->kNoLine)
                break;
            ASSERT_EQ(Drawn(nav->lineId()), mc->GetRoute()) << "frame " << frames;
            const int left = static_cast<int>(mc->GetRoute().size());
            pointReached |= left < pointsLeft;
            pointsLeft = left;
            if (route == 0 && frames == 40)
                break;  // a new route mid-drive, back the other way
        }
        EXPECT_TRUE(pointReached) << "route " << route;
        if (route == 0)
            nav->Move(world.On(1, 0, 0.1f));
    }
    EXPECT_FALSE(nav->IsMoving());
    EXPECT_EQ(nav->lineId(), nav->kNoLine) << "the line goes when the route has been driven";
}

// The line reads the movement's places straight while the movement lives; once it goes, the
// line asks the navigator again, which has no route left to show.
TEST_F(PathLineTest, AVehiclesLineOutlivingItsMovementShowsNoRoute) {
    Olvan::Map::Agent::AgentController* vehicle = world.SpawnVehicle(world.On(0, 1, 0.2f));
    Olvan::Map::Agent::AgentNavigator* nav = vehicle->Navigator();
    nav->Move(world.On(2, 3, 0.5f));
    world.Step(5);
    const int32_t id = nav->lineId();
    ASSERT_NE(id, nav->kNoLine);
    ASSERT_FALSE(Drawn(id).empty());
    Engine::Object::DestroyImmediate(nav->movementController());
    world.Step();
    ASSERT_EQ(nav->lineId(), id);
    EXPECT_TRUE(Drawn(id).empty());
}

TEST_F(PathLineTest, ALineWithoutAProviderKeepsItsLastPoints) {
    FixedPath* p = Provider({{0, 0, 0}, {4, 0, 0}});
    const int32_t id = world.lines->CreateLine(p);
    world.Step();
    Line(id)->Clear();
    p->points = {{9, 9, 9}};
    const int askedBefore = p->asked;
    world.Step();
    EXPECT_EQ(p->asked, askedBefore);
    EXPECT_EQ(Drawn(id), (std::vector<Vector3>{{0, 0, 0}, {4, 0, 0}}));

    // A provider destroyed while its line lives is never asked again.
    Line(id)->Folow(p);
    Engine::Object::DestroyImmediate(p->gameObject());
    world.Step();
    EXPECT_EQ(Drawn(id), (std::vector<Vector3>{{0, 0, 0}, {4, 0, 0}}));
}

}  // namespace
