/*
 * Runs an agents manager in a small test scene and checks how vehicles arrive, take orders from
 * the task storage, react to upgrades and give up expired orders. A test builds the scene, adds
 * orders or changes the config, then calls the manager or steps the clock and reads the fleet, the
 * storage and the recorded events. Vehicles come out of containers some frames after they are
 * asked for, so tests that need them wait with StepUntilVehicles. Adding an order does not
 * dispatch it: that takes ProcessNextTask or an arriving vehicle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Log/Log.h"
#include "engine/Math/Mathf.h"
#include "engine/Random/Random.h"
#include "game/Map/Agent/AgentNavigator.h"
#include "game/Map/AgentContainer/AgentContainerFX.h"
#include "game/Map/Storages/vo/TaskVO.h"
#include "tests/game/AgentTestScene.h"

using Engine::Vector3;
using Olvan::Map::AgentContainer::AgentContainerFX;
using Olvan::Map::Task::TaskAction;
using Olvan::Map::Task::TaskActionPayload;
using Olvan::Map::Task::TaskActionType;
using Olvan::Map::Task::TaskVO;
using Olvan::Map::Task::TaskVOPtr;
using Olvan::Map::UI::PlayerUpgradesType;

namespace {

// GoogleTest makes a new fixture object for each test, so a changed config or container value does
// not reach the next one. Build has to run before the other helpers, which reach through
// world.agents or world.storage.
class AgentsManagerTest : public ::testing::Test {
  protected:
    void Build(int initialAgents) {
        world.Build(initialAgents);
        world.Step();  // the manager brings its first vehicles in before the first update
    }
    // Searches the manager's children anew on each call, so the count falls as containers go away.
    // The raw pointers should not be kept across a step, since a container may be gone after it.
    std::vector<AgentContainerFX*> Containers() const {
        return world.agents->gameObject()->GetComponentsInChildren<AgentContainerFX>();
    }
    // Waits for at least n vehicles, not exactly n. Assert on the result before calling
    // Vehicle(i), whose at() throws when the fleet is still too small.
    bool StepUntilVehicles(size_t n) {
        return world.StepUntil([&] { return world.agents->agents().size() >= n; });
    }
    TaskVOPtr Order(const std::string& id, float t = 0.5f, bool backToSpawn = true) {
        TaskActionPayload p;
        p.point = world.On(2, 3, t);
        return std::make_shared<const TaskVO>(
            id, 30.0f, std::vector<TaskAction>{TaskAction(TaskActionType::DELIVER, p)}, backToSpawn, 0);
    }
    // The index is the place in agents(), which is also the order by which the tests judge the
    // "earliest" vehicle.
    Olvan::Map::Agent::AgentController* Vehicle(size_t i) const { return world.agents->agents().at(i).Get(); }
    // Hands out a reference into world.config, so assigning to it changes the step the manager
    // reads at its next upgrade call. With no entry of that type it throws, which fails the test
    // instead of writing to a stray place.
    float& Step(PlayerUpgradesType type) {
        for (auto& e : world.config.upgradeConfig)
            if (e.type == type)
                return e.upgradeStep;
        throw std::logic_error("no entry");
    }

    AgentTest::Scene world;
};

TEST_F(AgentsManagerTest, EachContainerBringsItsVehicleOutOnTheSpawnRoadAndGoes) {
    Build(2);
    ASSERT_EQ(Containers().size(), 2u);
    EXPECT_TRUE(world.agents->agents().empty());  // not until the containers have appeared
    for (AgentContainerFX* c : Containers()) {
        EXPECT_EQ(c->Point().edgeToPoint, world.wp->graph().GetSpawnEdge()->Id);
        EXPECT_EQ(c->transform()->position(), c->Point().point);
    }
    ASSERT_TRUE(StepUntilVehicles(2));
    for (const auto& v : world.agents->agents()) {
        const Vector3 p = v->transform()->position();
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_TRUE(p.x >= 0.0f && p.x <= 10.0f);
        EXPECT_TRUE(v->IsAgentFree());
    }
    // A vehicle appears before its container leaves. Once both containers are gone the fleet must
    // still be two, so a vehicle does not depend on the container that brought it.
    ASSERT_TRUE(world.StepUntil([&] { return Containers().empty(); }, 200));
    EXPECT_EQ(world.agents->agents().size(), 2u);
}

TEST_F(AgentsManagerTest, TheBoxLandsTurnedButItsVehicleFacesAlongTheSpawnRoad) {
    // Equal ends leave the range a single value, so the landing angle is known to be 90 degrees.
    // It must be set before Build, which creates the container.
    world.containerValues = {{"rotationRange", {90.0, 90.0}}};
    Build(1);
    ASSERT_EQ(Containers().size(), 1u);
    EXPECT_NEAR(Containers()[0]->transform()->rotation().eulerAngles().z, 90.0f, 1e-3f);
    ASSERT_TRUE(StepUntilVehicles(1));
    // The two-way spawn road's spawn edge runs from SE back to SW, towards -x.
    const Olvan::Map::Edge* spawn = world.wp->graph().GetSpawnEdge();
    const Vector3 along = spawn->endNode->GetPosition() - spawn->startNode->GetPosition();
    ASSERT_LT(along.x, 0.0f);
    const float heading = Vehicle(0)->transform()->rotation().eulerAngles().z * Engine::Mathf::Deg2Rad;
    // Towards -x is a heading of 180 degrees: cosine -1, sine 0. Comparing these instead of the
    // angle accepts 180 and -180 alike. The sine gets the wider tolerance because near 180 degrees
    // an error of 0.001 radians moves it by 0.001, but the cosine by only 0.0000005.
    EXPECT_NEAR(std::cos(heading), -1.0f, 1e-4f);
    EXPECT_NEAR(std::sin(heading), 0.0f, 1e-3f);
}

TEST_F(AgentsManagerTest, EarliestFreeVehicleTakesTheOldestWaitingOrder) {
    Build(2);
    ASSERT_TRUE(StepUntilVehicles(2));
    for (const char* id : {"-1", "-2", "-3"})
        world.storage->AddTask(Order(id));
    // One call goes on pairing free vehicles with waiting orders until one side runs out: two
    // vehicles take "-1" and "-2", and "-3" stays in the storage.
    world.agents->ProcessNextTask();
    EXPECT_EQ(Vehicle(0)->TaskId(), "-1");
    EXPECT_EQ(Vehicle(1)->TaskId(), "-2");
    ASSERT_EQ(world.storage->availableTasks().size(), 1u);
    EXPECT_EQ(world.storage->availableTasks()[0]->id, "-3");
    ASSERT_EQ(world.storage->activeTasks().size(), 2u);
    EXPECT_EQ(world.storage->activeTasks()[0]->id, "-1");

    world.agents->ProcessNextTask();  // nobody free: nothing changes
    EXPECT_EQ(world.storage->availableTasks().size(), 1u);
}

// The manager keeps the vehicles that may be free rather than looking through the fleet; it
// must still hand out the earliest free one whatever order they came free in, never one that
// is busy again or gone.
TEST_F(AgentsManagerTest, TheEarliestFreeVehicleIsFoundWhateverOrderTheyCameFreeIn) {
    using Olvan::Map::Task::AgentTaskController;
    Build(4);
    ASSERT_TRUE(StepUntilVehicles(4));
    for (const char* id : {"-1", "-2", "-3", "-4"})
        world.storage->AddTask(Order(id));
    world.agents->ProcessNextTask();
    EXPECT_EQ(world.agents->GetFreeAgent(), nullptr);

    // Frees a vehicle directly through its task controller, without driving the order to its end,
    // so the test decides the order in which vehicles report themselves free.
    auto free = [&](size_t i) { Vehicle(i)->GetComponent<AgentTaskController>()->SetDefaultState(); };
    free(2);
    free(0);
    free(2);  // told twice: still one vehicle
    EXPECT_EQ(world.agents->GetFreeAgent(), Vehicle(0));
    world.storage->AddTask(Order("-5"));
    world.agents->ProcessNextTask();
    EXPECT_EQ(Vehicle(0)->TaskId(), "-5");
    // GetFreeAgent just looks and reserves nothing. Vehicle 0 is passed over here because the
    // dispatch above gave it "-5".
    EXPECT_EQ(world.agents->GetFreeAgent(), Vehicle(2));
    world.storage->AddTask(Order("-6"));
    world.agents->ProcessNextTask();
    EXPECT_EQ(Vehicle(2)->TaskId(), "-6");
    // Vehicle 2 reported free twice but has now taken "-6". A leftover second entry would offer
    // the busy vehicle again here.
    EXPECT_EQ(world.agents->GetFreeAgent(), nullptr);

    free(3);
    free(1);
    // Vehicle 1 is free and comes before vehicle 3, so it would be the answer if destroyed
    // vehicles were not skipped. Reading Vehicle(3) afterwards relies on the list keeping the
    // destroyed one's slot; a list of three would make at(3) throw.
    Engine::Object::DestroyImmediate(Vehicle(1)->gameObject());
    EXPECT_EQ(world.agents->GetFreeAgent(), Vehicle(3));
}

TEST_F(AgentsManagerTest, ANewVehicleTakesAWaitingOrderAsSoonAsItArrives) {
    Build(1);
    world.storage->AddTask(Order("-8"));
    world.agents->ProcessNextTask();  // no vehicle yet
    EXPECT_EQ(world.storage->availableTasks().size(), 1u);
    // No ProcessNextTask call follows the arrival, so the manager itself has to dispatch when the
    // vehicle comes in.
    ASSERT_TRUE(StepUntilVehicles(1));
    EXPECT_EQ(Vehicle(0)->TaskId(), "-8");
    EXPECT_TRUE(world.storage->availableTasks().empty());
}

TEST_F(AgentsManagerTest, VehiclesPerUpgradeAreTheStepWithoutItsFraction) {
    struct Case {
        float step;
        size_t vehicles;
    };
    Build(0);
    size_t expected = 0;
    // Fractions are cut off, not rounded or carried over, and a negative step counts as none: 1 +
    // 2 + 0 + 0 gives three vehicles in all.
    for (const Case c : {Case{1.0f, 1}, Case{2.7f, 2}, Case{0.5f, 0}, Case{-3.0f, 0}}) {
        SCOPED_TRACE(c.step);
        Step(PlayerUpgradesType::VEHICLE) = c.step;
        world.agents->CreateAgents();
        expected += c.vehicles;
        // No frame runs inside the loop, so the fleet is still empty and the containers number 1,
        // 3, 3 and 3 after the four calls.
        EXPECT_EQ(Containers().size(), expected - world.agents->agents().size());
    }
    ASSERT_TRUE(StepUntilVehicles(expected));
    // The wait above ends as soon as three vehicles are there; these further steps give a surplus
    // one time to show up.
    world.Step(60);
    EXPECT_EQ(world.agents->agents().size(), expected);
}

TEST_F(AgentsManagerTest, SpeedUpgradesAddTheirStepToTheSharedMultiplier) {
    Build(2);
    ASSERT_TRUE(StepUntilVehicles(2));
    Step(PlayerUpgradesType::SPEED) = 0.5f;
    world.agents->IncreaseAgentSpeed();  // no effects manager in this scene: no level-up shown, no harm
    world.agents->IncreaseAgentSpeed();
    // The step is added, not multiplied in: 1 + 0.5 + 0.5 = 2, where compounding would give 1.5 x
    // 1.5 = 2.25.
    EXPECT_FLOAT_EQ(world.shared->SpeedMultiplier, 2.0f);
}

TEST_F(AgentsManagerTest, AMissingUpgradeEntryIsReportedAndChangesNothing) {
    Build(0);
    world.config.upgradeConfig.clear();
    // Starts after Build, so the two errors counted below come from the two upgrade calls, one
    // each.
    Engine::LogCapture log;
    world.agents->CreateAgents();
    world.agents->IncreaseAgentSpeed();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
    EXPECT_TRUE(Containers().empty());
    EXPECT_FLOAT_EQ(world.shared->SpeedMultiplier, 1.0f);
}

TEST_F(AgentsManagerTest, ExpiryCancelsOnlyTheVehicleServingThatOrder) {
    Build(2);
    ASSERT_TRUE(StepUntilVehicles(2));
    world.storage->AddTask(Order("-1"));
    world.agents->ProcessNextTask();
    world.storage->AddTask(Order("-2"));  // stays waiting: vehicle 1 is free but nobody dispatched
    world.Step(5);

    world.agents->InterruptTaskCompletion("-2");  // still waiting: no vehicle changes
    // An id that merely begins like a served one must not match: ids are compared whole.
    world.agents->InterruptTaskCompletion("-1x");
    EXPECT_EQ(Vehicle(0)->TaskId(), "-1");
    EXPECT_TRUE(Vehicle(1)->IsAgentFree());

    world.agents->InterruptTaskCompletion("-1");
    EXPECT_EQ(Vehicle(0)->TaskId(), "-1");  // busy until home
    // The first recorded event is the refresh, with no TaskCompleted before it, so a cancelled
    // order is not reported as delivered.
    ASSERT_TRUE(world.StepUntil([&] { return world.recorder.entries.size() >= 1; }));
    EXPECT_EQ(world.recorder.entries[0].name, "AgentRefreshed");
    EXPECT_TRUE(Vehicle(0)->IsAgentFree());
}

TEST_F(AgentsManagerTest, LogFreeAgentsListsFreeVehiclesInOrder) {
    Build(2);
    ASSERT_TRUE(StepUntilVehicles(2));
    Engine::LogCapture log;
    world.agents->LogFreeAgents();
    const std::string a = std::to_string(Vehicle(0)->gameObject()->GetInstanceID());
    const std::string b = std::to_string(Vehicle(1)->gameObject()->GetInstanceID());
    world.storage->AddTask(Order("-1"));
    world.storage->AddTask(Order("-2"));
    world.agents->ProcessNextTask();
    world.agents->LogFreeAgents();
    // Compares the complete list of info lines, so adding and dispatching orders must log nothing
    // at that level in between. With both vehicles busy the second line is the bare prefix.
    EXPECT_EQ(log.Lines(Engine::LogLevel::Info),
              (std::vector<std::string>{"Free agents: " + a + "; " + b + "; ", "Free agents: "}));
}

// The map's referee in miniature: orders appear, expire, are paid and replaced, for minutes of
// game time, and the fleet never leaves more route lines than it has vehicles.
TEST_F(AgentsManagerTest, LongRunKeepsOneLinePerVehicleAtMostAndEveryOrderOnOneVehicle) {
    // Plays the part that closes the loop between the bus and the manager: a completed order
    // leaves the storage, and a vehicle that is free again sets off the next dispatch. Without the
    // second handler a waiting order would sit until another order appeared or expired.
    struct Referee {
        AgentTest::Scene* world;
        void OnCompleted(Engine::Object*, AgentTest::EventRecorder::StringArgs* args) {
            world->storage->DeleteTask(args->Data);
        }
        void OnRefreshed(Engine::Object*, Olvan::Core::Events::EventArgs*) {
            world->agents->ProcessNextTask();
        }
    } referee{&world};
    Build(3);
    world.bus->Subscribe(Olvan::Map::MapGameEvents::TASK_COMPLETED, &referee, &Referee::OnCompleted);
    world.bus->Subscribe(Olvan::Map::MapGameEvents::AGENT_REFRESHED, &referee, &Referee::OnRefreshed);
    // At 30 frames a second the loop's 30 * 600 frames are ten minutes of game time.
    world.dt = 1.0f / 30.0f;
    // A fixed seed repeats the same run. An added, removed or reordered draw shifts all later
    // ones, and with them the counts checked at the end.
    Engine::Random::InitState(11);
    int nextId = 1;
    size_t delivered = 0, expired = 0;
    const int roads[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    for (int frame = 0; frame < 30 * 600; ++frame) {
        if (frame == 30 * 60) {
            Step(PlayerUpgradesType::VEHICLE) = 1.0f;
            world.agents->CreateAgents();
        }  // one more vehicle a minute in
        // While fewer than five orders wait, a chance of 0.02 a frame means about 0.6 new orders a
        // second. With five waiting, the short circuit draws no random number.
        if (world.storage->AvailableTaskCount() < 5 && Engine::Random::value() < 0.02f) {
            const int r = Engine::Random::Range(0, 4);
            const int s = Engine::Random::Range(0, 4);
            TaskActionPayload pick, drop, wait;
            pick.point = world.On(roads[r][0], roads[r][1], Engine::Random::Range(0.0f, 1.0f));
            // The nodes are swapped compared with the pick-up, so the drop point is asked for in
            // the opposite direction of its road.
            drop.point = world.On(roads[s][1], roads[s][0], Engine::Random::Range(0.0f, 1.0f));
            wait.timeout = Engine::Random::Range(0.0f, 1.5f);
            world.storage->AddTask(std::make_shared<const TaskVO>(
                "-" + std::to_string(nextId++), 30.0f,
                std::vector<TaskAction>{TaskAction(TaskActionType::PICK_UP, pick),
                                        TaskAction(TaskActionType::AWAIT, wait),
                                        TaskAction(TaskActionType::DELIVER, drop)},
                Engine::Random::value() < 0.7f, 0));
            world.agents->ProcessNextTask();
        }
        if (!world.storage->activeTasks().empty() && Engine::Random::value() < 0.003f) {
            // A copy, because the next line drops the order this string belongs to from the
            // storage and the id is needed again after that.
            const std::string id = world.storage->activeTasks().front()->id;
            world.storage->DeleteTask(id);
            world.agents->InterruptTaskCompletion(id);
            world.agents->ProcessNextTask();
            ++expired;
        }
        world.Step();
        const size_t vehicles = world.agents->agents().size();
        ASSERT_LE(static_cast<size_t>(world.lines->ActiveLineCount()), vehicles) << "frame " << frame;
        // A finished line must take its object with it: a child that stayed behind unused would
        // make the two counts differ.
        ASSERT_EQ(world.lines->transform()->childCount(), world.lines->ActiveLineCount());
        for (const TaskVOPtr& task : world.storage->activeTasks()) {
            // Zero would be an active order nobody drives, two an order handed out twice. A
            // cancelled vehicle may still carry its old id on the way home, but that order is no
            // longer among the active ones.
            const auto serving = std::count_if(world.agents->agents().begin(), world.agents->agents().end(),
                                               [&](const auto& v) { return v->TaskId() == task->id; });
            ASSERT_EQ(serving, 1) << "order " << task->id << " at frame " << frame;
        }
    }
    for (const auto& e : world.recorder.entries)
        delivered += e.name == "TaskCompleted";
    EXPECT_EQ(world.agents->agents().size(), 4u);
    // These lower bounds show that the run really delivered and expired orders, so the checks made
    // in each frame were not passed by an idle map.
    EXPECT_GT(delivered, 30u);
    EXPECT_GT(expired, 3u);
    // The bus holds the address of a local that ends with the test body, while the bus itself
    // lives on in the fixture.
    world.bus->Unsubscribe(Olvan::Map::MapGameEvents::TASK_COMPLETED, &referee, &Referee::OnCompleted);
    world.bus->Unsubscribe(Olvan::Map::MapGameEvents::AGENT_REFRESHED, &referee, &Referee::OnRefreshed);
}

}  // namespace
