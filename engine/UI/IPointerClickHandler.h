#pragma once

#include "engine/UI/PointerEventData.h"

namespace Engine {

// Components that implement this on a UI element or on a world collider's object receive
// taps (finger down and up on the same element) from the EventSystem.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace Engine
