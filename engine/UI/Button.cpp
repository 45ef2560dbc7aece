/*
 * Sends taps and direct Click calls through one check, so both obey the same conditions.
 */
#include "engine/UI/Button.h"

namespace Engine {

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

bool Button::Click() {
    if (!isActiveAndEnabled() || !IsInteractable())
        return false;
    onClick.Invoke();
    return true;
}

}  // namespace Engine
