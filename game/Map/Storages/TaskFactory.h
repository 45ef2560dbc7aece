#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/Configs/Task/TaskListConfig.h"
#include "game/Map/Storages/vo/TaskVO.h"

namespace DI {
class Container;
}

namespace Olvan::Map::Task {

class TaskActionFactory;

// Makes an order of a random kind. The random draws come in a fixed order (kind, lifespan,
// then each step's road point), so a seeded game always deals the same orders.
class TaskFactory {
  public:
    void Inject(DI::Container& container);
    void SetActionFactory(TaskActionFactory* actionFactory) { _actionFactory = actionFactory; }

    // Null for an empty order list (nothing to draw from) or without a step factory.
    std::shared_ptr<TaskVO> Create(const std::string& id, const Configs::TaskListConfig& list);

    // Every kind equally likely.
    int32_t GetRandomTaskIndex(const Configs::TaskListConfig& list);
    float GetLifespan(const Configs::TaskConfig& config);
    std::vector<TaskAction> CreateActions(const Configs::TaskConfig& config);

  private:
    TaskActionFactory* _actionFactory = nullptr;
};

}  // namespace Olvan::Map::Task
