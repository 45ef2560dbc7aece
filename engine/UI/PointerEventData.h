#pragma once

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"

namespace Engine {

class GameObject;

// What a pointer handler learns about the finger.
struct PointerEventData {
    int fingerId = 0;
    Vector2 position;       // screen pixels, y down
    Vector2 pressPosition;  // where the finger went down
    // The world point under the finger, for taps on world colliders.
    Vector3 worldPosition;
    // The object the event is delivered to. Valid for the call only.
    GameObject* target = nullptr;
};

}  // namespace Engine
