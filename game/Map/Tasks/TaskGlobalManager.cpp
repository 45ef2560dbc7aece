/*
 * Answers what an order pays and passes on upgrades and requests for new orders. A reward is
 * worked out from the order's kind, the vehicle's distance from base and the shared income
 * multiplier, which IncreaseIncome raises for later rewards. Creation requests go to the
 * generator. A missing service leads to an empty reward, a default factor or no action.
 */
#include "game/Map/Tasks/TaskGlobalManager.h"

#include "engine/Core/Transform.h"
#include "engine/DI/Container.h"
#include "game/Configs/Task/TaskListConfig.h"
#include "game/Map/Graphs/WPManager.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Player/Config/PlayerSharedState.h"
#include "game/Map/Tasks/TaskGenerator.h"
#include "game/Map/Tasks/TaskReward.h"

namespace Olvan::Map::Task {

void TaskGlobalManager::Inject(DI::Container& container) {
    _wpManager = &container.Resolve<WPManager>();
    _generator = &container.Resolve<TaskGenerator>();
    _config = &container.Resolve<Configs::TaskListConfig>();
    _playerConfig = &container.Resolve<Player::PlayerConfig>();
    _sharedState = &container.Resolve<Player::PlayerSharedState>();
}

void TaskGlobalManager::SetServices(WPManager* wpManager, TaskGenerator* generator,
                                    const Configs::TaskListConfig* config,
                                    const Player::PlayerConfig* playerConfig,
                                    Player::PlayerSharedState* sharedState) {
    _wpManager = wpManager;
    _generator = generator;
    _config = config;
    _playerConfig = playerConfig;
    _sharedState = sharedState;
}

const Configs::TaskConfig* TaskGlobalManager::GetTaskConfig(const TaskVO& task) const {
    // The order carries only an index, so it is checked against the list: with 5 kinds, 0 to 4
    // pass, while -1 and 5 give null. The result points into the list itself and holds only as
    // long as the list is not changed.
    if (!_config || task.configId < 0 || static_cast<size_t>(task.configId) >= _config->taskList.size())
        return nullptr;
    return &_config->taskList[static_cast<size_t>(task.configId)];
}

Core::Score::GoodsRewardVO TaskGlobalManager::EvaluateTaskReward(const TaskVO& task,
                                                                 const Engine::Component* vehicle) const {
    const Configs::TaskConfig* config = GetTaskConfig(task);
    if (!config)
        return {};
    const WPManager* wp = _wpManager.Get();
    // Measured from where the vehicle stands at the moment of the call, not from the order's
    // points, so the time of the call matters. Without a vehicle or a road manager the distance
    // counts as 0.
    const float d = (wp && vehicle) ? wp->GetDistanceFromBase(vehicle->transform()->position()) : 0.0f;
    const float m = _sharedState ? _sharedState->IncomeMultiplier : 1.0f;
    return TaskReward::Evaluate(*config, d, m);
}

void TaskGlobalManager::IncreaseIncome() {
    if (!_playerConfig || !_sharedState)
        return;
    // The step is added, not multiplied: from 1.0 with a step of 0.1, two upgrades give 1.2 and
    // not 1.21. Without an INCOME entry the multiplier stays as it is.
    if (const Player::PlayerUpgradeConfig* income =
            _playerConfig->FindUpgrade(UI::PlayerUpgradesType::INCOME))
        _sharedState->IncomeMultiplier += income->upgradeStep;
}

void TaskGlobalManager::IncreaseTaskLimit() {
    if (TaskGenerator* g = _generator.Get()) {
        g->IncreaseTaskLimit(1);
        // Create skips the limit check, so the upgrade tries to bring an order at once even on a
        // full map: with a limit of 3 and 3 orders waiting, the limit becomes 4 and a fourth order
        // is attempted.
        g->Create();
    }
}

void TaskGlobalManager::TryCreateTask() {
    if (TaskGenerator* g = _generator.Get())
        g->TryCreate();
}

void TaskGlobalManager::RunStart() {
    if (TaskGenerator* g = _generator.Get())
        g->RunStart();
}

}  // namespace Olvan::Map::Task
