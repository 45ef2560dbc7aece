#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/Animation/Animator.h"
#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Configs/ProgressActionFX/ProgressActionTypeFX.h"
#include "game/Map/TaskFXs/Implementations/AbstractTaskProgressFX.h"

namespace Olvan::Map::Task {

class TaskProgressFXPool;

// The pooled reaction object: one effect per reaction type, of which it plays the one asked
// for and then goes back to its pool.
class TaskProgressFXController : public Engine::Component {
  public:
    // Shared by the animated effects.
    Engine::Ref<Engine::Animator> animator;
    // Every effect on this object, in the designers' order.
    std::vector<Engine::Ref<AbstractTaskProgressFX>> fxActions;

    void Awake() override;
    void OnDisable() override;

    void Init(TaskProgressFXPool* pool) { _pool = pool; }
    // Plays the effect of that type. Without one the object goes straight back to its pool,
    // so a reaction the designers forgot never keeps an object out of it for good.
    void TryPlayAction(Configs::ProgressActionTypeFX type);
    void Despawn();

    bool HasAction(Configs::ProgressActionTypeFX type) const { return _actions.count(type) != 0; }
    TaskProgressFXPool* pool() const { return _pool; }

    OnTryDespawn OnTryDespawnEvent;

  private:
    std::map<Configs::ProgressActionTypeFX, Engine::Ref<AbstractTaskProgressFX>> _actions;
    TaskProgressFXPool* _pool = nullptr;
};

}  // namespace Olvan::Map::Task
