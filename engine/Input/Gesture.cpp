/*
 * Reduces a set of fingers to one centre, one pinch ratio or one world movement. The same
 * averaging code runs twice, once over this frame's positions and once over last frame's, with Now
 * or Then choosing which, and the results are compared.
 */
#include "engine/Input/Gesture.h"

#include "engine/Render/Camera.h"

namespace Engine {

namespace {
template <class Pick>
Vector2 Center(Gesture::Fingers fingers, Pick pick) {
    if (fingers.empty())
        return {};
    Vector2 sum;
    for (const Finger* f : fingers)
        sum += pick(*f);
    return sum / static_cast<float>(fingers.size());
}

// Divides by the finger count without a check, so callers must pass at least one finger.
template <class Pick>
float Spread(Gesture::Fingers fingers, Vector2 center, Pick pick) {
    float sum = 0.0f;
    for (const Finger* f : fingers)
        sum += Vector2::Distance(pick(*f), center);
    return sum / static_cast<float>(fingers.size());
}

Vector2 Now(const Finger& f) {
    return f.screenPosition;
}
Vector2 Then(const Finger& f) {
    return f.lastScreenPosition;
}
}  // namespace

Vector2 Gesture::ScreenCenter(Fingers fingers) {
    return Center(fingers, Now);
}
Vector2 Gesture::LastScreenCenter(Fingers fingers) {
    return Center(fingers, Then);
}

float Gesture::PinchScale(Fingers fingers) {
    if (fingers.size() < 2)
        return 1.0f;
    float then = Spread(fingers, LastScreenCenter(fingers), Then);
    float now = Spread(fingers, ScreenCenter(fingers), Now);
    // Negated so that a NaN spread also gives 1. Otherwise a spread going from 50 to 100 pixels
    // gives 2.
    if (!(then > 0.0f))
        return 1.0f;
    return now / then;
}

Vector3 Gesture::WorldDelta(Fingers fingers, const Camera* camera, float depth) {
    if (!camera || fingers.empty())
        return {};
    Vector2 then = LastScreenCenter(fingers), now = ScreenCenter(fingers);
    return camera->ScreenToWorldPoint({now.x, now.y, depth}) -
           camera->ScreenToWorldPoint({then.x, then.y, depth});
}

}  // namespace Engine
