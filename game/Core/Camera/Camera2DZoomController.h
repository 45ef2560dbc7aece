#pragma once

#include <optional>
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

class CameraBoundaryController;

// Turns a two-finger pinch into zoom: spreading the fingers zooms in, and the camera slides a
// little towards the point under the pinch (away from it when pinching in).
class Camera2DZoomController : public Engine::Component {
  public:
    FingerFilter use;
    // Turns the pinch centre into a world point; the camera on this object when unset.
    Engine::Ref<Engine::Camera> camera;
    // Exponent applied to the pinch scale.
    float sensitivity = 1.0f;
    // How far the camera moves towards the pinch target per unit of pinch scale.
    float ratio = 1.0f;

    void Awake() override;
    void Update() override;

  private:
    void TranslateUI(float scale, const Engine::Vector3& screenCenter);

    Engine::Ref<CameraBoundaryController> _boundary;
    // The pinch centre on screen, fixed for the whole pinch; empty between pinches.
    std::optional<Engine::Vector3> _lastCenter;
    std::vector<const Engine::Finger*> _fingers;
};

}  // namespace Olvan::Core
