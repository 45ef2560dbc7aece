#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Render/Color.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/IPointerClickHandler.h"
#include "engine/UI/IPointerDownHandler.h"
#include "engine/UI/IPointerUpHandler.h"

namespace Engine {

// The tints a selectable puts on its target graphic. The pressed and normal ones multiply the
// graphic's colour; the disabled one replaces it, so whatever colour a button has, it reads as
// disabled at a glance: the palette's greyed UI by default.
struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(0xB2, 0xBE, 0xC3);
};

// Base of tappable UI: interactable, tinted while pressed or disabled. Taps arrive through the
// EventSystem and count only while interactable (itself and every canvas group above).
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
  public:
    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // interactable and not locked by a canvas group above.
    bool IsInteractable() const;
    bool isPressed() const { return _pressed; }

    // The graphic that takes the tint; the Graphic on the same object unless set.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    // Puts the tint for the current state on the target graphic.
    void RefreshTint();

  protected:
    Selectable() = default;

  private:
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace Engine
