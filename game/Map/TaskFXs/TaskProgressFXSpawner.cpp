/*
 * Forwards spawn requests to the pool with its own transform as the parent; the pool comes from
 * Inject or SetPool.
 */
#include "game/Map/TaskFXs/TaskProgressFXSpawner.h"

#include "engine/DI/Container.h"
#include "game/Map/TaskFXs/TaskProgressFXPool.h"

namespace Olvan::Map::Task {

void TaskProgressFXSpawner::Inject(DI::Container& container) {
    _pool = &container.Resolve<TaskProgressFXPool>();
}

TaskProgressFXController* TaskProgressFXSpawner::Spawn(const Engine::Vector3& position) {
    return _pool ? _pool->Spawn(position, transform()) : nullptr;
}

}  // namespace Olvan::Map::Task
