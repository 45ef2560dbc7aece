/*
 * Turns look changes into triggers and one bool on an animator, and passes the animator's finish
 * event on as a signal. SetAnimator and Awake both lead to the one place that registers the
 * handler, and a flag keeps that to one registration per animator. While no animator is set, the
 * setters do nothing.
 */
#include "game/Map/Tasks/View/TaskAnimationController.h"

namespace Olvan::Map::Task {

void TaskAnimationController::SetAnimator(Engine::Animator* animator) {
    if (Engine::Animator* old = _animator.Get(); old && old != animator)
        old->RemoveEventHandlers(this);
    // Taken before the assignment: afterwards the two would be equal, _listening would stay true,
    // and a new animator would never get the handler.
    const bool changed = _animator.Get() != animator;
    _animator = animator;
    if (changed)
        _listening = false;
    if (awoken())
        Listen();
}

void TaskAnimationController::Awake() {
    Listen();
}

void TaskAnimationController::Listen() {
    Engine::Animator* a = _animator.Get();
    if (!a || _listening)
        return;
    a->AddEventHandler(kFinishEvent, this, [this] { OnFinishAnimationTrigger(); });
    _listening = true;
}

void TaskAnimationController::OnDestroy() {
    if (Engine::Animator* a = _animator.Get())
        a->RemoveEventHandlers(this);
}

void TaskAnimationController::SetIdle() {
    if (Engine::Animator* a = _animator.Get())
        a->SetTrigger(_idleHash);
    SetBarLowTime(false);
}

void TaskAnimationController::SetBar() {
    if (Engine::Animator* a = _animator.Get())
        a->SetTrigger(_barHash);
}

void TaskAnimationController::SetBarLowTime(bool value) {
    if (Engine::Animator* a = _animator.Get())
        a->SetBool(_barLowTimeHash, value);
}

void TaskAnimationController::SetTaskSuccess() {
    if (Engine::Animator* a = _animator.Get())
        a->SetTrigger(_taskSuccess);
}

void TaskAnimationController::SetTaskFail() {
    if (Engine::Animator* a = _animator.Get())
        a->SetTrigger(_taskFail);
}

void TaskAnimationController::OnFinishAnimationTrigger() {
    finishAnimationEvent.Invoke();
}

}  // namespace Olvan::Map::Task
