#pragma once

#include "engine/Math/Vector2.h"

namespace Engine {

// One finger on the screen this frame. Positions are screen pixels, y down from the
// top-left. A finger that lifted this frame is still listed (wentUp, !isDown) and is gone
// the frame after.
struct Finger {
    // The desktop mouse is a finger of its own, and holding Ctrl adds its mirror image.
    static constexpr int MouseId = -1;
    static constexpr int MirrorId = -2;

    int id = 0;
    Vector2 screenPosition;
    Vector2 lastScreenPosition;   // last frame's (this frame's on the frame it went down)
    Vector2 startScreenPosition;  // where it went down
    bool wentDown = false;
    bool wentUp = false;
    bool isDown = true;
    float age = 0.0f;  // seconds (real time) since it went down
    // Set by the EventSystem when the finger went down on UI.
    bool startedOverUI = false;

    bool isMouse() const { return id == MouseId; }
    bool isMirror() const { return id == MirrorId; }
    Vector2 screenDelta() const { return screenPosition - lastScreenPosition; }
};

}  // namespace Engine
