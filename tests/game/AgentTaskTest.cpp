/*
 * Follows whole orders through a vehicle, from SetTask to the events it publishes. An order is a
 * list of steps; each finished step publishes progress, the last is followed by completion, and a
 * vehicle that then drives home publishes a refresh on arrival. The tests step frames until a
 * given number of events has been recorded, then check position, parcel, route line and whether
 * the vehicle is free. The recorder is never cleared, so the counts are totals since the scene was
 * built. Interrupts are tried in every phase that matters: driving, returning, free, stuck and
 * from inside a listener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Log/Log.h"
#include "game/Map/Agent/AgentNavigator.h"
#include "game/Map/Agent/AgentTaskController.h"
#include "game/Map/Storages/vo/TaskVO.h"
#include "tests/game/AgentTestScene.h"

using AgentTest::EventRecorder;
using Engine::Vector3;
using Olvan::Map::PathPoint;
using Olvan::Map::Task::AgentTaskController;
using Olvan::Map::Task::TaskAction;
using Olvan::Map::Task::TaskActionPayload;
using Olvan::Map::Task::TaskActionType;
using Olvan::Map::Task::TaskVO;
using Olvan::Map::Task::TaskVOPtr;
using Entry = EventRecorder::Entry;

namespace {

TaskAction Drive(TaskActionType type, const PathPoint& point) {
    TaskActionPayload p;
    p.point = point;
    p.timeout = 5.0f;  // every step carries the kind's time; only a wait reads it
    return TaskAction(type, p);
}
TaskAction Wait(float seconds) {
    TaskActionPayload p;
    p.timeout = seconds;
    return TaskAction(TaskActionType::AWAIT, p);
}
// The order is shared and const, so a test cannot change it once it is handed over. The 30.0f and
// the closing 0 are the same for all orders here; the tests vary the id, the steps and the way
// back.
TaskVOPtr MakeOrder(std::string id, std::vector<TaskAction> actions, bool backToSpawn) {
    return std::make_shared<const TaskVO>(std::move(id), 30.0f, std::move(actions), backToSpawn, 0);
}

class AgentTaskTest : public ::testing::Test {
  protected:
    // A frame of 0.25 s is exact in binary, so eight of them make 2 s with no rounding and the
    // wait can be checked to the frame.
    void SetUp() override {
        world.dt = 0.25f;  // whole frames in a 2 s wait
        world.Build();
        agent = world.SpawnAtBase();
        ASSERT_NE(agent, nullptr);
        tasks = agent->taskController();
        base = world.wp->GetBasePoint()->point;
    }
    bool ParcelShown() const { return agent->transform()->Find("Body/Parcel")->gameObject()->activeSelf(); }
    Vector3 Position() const { return agent->transform()->position(); }
    size_t EventCount() const { return world.recorder.entries.size(); }
    // Here n is a total, not a number of further events, and it is checked between frames: several
    // events may arrive in one frame, so more than n may be there on return.
    bool StepUntilEvents(size_t n) {
        return world.StepUntil([&] { return EventCount() >= n; });
    }
    // From the base at (5, 0) the pick-up lies at (10, 5) and the delivery at (5, 10). A full run
    // records three progress events and a completion, and a fifth event, the refresh, if the
    // vehicle drives back.
    TaskVOPtr FullOrder(bool backToSpawn) {
        return MakeOrder("-42",
                         {Drive(TaskActionType::PICK_UP, world.On(1, 2, 0.5f)), Wait(2.0f),
                          Drive(TaskActionType::DELIVER, world.On(2, 3, 0.5f))},
                         backToSpawn);
    }

    AgentTest::Scene world;
    Olvan::Map::Agent::AgentController* agent = nullptr;
    AgentTaskController* tasks = nullptr;
    Vector3 base;
};

TEST_F(AgentTaskTest, PickUpWaitDeliverAndDriveHome) {
    agent->SetTask(FullOrder(true));
    EXPECT_FALSE(agent->IsAgentFree());
    EXPECT_EQ(agent->TaskId(), "-42");
    EXPECT_TRUE(agent->Navigator()->IsMoving());  // the first step began inside SetTask
    EXPECT_FALSE(ParcelShown());

    // The first event marks the arrival at the pick-up; the parcel stays hidden until the wait
    // there is over.
    ASSERT_TRUE(StepUntilEvents(1));
    EXPECT_LE(Vector3::Distance(Position(), {10, 5, 0}), 0.05f);
    EXPECT_FALSE(ParcelShown());  // waiting at the pick-up
    const int64_t pickedUp = Engine::Time::frameCount();

    ASSERT_TRUE(StepUntilEvents(2));
    EXPECT_EQ(Engine::Time::frameCount() - pickedUp, 8);  // 2 s of 0.25 s frames
    EXPECT_TRUE(ParcelShown());                           // on the way to the delivery
    // The delivery drive starts in the frame that ends the wait and may already have moved one
    // step: 3 units a second for 0.25 s, 0.75, on top of the arrival tolerance of 0.05.
    EXPECT_LE(Vector3::Distance(Position(), {10, 5, 0}), 0.05f + 3.0f * 0.25f);

    ASSERT_TRUE(StepUntilEvents(4));
    // The way home began in the same frame, its first step already driven.
    EXPECT_LE(Vector3::Distance(Position(), {5, 10, 0}), 0.05f + 3.0f * 0.25f);
    EXPECT_FALSE(ParcelShown());
    // Completion does not free a vehicle that has to return: the order is done at the fourth
    // event, but a new one is accepted from the fifth on.
    EXPECT_FALSE(agent->IsAgentFree());  // busy all the way home
    EXPECT_TRUE(agent->Navigator()->IsMoving());

    ASSERT_TRUE(StepUntilEvents(5));
    EXPECT_TRUE(agent->IsAgentFree());
    EXPECT_FALSE(agent->TaskId().has_value());
    EXPECT_LE(Vector3::Distance(Position(), base), 0.05f);
    EXPECT_EQ(world.recorder.entries, (std::vector<Entry>{{"TaskActionProgress", "-42"},
                                                          {"TaskActionProgress", "-42"},
                                                          {"TaskActionProgress", "-42"},
                                                          {"TaskCompleted", "-42"},
                                                          {"AgentRefreshed", ""}}));
    for (Engine::Object* sender : world.recorder.senders)
        EXPECT_EQ(sender, tasks);
    // Five more seconds, to show that arriving home is reported once.
    world.Step(20);
    EXPECT_EQ(EventCount(), 5u);
    EXPECT_EQ(world.lines->ActiveLineCount(), 0);
}

TEST_F(AgentTaskTest, WithoutTheWayBackTheVehicleIsFreeWhereItDelivered) {
    agent->SetTask(FullOrder(false));
    ASSERT_TRUE(StepUntilEvents(4));
    EXPECT_EQ(world.recorder.entries.back(), (Entry{"TaskCompleted", "-42"}));
    EXPECT_TRUE(agent->IsAgentFree());
    const Vector3 delivered = Position();
    // Ten seconds in which a mistaken way home would show as movement or as a fifth event.
    world.Step(40);
    EXPECT_EQ(Position(), delivered);
    EXPECT_EQ(EventCount(), 4u);  // no "AgentRefreshed"
}

TEST_F(AgentTaskTest, AnOrderWithoutStepsCompletesInsideSetTask) {
    // No frame is stepped: with nothing to wait for, completion is published before SetTask
    // returns, so a listener can be called during the call.
    agent->SetTask(MakeOrder("-7", {}, false));
    EXPECT_EQ(world.recorder.entries, (std::vector<Entry>{{"TaskCompleted", "-7"}}));
    EXPECT_TRUE(agent->IsAgentFree());
}

TEST_F(AgentTaskTest, SetTaskAnswersTheVehicleAndIsIgnoredWhileBusy) {
    const int32_t id = agent->SetTask(FullOrder(true));
    EXPECT_EQ(id, agent->gameObject()->GetInstanceID());
    // A refused order gets the same answer as an accepted one, the vehicle's instance id, so the
    // return value does not tell whether it was taken. TaskId does.
    EXPECT_EQ(agent->SetTask(MakeOrder("-99", {Wait(1.0f)}, false)), id);
    EXPECT_EQ(agent->TaskId(), "-42");
}

TEST_F(AgentTaskTest, InterruptWhileDrivingDropsTheOrderAndDrivesHome) {
    agent->SetTask(FullOrder(true));
    // One second in, the vehicle is still on its first drive, so no step has finished and no
    // progress event has been recorded.
    world.Step(4);
    const int32_t oldLine = agent->Navigator()->lineId();
    ASSERT_EQ(world.lines->ActiveLineCount(), 1);
    agent->Interrupt();
    EXPECT_FALSE(agent->IsAgentFree());
    EXPECT_NE(agent->Navigator()->lineId(), oldLine);  // the old line went, the way home has its own
    EXPECT_EQ(world.lines->ActiveLineCount(), 1);
    EXPECT_FALSE(ParcelShown());

    ASSERT_TRUE(StepUntilEvents(1));
    // A dropped order publishes neither progress nor completion; the refresh at the base is the
    // sole sign that the vehicle is available again.
    EXPECT_EQ(world.recorder.entries, (std::vector<Entry>{{"AgentRefreshed", ""}}));
    EXPECT_TRUE(agent->IsAgentFree());
    EXPECT_LE(Vector3::Distance(Position(), base), 0.05f);
    world.Step(40);
    EXPECT_EQ(EventCount(), 1u);
}

TEST_F(AgentTaskTest, InterruptWhileReturningStartsTheWayHomeAgain) {
    agent->SetTask(FullOrder(true));
    ASSERT_TRUE(StepUntilEvents(4));
    world.Step(3);
    const Vector3 cut = Position();
    // The cut return must not publish a refresh of its own: the total ends at five, from the
    // restarted way home.
    agent->Interrupt();
    world.Step();
    // It goes on from where it stood: one step inside Interrupt, one in the frame.
    EXPECT_LE(Vector3::Distance(Position(), cut), 2.0f * 3.0f * 0.25f + 1e-4f);
    ASSERT_TRUE(StepUntilEvents(5));
    EXPECT_EQ(world.recorder.entries.back(), (Entry{"AgentRefreshed", ""}));
    world.Step(40);
    EXPECT_EQ(EventCount(), 5u);
}

TEST_F(AgentTaskTest, InterruptingAFreeVehicleDoesNothing) {
    agent->Interrupt();
    world.Step(20);
    EXPECT_TRUE(agent->IsAgentFree());
    EXPECT_TRUE(world.recorder.entries.empty());
    EXPECT_FALSE(agent->Navigator()->IsMoving());
}

TEST_F(AgentTaskTest, AStepOfNoKindLogsAndHoldsTheVehicleUntilInterrupted) {
    Engine::LogCapture log;
    // A step of kind NONE ends up in IDLE with a payload, which logs and never finishes, so the
    // order cannot advance. 25 s pass without an event, and Interrupt is the way out.
    agent->SetTask(MakeOrder("-5", {TaskAction(TaskActionType::NONE, {})}, true));
    EXPECT_TRUE(log.Contains("Error: \"IDLE\" method \"with payload\" not implemented"));
    world.Step(100);
    EXPECT_TRUE(world.recorder.entries.empty());
    EXPECT_FALSE(agent->IsAgentFree());
    agent->Interrupt();
    // The vehicle has not left the base, yet the way home still runs its course and ends with the
    // refresh.
    ASSERT_TRUE(StepUntilEvents(1));
    EXPECT_EQ(world.recorder.entries.back(), (Entry{"AgentRefreshed", ""}));
}

TEST_F(AgentTaskTest, WithNoRouteTheVehicleDrivesStraightToTheTarget) {
    Engine::LogCapture log;
    // A point inside the square, off all four roads, naming a road that does not exist, so no
    // route can be found.
    const PathPoint offRoad({3, 7, 0}, "x", "no-such-road");
    agent->SetTask(MakeOrder("-3", {Drive(TaskActionType::DELIVER, offRoad)}, false));
    const std::vector<std::string> warnings = log.Lines(Engine::LogLevel::Warning);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.back(), "No route for vehicle " +
                                   std::to_string(agent->gameObject()->GetInstanceID()) +
                                   " from (5.00, 0.00) to (3.00, 7.00): driving straight to the target");
    ASSERT_TRUE(StepUntilEvents(2));
    EXPECT_LE(Vector3::Distance(Position(), {3, 7, 0}), 0.05f);
    // The target's road id is taken over even when no route led there.
    EXPECT_EQ(agent->Navigator()->movementController()->lastEdgeId(), "no-such-road");
}

TEST_F(AgentTaskTest, AListenerThatInterruptsOnProgressSendsTheVehicleHome) {
    // The order's marker expiring right as a step finishes must not let the old steps go on.
    struct Interrupter {
        Olvan::Map::Agent::AgentController* agent;
        void OnProgress(Engine::Object*, EventRecorder::StringArgs*) { agent->Interrupt(); }
    } interrupter{agent};
    // The callback runs inside the task controller's own publish, so Interrupt replaces the order
    // while that step is still being finished. The old order must not continue afterwards: one
    // progress event, then the refresh, and no completion.
    world.bus->Subscribe(Olvan::Map::MapGameEvents::TASK_ACTION_PROGRESS, &interrupter,
                         &Interrupter::OnProgress);
    agent->SetTask(FullOrder(true));
    ASSERT_TRUE(StepUntilEvents(2));
    EXPECT_EQ(world.recorder.entries,
              (std::vector<Entry>{{"TaskActionProgress", "-42"}, {"AgentRefreshed", ""}}));
    EXPECT_LE(Vector3::Distance(Position(), base), 0.05f);
    world.Step(60);
    EXPECT_EQ(EventCount(), 2u);
    // The listener is a local, while the bus lives in the fixture and outlasts it, so it has to
    // leave before the test returns.
    world.bus->Unsubscribe(Olvan::Map::MapGameEvents::TASK_ACTION_PROGRESS, &interrupter,
                           &Interrupter::OnProgress);
}

}  // namespace
