/*
 * Each frame turns the filtered fingers into a pinch scale, changes the boundary controller's zoom
 * by it and then slides the camera. The zoom-in-progress flag is refreshed even when there is no
 * pinch, since dragging pauses while it is set.
 */
#include "game/Core/Camera/Camera2DZoomController.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Input/Gesture.h"
#include "engine/Render/Camera.h"
#include "engine/UI/RectTransform.h"
#include "game/Core/Camera/CameraBoundaryController.h"

namespace Olvan::Core {

void Camera2DZoomController::Awake() {
    _boundary = GetComponent<CameraBoundaryController>();
    if (!camera)
        camera = GetComponent<Engine::Camera>();
}

void Camera2DZoomController::Update() {
    CameraBoundaryController* boundary = _boundary.Get();
    if (!boundary)
        return;
    use.GetFingers(_fingers);
    const float pinch = Engine::Gesture::PinchScale(_fingers);
    boundary->SetZoomInProgress(pinch != 1.0f);
    if (pinch == 1.0f) {
        _lastCenter.reset();
        return;
    }
    const float s = std::pow(pinch, sensitivity);
    // ClampZoom only compares, so a NaN would pass through it and stick in the zoom.
    if (!std::isfinite(s))
        return;
    // Spreading shrinks the factor: at zoom 1, a scale of 1.25 gives 0.75.
    boundary->SetZoom(boundary->ClampZoom(boundary->Zoom() * (2.0f - s)));
    // Must precede TranslateUI, which relies on the new view size and boundaries.
    boundary->UpdateZoom();
    if (!_lastCenter) {
        const Engine::Vector2 center = Engine::Gesture::ScreenCenter(_fingers);
        _lastCenter = Engine::Vector3(center.x, center.y, 0.0f);
    }
    TranslateUI(s, *_lastCenter);
}

void Camera2DZoomController::TranslateUI(float scale, const Engine::Vector3& screenCenter) {
    Engine::Camera* cam = camera.Get();
    CameraBoundaryController* boundary = _boundary.Get();
    if (!cam || !boundary)
        return;
    const Engine::Vector3 w = cam->ScreenToWorldPoint(screenCenter);
    const Engine::Vector3 p = boundary->transform()->position();
    // Pinching in mirrors the point through the camera: p.x 0 and w.x 3 give -3.
    const Engine::Vector3 target = scale > 1.0f ? w : p * 2.0f - w;
    const float r = std::clamp(ratio * scale, 0.0f, 1.0f);
    boundary->ApplyPosition(p + (target - p) * r);
}

}  // namespace Olvan::Core
