#include "game/Core/Popup/PopupRoot.h"

#include "engine/Core/GameObject.h"
#include "engine/UI/CanvasGroup.h"

namespace Olvan::Core::Popup {

void PopupRoot::Awake() {
    _animator = GetComponent<Engine::Animator>();
    if (Engine::Animator* animator = _animator.Get())
        animator->AddEventHandler(kExitCompletedEvent, this, [this] { OnExitCompleted(); });
}

void PopupRoot::ClosePopup() {
    if (_isClosing)
        return;  // a second trigger would restart the exit
    _isClosing = true;
    LockTaps();
    if (Engine::Animator* animator = _animator.Get())
        animator->SetTrigger(_exitHash);
    else
        OnExitCompleted();  // nothing to play: close at once rather than never
}

// The content stops catching taps: they land on the frame or the backdrop, which keep them
// from the map below and do nothing with them. Locking the buttons themselves would do too,
// but would grey every one of them for the length of the exit, which reads as a refusal.
void PopupRoot::LockTaps() {
    Engine::Transform* content = ContentContainer();
    if (!content) {
        // The content sits on the root itself: lock it all, greyed or not.
        if (auto* group = GetComponent<Engine::CanvasGroup>())
            group->interactable = false;
        else
            gameObject()->AddComponent<Engine::CanvasGroup>()->interactable = false;
        return;
    }
    auto* group = content->gameObject()->GetComponent<Engine::CanvasGroup>();
    if (!group)
        group = content->gameObject()->AddComponent<Engine::CanvasGroup>();
    group->blocksRaycasts = false;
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
