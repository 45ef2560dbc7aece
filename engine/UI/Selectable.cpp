/*
 * Keeps a tappable element's pressed and locked state and turns it into a tint. Setters, pointer
 * events and the per-frame pass end in RefreshTint, which picks one tint from the current state.
 * Locks from canvas groups above count too, through UISystem::GroupStateOf.
 */
#include "engine/UI/Selectable.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/UI/UISystem.h"

namespace Engine {

void Selectable::SetInteractable(bool value) {
    if (value == _interactable)
        return;
    _interactable = value;
    // A press does not outlive a lock, so unlocking later does not bring back the pressed tint.
    if (!value)
        _pressed = false;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return _interactable && UISystem::GroupStateOf(gameObject()).interactable;
}

void Selectable::RefreshTint() {
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
    Graphic* g = targetGraphic.Get();
    if (!g)
        return;
    // Tested before _pressed, so a group that locks in the middle of a press shows the disabled
    // tint although _pressed stays set.
    if (!IsInteractable())
        g->SetTint(colors.disabledColor, true);
    else if (_pressed)
        g->SetTint(colors.pressedColor);
    else
        g->SetTint(colors.normalColor);
}

void Selectable::Awake() {
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    RefreshTint();
}

void Selectable::OnDisable() {
    _pressed = false;
    RefreshTint();
}

// Canvas groups above can change without telling anyone, so the tint catches up each frame
// that somebody sees.
void Selectable::LateUpdate() {
    if (!gameObject()->scene()->runtime().presenting())
        return;
    RefreshTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    _pressed = IsInteractable();
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    RefreshTint();
}

}  // namespace Engine
