#pragma once

#include <vector>

#include "engine/Input/Finger.h"
#include "engine/Input/KeyCode.h"
#include "engine/Math/Vector2.h"

namespace Engine {

// Short-hand for the current runtime's InputSystem, for game code:
// `if (Input::GetKeyDown(KeyCode::Space)) ...`. Without a runtime every answer is "nothing".
class Input {
  public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static Vector2 mousePosition();
    // Button 0 is the primary button; others read as not pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static float mouseScrollDelta();
    static const std::vector<Finger>& fingers();
};

}  // namespace Engine
