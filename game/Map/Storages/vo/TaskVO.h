#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/Map/Storages/vo/TaskAction.h"

namespace Olvan::Map::Task {

// One order. Made once by the factory and never changed: the storage, the marker and the
// vehicle share the same record through TaskVOPtr.
class TaskVO {
  public:
    TaskVO(std::string id_, float lifespan_, std::vector<TaskAction> actions_, bool backToSpawn_,
           int32_t configId_)
        : id(std::move(id_)),
          configId(configId_),
          lifespan(lifespan_),
          backToSpawn(backToSpawn_),
          actions(std::move(actions_)) {}

    // The decimal instance id of the order's marker component; negative ids keep their minus.
    std::string id;
    // Index of the order's kind in the order list.
    int32_t configId;
    // Seconds the order may wait before it expires.
    float lifespan;
    // Whether the vehicle drives home after the last step.
    bool backToSpawn;
    // The steps, in the order the vehicle performs them.
    std::vector<TaskAction> actions;
};

using TaskVOPtr = std::shared_ptr<const TaskVO>;

}  // namespace Olvan::Map::Task
