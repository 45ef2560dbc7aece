/*
 * Maps reaction types to effects, plays the requested one and returns the whole object to its pool
 * when that effect ends. Awake builds the map and gives each registered effect the despawn
 * callback, so it has to run before TryPlayAction can find anything. The pool makes itself known
 * through Init.
 */
#include "game/Map/TaskFXs/TaskProgressFXController.h"

#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Log/Log.h"
#include "game/Map/TaskFXs/Implementations/TaskProgressAnimatorControllerFX.h"
#include "game/Map/TaskFXs/TaskProgressFXPool.h"

namespace Olvan::Map::Task {

void TaskProgressFXController::Awake() {
    Engine::Ref<TaskProgressFXController> self(this);
    // The callback goes through a Ref and checks it, so an effect that ends after its controller
    // is gone does nothing.
    OnTryDespawnEvent = [self] {
        if (TaskProgressFXController* c = self.Get())
            c->Despawn();
    };
    for (const auto& ref : fxActions) {
        AbstractTaskProgressFX* fx = ref.Get();
        if (!fx)
            continue;
        // The first effect of a type wins. A duplicate is left out before Init and SetAnimator, so
        // it gets neither callback nor animator here.
        auto [it, added] = _actions.try_emplace(fx->Type(), ref);
        if (!added) {
            Engine::Log::Warning(std::string(Configs::ProgressActionTypeFXName(fx->Type())) +
                                 "already exist:" + fx->gameObject()->name);
            continue;
        }
        fx->Init(OnTryDespawnEvent);
        if (auto* animated = dynamic_cast<TaskProgressAnimatorControllerFX*>(fx))
            animated->SetAnimator(animator.Get());
    }
}

void TaskProgressFXController::OnDisable() {
    OnTryDespawnEvent = nullptr;
}

void TaskProgressFXController::TryPlayAction(Configs::ProgressActionTypeFX type) {
    auto it = _actions.find(type);
    AbstractTaskProgressFX* fx = it == _actions.end() ? nullptr : it->second.Get();
    if (!fx) {
        Despawn();
        return;
    }
    fx->PlayAction();
}

void TaskProgressFXController::Despawn() {
    if (_pool)
        _pool->Despawn(this);
    else
        gameObject()->SetActive(false);
}

}  // namespace Olvan::Map::Task
