/*
 * Drives a vehicle's state machine directly, with the task controller cut out, and checks when
 * each state reports that it has finished. The fixture spawns a real vehicle on the test map and
 * replaces the finish callback with one that appends to a list. Tests switch states with a
 * payload, step whole frames and read that list, the animator flag, the parcel and the countdown.
 * Most timing checks depend on the state's update running before the frame's movement routines, so
 * an arrival is noticed one frame later.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Log/Log.h"
#include "game/Map/Agent/AgentStateManager.h"
#include "game/Map/Agent/State/AgentAwaitState.h"
#include "tests/game/AgentTestScene.h"

using Olvan::Map::Agent::AgentAwaitState;
using Olvan::Map::Agent::AgentStateManager;
using Olvan::Map::Agent::AgentStates;
using Olvan::Map::Agent::StatePayload;
using Olvan::Map::Task::TaskActionPayload;

namespace {

class AgentStateTest : public ::testing::Test {
  protected:
    // Build has to come first, since spawning resolves the factory from the container it fills. A
    // failed ASSERT here keeps the test body from running, so the tests can use both pointers
    // without checking them.
    void SetUp() override {
        world.Build();
        agent = world.SpawnAtBase();
        ASSERT_NE(agent, nullptr);
        states = agent->GetComponent<AgentStateManager>();
        // Our own finish counter instead of the task controller's.
        states->Init([this](AgentStates s) { reports.push_back(s); });
    }
    // Reads the parameter the states set, not the animator's current state, so the answer is right
    // straight after a switch, without stepping a frame.
    bool IsMovingFlag() const {
        return agent->transform()->Find("Body")->gameObject()->GetComponent<Engine::Animator>()->GetBool(
            "IsMoving");
    }
    bool ParcelShown() const { return agent->transform()->Find("Body/Parcel")->gameObject()->activeSelf(); }
    // The item flag decides whether the parcel shows on entering the state; the timeout is in
    // seconds.
    static StatePayload Wait(float timeout, bool item = false) {
        TaskActionPayload p;
        p.timeout = timeout;
        return StatePayload(p, item);
    }
    StatePayload DriveTo(const AgentTest::PathPoint& point, bool item) {
        TaskActionPayload p;
        p.point = point;
        return StatePayload(p, item);
    }
    // The cast is unchecked and relies on AWAIT being third in the list, an order the first test
    // below asserts. Change both together.
    AgentAwaitState* Await() const { return static_cast<AgentAwaitState*>(states->States()[2].get()); }

    AgentTest::Scene world;
    Olvan::Map::Agent::AgentController* agent = nullptr;
    AgentStateManager* states = nullptr;
    std::vector<AgentStates> reports;
};

TEST_F(AgentStateTest, InitLeavesTheVehicleStandingIdleWithTheParcelHidden) {
    ASSERT_NE(states->currentState(), nullptr);
    EXPECT_EQ(states->currentState()->State(), AgentStates::IDLE);
    ASSERT_EQ(states->States().size(), 3u);
    EXPECT_EQ(states->States()[0]->State(), AgentStates::MOVE);
    EXPECT_EQ(states->States()[1]->State(), AgentStates::IDLE);
    EXPECT_EQ(states->States()[2]->State(), AgentStates::AWAIT);
    EXPECT_FALSE(IsMovingFlag());
    EXPECT_FALSE(ParcelShown());
    world.Step(20);
    EXPECT_TRUE(reports.empty());  // idle never finishes
}

TEST_F(AgentStateTest, AwaitReportsOnceOnTheFrameTheCountdownReachesZero) {
    struct Case {
        float timeout;
        int reportFrame;  // 0: never
    };
    world.dt = 0.5f;
    // With frames of 0.5 s, 2.0 reaches exactly zero on frame 4, while 1.2 goes 0.7, 0.2, -0.3 and
    // reports on frame 3. A start at or just below zero reports on the first frame. -1 is the mark
    // for no countdown, so it never reports.
    for (const Case c : {Case{0.0f, 1}, Case{-0.5f, 1}, Case{2.0f, 4}, Case{1.2f, 3}, Case{-1.0f, 0}}) {
        SCOPED_TRACE(c.timeout);
        reports.clear();
        states->SwitchState(AgentStates::AWAIT, Wait(c.timeout, true));
        EXPECT_TRUE(reports.empty());  // never from inside the switch
        EXPECT_TRUE(ParcelShown());
        EXPECT_FALSE(IsMovingFlag());
        // Eight frames run well past the latest report, frame 4, so a second report would show up
        // as a count of 2.
        for (int frame = 1; frame <= 8; ++frame) {
            world.Step();
            EXPECT_EQ(reports.size(), (c.reportFrame != 0 && frame >= c.reportFrame) ? 1u : 0u)
                << "frame " << frame;
        }
        if (c.reportFrame != 0) {
            EXPECT_EQ(reports.front(), AgentStates::AWAIT);
        }
        // Reporting puts the countdown back to the -1 mark, which is what keeps later frames
        // silent; the case of -1 simply stays there.
        EXPECT_EQ(Await()->Delay(), -1.0f);
    }
}

TEST_F(AgentStateTest, InterruptedAwaitNeverReportsAndANewEntryStartsAfresh) {
    world.dt = 0.5f;
    states->SwitchState(AgentStates::AWAIT, Wait(2.0f));
    // Uses up 1 s of the 2 s. The six frames after the interrupt last 3 s, more than enough for
    // the rest to run out if it were still counting.
    world.Step(2);
    states->InterruptState();
    world.Step(6);
    EXPECT_TRUE(reports.empty());

    // Entered with 1 s, it needs two frames; a report after the first would mean something of the
    // old wait was carried over.
    states->SwitchState(AgentStates::AWAIT, Wait(1.0f));
    world.Step();
    EXPECT_TRUE(reports.empty());
    world.Step();
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(AgentStateTest, LeavingAwaitWithoutInterruptFreezesItsCountdown) {
    world.dt = 0.5f;
    states->SwitchState(AgentStates::AWAIT, Wait(2.0f));
    world.Step();
    // Switching away without InterruptState leaves the countdown at 2.0 - 0.5 = 1.5. The three
    // frames of driving do not touch it, as the current state alone is updated, and the next entry
    // overwrites it.
    states->SwitchState(AgentStates::MOVE, DriveTo(world.On(1, 0, 0.5f), false));
    world.Step(3);
    EXPECT_FLOAT_EQ(Await()->Delay(), 1.5f);
    states->SwitchState(AgentStates::AWAIT, Wait(0.5f));
    EXPECT_FLOAT_EQ(Await()->Delay(), 0.5f);
}

TEST_F(AgentStateTest, MoveReportsFromTheFrameAfterArrivalAndThenEveryFrame) {
    // The target is (9, 0), a short drive along the bottom road from the base at (5, 0).
    states->SwitchState(AgentStates::MOVE, DriveTo(world.On(1, 0, 0.1f), true));
    EXPECT_TRUE(IsMovingFlag());
    EXPECT_TRUE(ParcelShown());
    auto* navigator = states->Navigator();
    ASSERT_TRUE(navigator->IsMoving());
    ASSERT_TRUE(world.StepUntil([&] { return !navigator->IsMoving(); }));
    EXPECT_TRUE(reports.empty());  // the drive ended in this frame's routines, after the update
    world.Step();
    EXPECT_EQ(reports.size(), 1u);
    // Nothing here switches the state on a report, so MOVE stays current and reports again on each
    // of the three frames: 1 + 3 = 4.
    world.Step(3);
    EXPECT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports.back(), AgentStates::MOVE);
}

TEST_F(AgentStateTest, InterruptedMoveStopsAtOnceAndRemovesItsLine) {
    states->SwitchState(AgentStates::MOVE, DriveTo(world.On(1, 2, 0.5f), false));
    world.Step(10);
    // Taken before the interrupt, so that any movement during the call or in the frames after it
    // fails the comparison.
    const Engine::Vector3 at = agent->transform()->position();
    states->InterruptState();
    EXPECT_FALSE(states->Navigator()->IsMoving());
    EXPECT_EQ(world.lines->ActiveLineCount(), 0);
    world.Step(5);
    EXPECT_EQ(agent->transform()->position(), at);
    // The interrupted state is still current: it now reports, since the vehicle stands still.
    EXPECT_FALSE(reports.empty());
}

// While the drive is under way the update does not look at the movement; anything that ends
// the drive must still bring the report on the next frame: here the movement going altogether.
TEST_F(AgentStateTest, MoveReportsOnceItsMovementIsGone) {
    states->SwitchState(AgentStates::MOVE, DriveTo(world.On(1, 2, 0.5f), false));
    world.Step(5);
    ASSERT_TRUE(states->Navigator()->IsMoving());
    EXPECT_TRUE(reports.empty());
    // DestroyImmediate takes the component away within the call, so the very next update must cope
    // without it. One frame is stepped, hence exactly one report.
    Engine::Object::DestroyImmediate(states->Navigator()->movementController());
    world.Step();
    EXPECT_EQ(reports, (std::vector<AgentStates>{AgentStates::MOVE}));
}

// The update sleeps through the drive: the navigator going while the movement drives on must
// wake it, so the state still finds no navigator and reports.
TEST_F(AgentStateTest, MoveReportsOnceItsNavigatorIsGone) {
    states->SwitchState(AgentStates::MOVE, DriveTo(world.On(1, 2, 0.5f), false));
    world.Step(5);
    Engine::Object::DestroyImmediate(states->Navigator());
    world.Step();
    EXPECT_EQ(reports, (std::vector<AgentStates>{AgentStates::MOVE}));
}

TEST_F(AgentStateTest, EnteringAStateTheWrongWayLogsAndNeverFinishes) {
    // IDLE takes no payload, while MOVE and AWAIT require one. Each wrong entry logs one error and
    // starts nothing, and the messages must come in the order of the switches.
    Engine::LogCapture log;
    states->SwitchState(AgentStates::IDLE, Wait(1.0f));
    states->SwitchState(AgentStates::MOVE);
    states->SwitchState(AgentStates::AWAIT);
    EXPECT_EQ(log.Lines(Engine::LogLevel::Error),
              (std::vector<std::string>{"Error: \"IDLE\" method \"with payload\" not implemented",
                                        "Error: \"MOVE\" method \"\" not implemented",
                                        "Error: \"AWAIT\" method \"\" not implemented"}));
    EXPECT_FALSE(states->Navigator()->IsMoving());
    world.Step(10);
    EXPECT_TRUE(reports.empty());  // AWAIT entered without a countdown
}

}  // namespace
