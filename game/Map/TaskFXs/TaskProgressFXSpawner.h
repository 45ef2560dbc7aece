#pragma once

#include "engine/Core/Component.h"
#include "engine/Math/Vector3.h"

namespace Olvan::Map::Task {

class TaskProgressFXController;
class TaskProgressFXPool;

// Places customer reactions in the scene: they live under this object, not under the marker,
// so a reaction finishes even when its marker is gone.
class TaskProgressFXSpawner : public Engine::Component {
  public:
    void Inject(DI::Container& container) override;
    void SetPool(TaskProgressFXPool* pool) { _pool = pool; }

    // Null without a pool or when the pool cannot make an item.
    TaskProgressFXController* Spawn(const Engine::Vector3& position);

  private:
    TaskProgressFXPool* _pool = nullptr;
};

}  // namespace Olvan::Map::Task
