#pragma once

#include "engine/UI/PointerEventData.h"

namespace Engine {

// Components that implement this on a UI element or on a world collider's object receive
// pointer up events from the EventSystem.
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

}  // namespace Engine
