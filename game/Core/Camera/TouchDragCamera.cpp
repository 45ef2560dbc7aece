/*
 * Spreads a one-finger drag over several frames. LateUpdate applies the finger's movement,
 * measures how far the camera really went, adds that to remainingDelta and pays out a damped share
 * of the total. Measuring the transform lets a subclass clamp or refuse the move without the
 * refused part piling up.
 */
#include "game/Core/Camera/TouchDragCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Input/Gesture.h"
#include "engine/Render/Camera.h"

namespace Olvan::Core {

namespace {
// Frame-rate independent easing factor; a negative damping snaps at once.
float DampenFactor(float damping, float dt) {
    if (damping < 0.0f)
        return 1.0f;
    // Two steps of 0.05 s leave the same remainder as one of 0.1 s; with damping 10 that is about
    // 0.37, a factor of 0.63.
    return std::clamp(1.0f - std::exp(-damping * dt), 0.0f, 1.0f);
}
}  // namespace

void TouchDragCamera::Awake() {
    if (!camera)
        camera = GetComponent<Engine::Camera>();
}

void TouchDragCamera::LateUpdate() {
    use.GetFingers(_fingers);
    // A second finger suspends panning; remainingDelta is kept for later.
    if (_fingers.size() > 1)
        return;
    const Engine::Vector3 worldDelta = Engine::Gesture::WorldDelta(_fingers, camera.Get(), screenDepth);
    const Engine::Vector3 oldPosition = transform()->localPosition();
    ApplyPositionDelta(worldDelta);
    remainingDelta += transform()->localPosition() - oldPosition;
    const float f = DampenFactor(damping, Engine::Time::deltaTime());
    // With 10 remaining and a factor of 0.25, 7.5 stays and 2.5 is applied now.
    Engine::Vector3 newRemainingDelta = Engine::Vector3::LerpUnclamped(remainingDelta, Engine::Vector3(), f);
    ApplyLocalShift(oldPosition, newRemainingDelta);
    // Runs after the shift, so it only enlarges what is left for later frames: 7.5 of 10 with
    // inertia 0.5 becomes 8.75.
    if (_fingers.empty() && inertia > 0.0f && damping > 0.0f)
        newRemainingDelta = Engine::Vector3::LerpUnclamped(newRemainingDelta, remainingDelta,
                                                           std::clamp(inertia, 0.0f, 1.0f));
    remainingDelta = newRemainingDelta;
}

void TouchDragCamera::ApplyPositionDelta(const Engine::Vector3& worldDelta) {
    transform()->SetLocalPosition(transform()->localPosition() - worldDelta * sensitivity);
}

void TouchDragCamera::ApplyLocalShift(const Engine::Vector3& oldPosition,
                                      const Engine::Vector3& newRemainingDelta) {
    // Starts from the old position, replacing the full move made by ApplyPositionDelta with the
    // damped share.
    transform()->SetLocalPosition(oldPosition + remainingDelta - newRemainingDelta);
}

}  // namespace Olvan::Core
