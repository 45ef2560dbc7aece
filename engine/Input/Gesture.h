#pragma once

#include <span>

#include "engine/Input/Finger.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"

namespace Engine {

class Camera;

// Measures over a set of fingers (as chosen by InputSystem::GetFingers).
class Gesture {
  public:
    using Fingers = std::span<const Finger* const>;

    // Mean screen position now and last frame; (0, 0) without fingers.
    static Vector2 ScreenCenter(Fingers fingers);
    static Vector2 LastScreenCenter(Fingers fingers);
    static Vector2 ScreenDelta(Fingers fingers) { return ScreenCenter(fingers) - LastScreenCenter(fingers); }

    // Spread now over spread last frame (spread: mean distance from the centre). Exactly 1
    // with fewer than two fingers or when last frame's fingers were on one spot.
    static float PinchScale(Fingers fingers);

    // How far the fingers' centre moved in the world since last frame, seen through `camera`
    // at `depth` in front of it: world point now minus world point then. Zero without a camera.
    static Vector3 WorldDelta(Fingers fingers, const Camera* camera, float depth = 10.0f);
};

}  // namespace Engine
