#pragma once

#include "engine/Core/Ref.h"
#include "game/Core/Camera/TouchDragCamera.h"

namespace Olvan::Core {

class CameraBoundaryController;

// One-finger panning of the map camera, kept inside the boundary and paused while a pinch zooms.
class CameraDragController : public TouchDragCamera {
  public:
    void Awake() override;

  protected:
    void ApplyPositionDelta(const Engine::Vector3& worldDelta) override;
    void ApplyLocalShift(const Engine::Vector3& oldPosition,
                         const Engine::Vector3& newRemainingDelta) override;

  private:
    Engine::Ref<CameraBoundaryController> _boundaryController;
};

}  // namespace Olvan::Core
