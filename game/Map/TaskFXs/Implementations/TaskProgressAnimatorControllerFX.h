#pragma once

#include <cstdint>

#include "engine/Animation/Animator.h"
#include "engine/Core/Ref.h"
#include "game/Map/TaskFXs/Implementations/AbstractTaskProgressFX.h"
#include "game/Map/TaskFXs/VO/TaskProgressFXAnimationType.h"

namespace Olvan::Map::Task {

// A reaction shown by the effect object's shared animator: its own picture is switched on and
// the animator plays the "Message" or "Emoji" animation, whose end event
// "OnAnimationCompleted" finishes the reaction.
class TaskProgressAnimatorControllerFX : public AbstractTaskProgressFX {
  public:
    static constexpr const char* kCompletedEvent = "OnAnimationCompleted";

    TaskProgressFXAnimationType animationType = TaskProgressFXAnimationType::NONE;

    void Init(OnTryDespawn onEnd) override;
    void PlayAction() override;
    // Given by the effect controller; the end event is heard from it.
    virtual void SetAnimator(Engine::Animator* animator);
    Engine::Animator* animator() const { return _animator.Get(); }

    // Called by the animation's end event while this reaction is the one showing.
    void OnAnimationCompleted();

    int32_t triggerHash() const { return _animatorContainerTrigger; }
    bool playing() const { return _playing; }
    void OnDestroy() override;

  private:
    Engine::Ref<Engine::Animator> _animator;
    int32_t _animatorContainerTrigger = 0;
    bool _playing = false;
};

}  // namespace Olvan::Map::Task
