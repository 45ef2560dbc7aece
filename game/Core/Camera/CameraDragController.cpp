/*
 * Routes the base class's drag and smoothing steps through the boundary controller, so each move
 * is clamped to its rectangle. While a pinch is in progress both steps do nothing, and the base
 * then measures no movement for that frame.
 */
#include "game/Core/Camera/CameraDragController.h"

#include "engine/Core/GameObject.h"
#include "game/Core/Camera/CameraBoundaryController.h"

namespace Olvan::Core {

void CameraDragController::Awake() {
    TouchDragCamera::Awake();
    _boundaryController = GetComponent<CameraBoundaryController>();
}

void CameraDragController::ApplyPositionDelta(const Engine::Vector3& worldDelta) {
    CameraBoundaryController* boundary = _boundaryController.Get();
    if (!boundary || boundary->ZoomInProgress())
        return;
    boundary->ApplyDelta(worldDelta * sensitivity);
}

void CameraDragController::ApplyLocalShift(const Engine::Vector3&, const Engine::Vector3& newRemainingDelta) {
    CameraBoundaryController* boundary = _boundaryController.Get();
    if (!boundary || boundary->ZoomInProgress())
        return;
    // ApplyDelta subtracts its argument, so this moves the camera by remainingDelta -
    // newRemainingDelta.
    boundary->ApplyDelta(newRemainingDelta - remainingDelta);
}

}  // namespace Olvan::Core
