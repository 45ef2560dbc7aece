#pragma once

#include "engine/Math/Vector3.h"
#include "engine/Pools/ObjectPool.h"
#include "game/Map/TaskFXs/TaskProgressFXController.h"

namespace Olvan::Map::Task {

// The customer reaction objects, spawned at a world position under a parent.
class TaskProgressFXPool : public Engine::ObjectPool<TaskProgressFXController> {
  public:
    TaskProgressFXController* Spawn(const Engine::Vector3& position, Engine::Transform* parent);

    // The item belongs to this pool, sits under the parent and stands at the position's x and
    // y (it keeps its own depth).
    void Reinitialize(const Engine::Vector3& position, Engine::Transform* parent,
                      TaskProgressFXController* controller);
};

}  // namespace Olvan::Map::Task
