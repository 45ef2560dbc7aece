/*
 * Checks how an order's pay follows from the vehicle's position and how income upgrades raise the
 * shared multiplier. The fixture hands the manager pointers to its own list, player config and
 * shared state, so a test can change those after SetUp and the next call works with the new
 * values.
 */
#include <gtest/gtest.h>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "game/Configs/Task/TaskListConfig.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Player/Config/PlayerSharedState.h"
#include "game/Map/Tasks/TaskGlobalManager.h"
#include "game/TaskFixtures.h"

using namespace Olvan::Map;
using namespace Olvan::Map::Task;

namespace {

class TaskGlobalManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wp = TaskFixtures::BuildSquareCity(scene);  // base in the middle of the spawn road, (5, 0)
        list.taskList = {TaskFixtures::Kind({{TaskActionType::DELIVER, 0}})};  // v 10, b 0.5, u 100
        // The second INCOME entry is there to be passed over: its 9.0 would show at once in the
        // multiplier if it were used. The VEHICLE entry in front means the search has to go by
        // type, not by position.
        playerConfig.upgradeConfig = {{UI::PlayerUpgradesType::VEHICLE, 1.0f, 0.1f},
                                      {UI::PlayerUpgradesType::INCOME, 0.25f, 0.1f},
                                      {UI::PlayerUpgradesType::INCOME, 9.0f, 0.1f}};
        manager = scene.CreateGameObject("TaskGlobalManager")->AddComponent<TaskGlobalManager>();
        manager->SetServices(wp, nullptr, &list, &playerConfig, &shared);
        vehicle = scene.CreateGameObject("Vehicle")->transform();
    }

    // Declared before the scene, which is built on it and so must be destroyed first.
    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Map"};
    WPManager* wp = nullptr;
    Configs::TaskListConfig list;
    Player::PlayerConfig playerConfig;
    Player::PlayerSharedState shared;
    TaskGlobalManager* manager = nullptr;
    Engine::Transform* vehicle = nullptr;
};

TEST_F(TaskGlobalManagerTest, PaysByTheVehiclesDistanceFromTheBase) {
    const TaskVO order("-7", 30, {}, true, 0);
    vehicle->SetPosition({5, 0, 0});
    EXPECT_EQ(manager->EvaluateTaskReward(order, vehicle).value, 10) << "at the base: the base reward";
    vehicle->SetPosition({5, 250, 0});
    shared.IncomeMultiplier = 1.1f;
    // The vehicle is 250 from the base, which is 2.5 distance units of 100. At a bonus of 0.5 each
    // that adds 1.25, so 10 x 2.25 x 1.1 = 24.75.
    EXPECT_EQ(manager->EvaluateTaskReward(order, vehicle).value, 24) << "24.75 rounded down";

    // Kind 5 lies past the end of a list of one, so there is no config to find and the pay is 0.
    const TaskVO unknownKind("-8", 30, {}, true, 5);
    EXPECT_EQ(manager->GetTaskConfig(unknownKind), nullptr);
    EXPECT_EQ(manager->EvaluateTaskReward(unknownKind, vehicle).value, 0);
}

TEST_F(TaskGlobalManagerTest, IncomeUpgradesAddTheFirstIncomeStep) {
    manager->IncreaseIncome();
    manager->IncreaseIncome();
    // Two steps of 0.25 on top of a multiplier of 1.
    EXPECT_FLOAT_EQ(shared.IncomeMultiplier, 1.5f);

    playerConfig.upgradeConfig = {};  // no income entry: nothing to add
    manager->IncreaseIncome();
    EXPECT_FLOAT_EQ(shared.IncomeMultiplier, 1.5f);
}

}  // namespace
