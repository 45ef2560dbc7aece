#pragma once

#include "engine/UI/Selectable.h"
#include "engine/UI/Signal.h"

namespace Engine {

class Button : public Selectable {
  public:
    Signal<> onClick;

    // A tap: runs onClick when interactable.
    void OnPointerClick(const PointerEventData& data) override;
    // The same as a tap, for tools and tests; false when not interactable.
    bool Click();
};

}  // namespace Engine
