/*
 * Plays a reaction through an animator that it shares with other reactions. Init picks the trigger
 * and hides the object, SetAnimator subscribes to the end event, and PlayAction shows the object
 * and fires the trigger. The end event then hides it again and runs the callback stored by the
 * base class.
 */
#include "game/Map/TaskFXs/Implementations/TaskProgressAnimatorControllerFX.h"

#include "engine/Core/GameObject.h"

namespace Olvan::Map::Task {

void TaskProgressAnimatorControllerFX::Init(OnTryDespawn onEnd) {
    switch (animationType) {
        case TaskProgressFXAnimationType::MESSAGE:
            _animatorContainerTrigger = Engine::Animator::StringToHash("Message");
            break;
        case TaskProgressFXAnimationType::EMOJI:
            _animatorContainerTrigger = Engine::Animator::StringToHash("Emoji");
            break;
        default:
            _animatorContainerTrigger = 0;
            break;
    }
    AbstractTaskProgressFX::Init(std::move(onEnd));
    gameObject()->SetActive(false);
}

void TaskProgressAnimatorControllerFX::SetAnimator(Engine::Animator* animator) {
    // Handlers are registered under this object, so the old animator has to forget them before a
    // new one is taken, or its end events would still arrive here.
    if (Engine::Animator* old = _animator.Get())
        old->RemoveEventHandlers(this);
    _animator = animator;
    if (animator)
        animator->AddEventHandler(kCompletedEvent, this, [this] { OnAnimationCompleted(); });
}

void TaskProgressAnimatorControllerFX::PlayAction() {
    gameObject()->SetActive(true);
    _playing = true;
    if (Engine::Animator* a = _animator.Get(); a && _animatorContainerTrigger != 0)
        a->SetTrigger(_animatorContainerTrigger);
}

void TaskProgressAnimatorControllerFX::OnAnimationCompleted() {
    // The animator is shared by every reaction of the object: only the one showing ends.
    if (!_playing)
        return;
    // Cleared before OnActionEnd, because the callback hands the object back and it may be played
    // again; clearing it afterwards could wipe out the new run.
    _playing = false;
    // Hidden again, so the next reaction played from this pooled object shows alone.
    gameObject()->SetActive(false);
    OnActionEnd();
}

void TaskProgressAnimatorControllerFX::OnDestroy() {
    // The handler captures a raw this, so it must not outlive the object.
    if (Engine::Animator* a = _animator.Get())
        a->RemoveEventHandlers(this);
}

}  // namespace Olvan::Map::Task
