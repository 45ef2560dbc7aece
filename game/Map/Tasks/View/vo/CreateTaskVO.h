#pragma once

#include <string>
#include <utility>

#include "game/Map/Graphs/Pathfinders/PathPoint.h"
#include "game/Map/Storages/vo/TaskVO.h"

namespace Engine {
class Transform;
}

namespace Olvan::Map::Task {

// What a new marker needs to start: its order, where it first stands, what it hangs under and
// the customer's picture.
class CreateTaskVO {
  public:
    CreateTaskVO(TaskVOPtr task_, PathPoint spawnPoint_, Engine::Transform* parent_, std::string avatar_)
        : task(std::move(task_)),
          spawnPoint(std::move(spawnPoint_)),
          parent(parent_),
          avatar(std::move(avatar_)) {}

    const TaskVOPtr task;
    const PathPoint spawnPoint;
    Engine::Transform* const parent;
    const std::string avatar;  // resource path of the avatar picture
};

}  // namespace Olvan::Map::Task
