#pragma once

#include "engine/UI/PointerEventData.h"

namespace Engine {

// Components that implement this on a UI element or on a world collider's object receive
// pointer down events from the EventSystem.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

}  // namespace Engine
