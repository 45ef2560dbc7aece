#pragma once

#include "engine/Core/Ref.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Signal.h"

namespace Engine {

// An on/off switch: a tap flips isOn; `graphic` (the check mark) is shown only while on.
class Toggle : public Selectable {
  public:
    Signal<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return _isOn; }
    // Runs onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnEnable() override;
    void OnPointerClick(const PointerEventData& data) override;

  private:
    void ShowGraphic();
    bool _isOn = true;
};

}  // namespace Engine
