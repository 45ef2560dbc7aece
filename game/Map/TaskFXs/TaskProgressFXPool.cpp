/*
 * Hands out reaction objects already put in place. Spawn takes an item from the base pool,
 * Reinitialize sets its owner, parent and position, and a null item is passed on to the caller as
 * null.
 */
#include "game/Map/TaskFXs/TaskProgressFXPool.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"

namespace Olvan::Map::Task {

TaskProgressFXController* TaskProgressFXPool::Spawn(const Engine::Vector3& position,
                                                    Engine::Transform* parent) {
    TaskProgressFXController* controller = ObjectPool<TaskProgressFXController>::Spawn();
    if (controller)
        Reinitialize(position, parent, controller);
    return controller;
}

void TaskProgressFXPool::Reinitialize(const Engine::Vector3& position, Engine::Transform* parent,
                                      TaskProgressFXController* controller) {
    controller->Init(this);
    Engine::Transform* t = controller->transform();
    // Parenting comes before positioning, because a change of parent can move the object and the
    // depth read below must be the one it has under the new parent.
    t->SetParent(parent, false);
    const Engine::Vector3 current = t->position();
    t->SetPosition({position.x, position.y, current.z});
}

}  // namespace Olvan::Map::Task
