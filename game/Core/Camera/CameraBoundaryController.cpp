#include "game/Core/Camera/CameraBoundaryController.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Render/Camera.h"
#include "engine/UI/RectTransform.h"

namespace Olvan::Core {

namespace {
// Below the minimum: the minimum; else above minimum + size: minimum + size. With a negative
// size (a view larger than the rectangle) that puts the coordinate at one edge or the other.
float ClampCoordinate(float value, float min, float size) {
    if (value < min)
        return min;
    if (value > min + size)
        return min + size;
    return value;
}
}  // namespace

void CameraBoundaryController::Inject(DI::Container& container) {
    if (auto* boundary = container.TryResolve<Engine::RectTransform>("CameraBoundaries"))
        _boundary = boundary;
}

void CameraBoundaryController::Awake() {
    _zoom = EvaluateZoom(zoomScale);
    _camera = GetComponent<Engine::Camera>();
    if (Engine::Camera* cam = _camera.Get())
        _defaultOrthoSize = cam->orthographicSize;
    else
        Engine::Log::Warning("CameraBoundaryController on '" + gameObject()->name + "' has no camera");
    for (CameraBoundaryController* nested : GetComponentsInChildren<CameraBoundaryController>())
        if (nested->gameObject() != gameObject() && nested->isActiveAndEnabled())
            _nestedCameras.emplace_back(nested);
}

void CameraBoundaryController::Start() {
    UpdateZoom();
}

float CameraBoundaryController::ClampZoom(float zoom) const {
    if (zoom < zoomRange.x)
        return zoomRange.x;
    if (zoom > zoomRange.y)
        return zoomRange.y;
    return zoom;
}

float CameraBoundaryController::EvaluateZoom(float scale) const {
    return zoomRange.x + std::clamp(scale, 0.0f, 1.0f) * (zoomRange.y - zoomRange.x);
}

void CameraBoundaryController::MultiplyZoom(float value) {
    _zoom = ClampZoom(_zoom * value);
    UpdateZoom();
}

void CameraBoundaryController::ApplyZoom(float zoom, bool isClamped) {
    if (isClamped)
        zoom = ClampZoom(zoom);
    _zoom = zoom;
    UpdateZoom();
}

Engine::Vector3 CameraBoundaryController::ClampPosition(const Engine::Vector3& position) const {
    if (!_hasBoundaries)
        return position;
    const Engine::Rect& b = _calculatedBoundaries;
    return {ClampCoordinate(position.x, b.x, b.width), ClampCoordinate(position.y, b.y, b.height),
            position.z};
}

void CameraBoundaryController::ApplyPosition(const Engine::Vector3& position) {
    transform()->SetPosition(ClampPosition(position));
}

void CameraBoundaryController::ApplyDelta(const Engine::Vector3& delta) {
    ApplyPosition(transform()->position() - delta);
}

void CameraBoundaryController::UpdateZoom() {
    Engine::Camera* cam = _camera.Get();
    if (!cam)
        return;
    // A nested camera that lists this one again would otherwise recurse for ever.
    if (_updating)
        return;
    _updating = true;
    // A zoom of 0 (the bottom of a range that starts at 0, or a transition zooming all the way
    // in) would leave a camera that sees nothing and maps every point to infinity.
    const float size = _zoom * _defaultOrthoSize;
    cam->orthographicSize = size > kMinOrthographicSize ? size : kMinOrthographicSize;
    ReinitCameraSize();
    ReinitBoundary();
    UpdateNestedCameras();
    _updating = false;
}

void CameraBoundaryController::ReinitCameraSize() {
    Engine::Camera* cam = _camera.Get();
    const float height = 2.0f * cam->orthographicSize;
    _cameraSize = {height * cam->aspect(), height};
}

void CameraBoundaryController::ReinitBoundary() {
    Engine::Log::Debug("ReinitBoundary called");
    Engine::RectTransform* boundary = _boundary.Get();
    if (!boundary) {
        _hasBoundaries = false;
        return;
    }
    const Engine::Rect r = boundary->rect();
    _calculatedBoundaries = Engine::Rect(r.x + _cameraSize.x * 0.5f, r.y + _cameraSize.y * 0.5f,
                                         r.width - _cameraSize.x, r.height - _cameraSize.y);
    _hasBoundaries = true;
}

void CameraBoundaryController::UpdateNestedCameras() {
    for (const auto& ref : _nestedCameras)
        if (CameraBoundaryController* nested = ref.Get()) {
            nested->_zoom = _zoom;
            nested->UpdateZoom();
        }
}

}  // namespace Olvan::Core
