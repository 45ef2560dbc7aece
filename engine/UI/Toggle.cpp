/*
 * Flips a stored on/off value on a tap and keeps the check mark in step, running the listeners
 * last so that they find the new state already shown.
 */
#include "engine/UI/Toggle.h"

namespace Engine {

void Toggle::SetIsOn(bool value) {
    if (value == _isOn)
        return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    _isOn = value;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get())
        g->SetEnabled(_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable())
        SetIsOn(!_isOn);
}

}  // namespace Engine
