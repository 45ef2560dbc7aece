#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Configs/Task/TaskConfig.h"
#include "game/Core/Score/GoodsRewardVO.h"
#include "game/Map/Storages/vo/TaskVO.h"

namespace Olvan::Map {
class WPManager;
}
namespace Olvan::Map::Configs {
class TaskListConfig;
}
namespace Olvan::Map::Player {
class PlayerConfig;
class PlayerSharedState;
}  // namespace Olvan::Map::Player

namespace Olvan::Map::Task {

class TaskGenerator;

// The orders' face towards the game controller: what a delivery pays, the income upgrade, the
// order limit, and the generator's start.
class TaskGlobalManager : public Engine::Component {
  public:
    void Inject(DI::Container& container) override;
    void SetServices(WPManager* wpManager, TaskGenerator* generator, const Configs::TaskListConfig* config,
                     const Player::PlayerConfig* playerConfig, Player::PlayerSharedState* sharedState);

    // The payment for an order delivered by `vehicle`, measured from where the vehicle stands.
    // An order whose kind is not in the list pays nothing.
    Core::Score::GoodsRewardVO EvaluateTaskReward(const TaskVO& task, const Engine::Component* vehicle) const;
    // Null when the order's kind is not in the list.
    const Configs::TaskConfig* GetTaskConfig(const TaskVO& task) const;
    void IncreaseIncome();
    // One more order may exist, and one is made at once.
    void IncreaseTaskLimit();
    void TryCreateTask();
    void RunStart();

  private:
    Engine::Ref<WPManager> _wpManager;
    Engine::Ref<TaskGenerator> _generator;
    const Configs::TaskListConfig* _config = nullptr;
    const Player::PlayerConfig* _playerConfig = nullptr;
    Player::PlayerSharedState* _sharedState = nullptr;
};

}  // namespace Olvan::Map::Task
