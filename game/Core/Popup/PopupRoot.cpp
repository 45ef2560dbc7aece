#include "game/Core/Popup/PopupRoot.h"

#include "engine/Core/GameObject.h"

namespace Olvan::Core::Popup {

void PopupRoot::Awake() {
    _animator = GetComponent<Engine::Animator>();
    if (Engine::Animator* animator = _animator.Get())
        animator->AddEventHandler(kExitCompletedEvent, this, [this] { OnExitCompleted(); });
}

void PopupRoot::ClosePopup() {
    if (Engine::Animator* animator = _animator.Get())
        animator->SetTrigger(_exitHash);
    else
        OnExitCompleted();  // nothing to play: close at once rather than never
}

void PopupRoot::OnExitCompleted() {
    if (!IsDestroyed())
        Engine::Object::Destroy(gameObject());
}

void PopupRoot::OnBackdropClick() {
    if (_isBackdropExitAvailable)
        ClosePopup();
}

}  // namespace Olvan::Core::Popup
