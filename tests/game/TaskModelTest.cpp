/*
 * Tests how orders are stored and how they are made. Storage tests push bare orders, move or
 * delete them by id and read back the waiting and active lists; a random run then compares
 * TaskList with a plain vector. Factory tests build a small city, pass its waypoint manager to the
 * action factory and that to the order factory, and draw orders from hand-written configs. Tests
 * that draw orders seed the engine's random state first, so results repeat and a test can replay
 * the factory's draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Random/Random.h"
#include "game/Core/Utils/RandomUtils.h"
#include "game/Map/Storages/TaskActionFactory.h"
#include "game/Map/Storages/TaskFactory.h"
#include "game/Map/Storages/TaskStorage.h"
#include "game/TaskFixtures.h"

using namespace Olvan::Map;
using namespace Olvan::Map::Task;
using Olvan::Map::Configs::TaskActionConfig;
using Olvan::Map::Configs::TaskListConfig;

namespace {

// Each call makes a new order, so two orders with the same id are still different pointers, which
// lets later tests tell which of them was taken.
TaskVOPtr Order(const std::string& id) {
    return std::make_shared<TaskVO>(id, 10.0f, std::vector<TaskAction>{}, true, 0);
}

std::vector<std::string> Ids(const TaskStorage::TaskList& list) {
    std::vector<std::string> out;
    for (const auto& t : list)
        out.push_back(t->id);
    return out;
}

using Strings = std::vector<std::string>;

TEST(TaskStorageTest, CountsWaitingAndActiveOrders) {
    TaskStorage storage;
    EXPECT_EQ(storage.AvailableTaskCount(), 0);
    EXPECT_EQ(storage.GetTask(), nullptr);
    storage.AddTask(Order("A"));
    storage.AddTask(Order("B"));
    storage.AddTask(Order("C"));
    storage.ActivateTask("B");
    EXPECT_EQ(storage.AvailableTaskCount(), 3) << "two waiting plus one active";
    EXPECT_EQ(Ids(storage.availableTasks()), (Strings{"A", "C"}));
    EXPECT_EQ(Ids(storage.activeTasks()), (Strings{"B"}));
}

TEST(TaskStorageTest, OldestWaitingOrderComesFirstUntilMoved) {
    TaskStorage storage;
    storage.AddTask(Order("A"));
    storage.AddTask(Order("B"));
    EXPECT_EQ(storage.GetTask()->id, "A");
    EXPECT_EQ(storage.GetTask()->id, "A") << "GetTask does not take the order";
    storage.AddTask(Order("X"));
    // X arrives last yet is activated first, so an active list kept in order of arrival would read
    // A, X and fail below.
    storage.ActivateTask("X");
    storage.ActivateTask("A");
    EXPECT_EQ(storage.GetTask()->id, "B");
    EXPECT_EQ(Ids(storage.activeTasks()), (Strings{"X", "A"})) << "active orders in hand-out order";
    EXPECT_EQ(storage.GetActiveTask("A")->id, "A");
    EXPECT_EQ(storage.GetActiveTask("B"), nullptr) << "a waiting order is not active";
}

TEST(TaskStorageTest, DeleteAndMoveMatchIdsExactly) {
    TaskStorage storage;
    // These ids overlap: "-1" starts "-12", "7" starts "70" and "12" ends "-12". Matching by
    // prefix or substring would hit the wrong order.
    for (const char* id : {"-12", "7", "-1", "70"})
        storage.AddTask(Order(id));
    storage.ActivateTask("-1");

    storage.DeleteTask("12");  // not "-12"
    storage.DeleteTask("7 ");
    storage.ActivateTask("0");
    EXPECT_EQ(Ids(storage.availableTasks()), (Strings{"-12", "7", "70"})) << "unknown ids change nothing";
    EXPECT_EQ(Ids(storage.activeTasks()), (Strings{"-1"}));

    storage.DeleteTask("-1");
    EXPECT_TRUE(storage.activeTasks().empty()) << "an active order is removed from the active list";
    storage.DeleteTask("7");
    EXPECT_EQ(Ids(storage.availableTasks()), (Strings{"-12", "70"})) << "the rest keep their order";

    TaskStorage::TaskList from = {Order("p"), Order("q")}, to = {Order("r")};
    // An id absent from the source list leaves both lists alone. TryRemoveTask also reports
    // whether it took anything, so a miss can be told from a removal.
    TaskStorage::MoveTask("z", from, to);
    EXPECT_EQ(Ids(from), (Strings{"p", "q"}));
    EXPECT_EQ(Ids(to), (Strings{"r"}));
    EXPECT_FALSE(TaskStorage::TryRemoveTask("z", from));
    EXPECT_TRUE(TaskStorage::TryRemoveTask("p", from));
    EXPECT_EQ(Ids(from), (Strings{"q"}));
}

// The lists are indexed by id; orders that share an id (which play never makes) must still
// go first-come, first-served, and the index must follow them as they come and go.
TEST(TaskStorageTest, OrdersSharingAnIdGoInListOrder) {
    TaskStorage storage;
    const TaskVOPtr first = Order("d"), second = Order("d"), third = Order("d");
    storage.AddTask(first);
    storage.AddTask(Order("e"));
    storage.AddTask(second);
    storage.AddTask(third);
    // Waiting is first, e, second, third. Two activations take first and then second, leaving e
    // and third waiting.
    storage.ActivateTask("d");
    storage.ActivateTask("d");
    EXPECT_EQ(storage.GetActiveTask("d"), first);
    EXPECT_EQ(Ids(storage.availableTasks()), (Strings{"e", "d"}));
    storage.DeleteTask("d");  // the first waiting one and the first active one
    // The deletion took third from the waiting list and first from the active one. Wrapping
    // GetTask() in a one-entry list checks that a single order is left waiting.
    EXPECT_EQ(storage.availableTasks(), (TaskStorage::TaskList{storage.GetTask()}));
    EXPECT_EQ(storage.GetTask()->id, "e");
    EXPECT_EQ(storage.GetActiveTask("d"), second);
    storage.DeleteTask("d");
    EXPECT_EQ(storage.GetActiveTask("d"), nullptr);
    storage.AddTask(first);  // an id gone from both lists can come back
    storage.ActivateTask("d");
    EXPECT_EQ(storage.GetActiveTask("d"), first);
    EXPECT_EQ(storage.AvailableTaskCount(), 2);
}

// A removed order leaves a gap that is closed up later, in one go; whatever the moment, the
// list must read as a plain vector with the same pushes and removals would: the same orders
// in the same order, the first of each id found and taken first. Grown and shrunk in turns
// past the size at which gaps are closed, with ids drawn from a small set so they repeat.
TEST(TaskStorageTest, ListReadsAsAVectorThroughRemovalsAndClosedGaps) {
    std::mt19937 draw(7);
    TaskList list;
    std::vector<TaskVOPtr> model;
    auto idOf = [&draw] { return std::to_string(std::uniform_int_distribution<int>(0, 149)(draw)); };
    for (int round = 0; round < 12; ++round) {
        const bool growing = round % 2 == 0;
        for (int step = 0; step < 300; ++step) {
            const int roll = std::uniform_int_distribution<int>(0, 9)(draw);
            // Rolls run from 0 to 9. A growing round pushes on 0-7, about 240 of its 300 steps; a
            // shrinking one pushes on 0-2 and tries a removal on the rest, about 210 steps.
            if (growing ? roll < 8 : roll < 3) {
                const TaskVOPtr task = Order(idOf());
                list.push_back(task);
                model.push_back(task);
            } else {
                // From the middle, from the front, or an id that may be in neither.
                const std::string id = roll == 9 && !model.empty() ? model.front()->id : idOf();
                // The vector's linear search is the reference: the earliest order with this id, or
                // null if there is none. Take must return that very pointer, so taking a later
                // order with the same id fails although the ids agree.
                auto first =
                    std::find_if(model.begin(), model.end(), [&](const TaskVOPtr& t) { return t->id == id; });
                const TaskVOPtr expected = first == model.end() ? nullptr : *first;
                if (first != model.end())
                    model.erase(first);
                ASSERT_EQ(list.Take(id), expected) << "round " << round << ", id " << id;
            }
            ASSERT_EQ(list.size(), model.size());
            // Checked after each step, so a gap at the head must not show through. An empty list
            // answers null here, where std::vector::front would be undefined.
            ASSERT_EQ(list.front(), model.empty() ? nullptr : model.front()) << "the oldest";
        }
        ASSERT_TRUE(std::equal(list.begin(), list.end(), model.begin(), model.end())) << "round " << round;
        // Repeated ids are looked up too, and Find must give the first holder, not the order whose
        // id was asked for. This pass is quadratic in the list length, so it runs once a round.
        for (const TaskVOPtr& task : model) {
            auto first = std::find_if(model.begin(), model.end(),
                                      [&](const TaskVOPtr& t) { return t->id == task->id; });
            ASSERT_EQ(list.Find(task->id), *first) << "the first with id " << task->id;
        }
    }
}

class TaskFactoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order matters: building the city yields the waypoint manager that the action factory
        // needs for its points.
        wp = TaskFixtures::BuildSquareCity(scene);
        actions.SetWPManager(wp);
        factory.SetActionFactory(&actions);
    }

    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Map"};
    WPManager* wp = nullptr;
    TaskActionFactory actions;
    TaskFactory factory;
};

TEST_F(TaskFactoryTest, StepsGetPointsOnlyWhereTheyDrive) {
    TaskListConfig list;
    // One kind with the range {30, 30} leaves no choice of kind or lifespan, so the twenty orders
    // differ in their points alone.
    list.taskList = {TaskFixtures::Kind({{TaskActionType::PICK_UP, 1.5f},
                                         {TaskActionType::AWAIT, 2.0f},
                                         {TaskActionType::DELIVER, 0.0f},
                                         {TaskActionType::NONE, 0.0f}},
                                        {30, 30})};
    Engine::Random::InitState(5);
    for (int i = 0; i < 20; ++i) {
        auto task = factory.Create("-42", list);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->id, "-42");
        EXPECT_EQ(task->lifespan, 30.0f);
        ASSERT_EQ(task->actions.size(), 4u);
        EXPECT_EQ(task->actions[0].type, TaskActionType::PICK_UP);
        EXPECT_TRUE(task->actions[0].payload.point.has_value());
        EXPECT_EQ(task->actions[0].payload.timeout, 1.5f) << "a pick-up keeps its time too";
        EXPECT_EQ(task->actions[1].type, TaskActionType::AWAIT);
        EXPECT_FALSE(task->actions[1].payload.point.has_value());
        EXPECT_EQ(task->actions[1].payload.timeout, 2.0f);
        EXPECT_TRUE(task->actions[2].payload.point.has_value());
        EXPECT_TRUE(wp->HasAvailableEdge(task->actions[2].payload.point->edgeToPoint));
        EXPECT_FALSE(task->actions[3].payload.point.has_value());
    }
}

TEST_F(TaskFactoryTest, ConfigIdNamesTheKindTheOrderWasMadeFrom) {
    TaskListConfig list;
    // The kinds differ in step count (1, 2, 3) and their lifespan ranges do not overlap, so a
    // configId naming the wrong kind cannot pass the checks in the loop.
    list.taskList = {
        TaskFixtures::Kind({{TaskActionType::DELIVER, 0}}, {10, 20}, true),
        TaskFixtures::Kind({{TaskActionType::PICK_UP, 0}, {TaskActionType::DELIVER, 0}}, {40, 40}, false),
        TaskFixtures::Kind(
            {{TaskActionType::PICK_UP, 0}, {TaskActionType::AWAIT, 3}, {TaskActionType::DELIVER, 0}},
            {50, 60}, true)};
    Engine::Random::InitState(11);
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        auto task = factory.Create(std::to_string(i), list);
        ASSERT_TRUE(task);
        ASSERT_GE(task->configId, 0);
        ASSERT_LT(task->configId, 3);
        seen.insert(task->configId);
        const auto& kind = list.taskList[static_cast<size_t>(task->configId)];
        EXPECT_EQ(task->actions.size(), kind.actions.size());
        EXPECT_EQ(task->backToSpawn, kind.backToSpawn);
        EXPECT_GE(task->lifespan, kind.lifespanRange.x);
        EXPECT_LE(task->lifespan, kind.lifespanRange.y);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(TaskFactoryTest, DrawsKindThenLifespanThenEachPointInStepOrder) {
    TaskListConfig list;
    // Both kinds have two driving steps, in opposite order. Whichever is drawn, two points are
    // taken, and they must follow step position rather than step type.
    list.taskList = {
        TaskFixtures::Kind({{TaskActionType::PICK_UP, 0}, {TaskActionType::DELIVER, 0}}, {5, 50}),
        TaskFixtures::Kind({{TaskActionType::DELIVER, 0}, {TaskActionType::PICK_UP, 0}}, {5, 50})};
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        Engine::Random::InitState(seed);
        auto task = factory.Create("id", list);
        ASSERT_TRUE(task);

        // Seeding again rewinds the random stream, so the calls below must repeat the factory's
        // draws one for one. An extra or swapped draw in the factory shifts the values that follow
        // and breaks the equalities.
        Engine::Random::InitState(seed);
        const int32_t index = Olvan::Core::Utils::RandomUtils::Random(0, 2);
        const float lifespan = Olvan::Core::Utils::RandomUtils::Random(Engine::Vector2{5, 50});
        const auto first = wp->GetRandomPoint();
        const auto second = wp->GetRandomPoint();
        EXPECT_EQ(task->configId, index);
        EXPECT_EQ(task->lifespan, lifespan);
        EXPECT_EQ(task->actions[0].payload.point, first);
        EXPECT_EQ(task->actions[1].payload.point, second);
    }
}

TEST_F(TaskFactoryTest, NothingToDrawFromMakesNoOrder) {
    TaskListConfig empty;
    // An empty list gives null rather than an order without steps, so code calling Create has to
    // check the result.
    EXPECT_EQ(factory.Create("1", empty), nullptr);

    TaskActionFactory closed;  // no waypoint manager at all
    EXPECT_FALSE(closed.CreatePathPoint({TaskActionType::DELIVER, 0}).has_value());
}

}  // namespace
