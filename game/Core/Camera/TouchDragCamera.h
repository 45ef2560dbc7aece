#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Vector3.h"
#include "game/Core/Camera/FingerFilter.h"

namespace Engine {
class Camera;
struct Finger;
}  // namespace Engine

namespace Olvan::Core {

// Pans a camera with one finger, after every per-frame update. The movement is smoothed by
// `damping` (negative: none) and may glide on after the finger lifts (`inertia`). Subclasses
// decide how a movement is applied.
class TouchDragCamera : public Engine::Component {
  public:
    FingerFilter use;
    // Turns screen movement into world movement; the camera on this object when unset.
    Engine::Ref<Engine::Camera> camera;
    // Distance in front of the camera of the plane being dragged.
    float screenDepth = 10.0f;
    float sensitivity = 1.0f;
    float damping = -1.0f;
    float inertia = 0.0f;
    Engine::Vector3 remainingDelta;

    void Awake() override;
    void LateUpdate() override;

  protected:
    // Moves the camera by a finger's world movement.
    virtual void ApplyPositionDelta(const Engine::Vector3& worldDelta);
    // Applies what the smoothing gave back this frame.
    virtual void ApplyLocalShift(const Engine::Vector3& oldPosition,
                                 const Engine::Vector3& newRemainingDelta);

  private:
    std::vector<const Engine::Finger*> _fingers;
};

}  // namespace Olvan::Core
