#include "game/Loading/View/SpinnerController.h"

#include "engine/Core/GameObject.h"

namespace Core {

void SpinnerController::Awake() {
    _animator = GetComponent<Engine::Animator>();
    if (Engine::Animator* animator = _animator.Get())
        animator->AddEventHandler("OnSpinnerExit", this, [this] { OnSpinnerExit(); });
}

void SpinnerController::ProcessEnter(bool animated) {
    if (Engine::Animator* animator = _animator.Get())
        animator->SetBool(_appear, animated);
}

void SpinnerController::ProcessExit() {
    Engine::Animator* animator = _animator.Get();
    // A spinner without its animation would wait for ever for its exit to end: it leaves at once.
    if (!animator || !animator->controller()) {
        OnSpinnerExit();
        return;
    }
    animator->SetTrigger(_exit);
}

void SpinnerController::OnSpinnerExit() {
    // The exit ends once, however often the event fires.
    if (_exited)
        return;
    _exited = true;
    spinnerDeleted.Invoke();
    Engine::Object::Destroy(gameObject());
}

}  // namespace Core
