/*
 * Opens with the backdrop locked; the gift button starts the result animation, whose end event
 * unlocks it.
 */
#include "game/Map/Popup/QuestionPopup.h"

namespace Olvan::Map::Popup {

void QuestionPopup::Awake() {
    _animator = GetComponent<Engine::Animator>();
    // Without an animator the end event never arrives and the backdrop stays locked, but the
    // ignore button still closes the popup.
    if (Engine::Animator* animator = _animator.Get())
        animator->AddEventHandler(kResultEndEvent, this, [this] { ResultEndStateTrigger(); });
}

void QuestionPopup::Start() {
    if (PopupRoot)
        PopupRoot->SetBackdropExitAvailable(false);
}

void QuestionPopup::OnGiftButton() {
    if (Engine::Animator* animator = _animator.Get())
        animator->SetTrigger(_resultStateHash);
}

void QuestionPopup::OnIgnoreButton() {
    if (PopupRoot)
        PopupRoot->ClosePopup();
}

void QuestionPopup::ResultEndStateTrigger() {
    if (PopupRoot)
        PopupRoot->SetBackdropExitAvailable(true);
}

}  // namespace Olvan::Map::Popup
