#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/Rect.h"
#include "engine/UI/RectTransform.h"

namespace Engine {
class Camera;
}

namespace Olvan::Core {

// Owns the map camera's zoom factor and keeps the camera inside the designers' rectangle. The
// orthographic size is the zoom factor times the size the camera was designed with. Cameras
// below this one that carry their own controller zoom along by the same factor.
class CameraBoundaryController : public Engine::Component {
  public:
    static constexpr float kMinOrthographicSize = 0.001f;

    // x: smallest zoom factor, y: largest.
    Engine::Vector2 zoomRange{0.0f, 2.0f};
    // Where in zoomRange the camera starts (0: x, 1: y).
    float zoomScale = 1.0f;

    void Inject(DI::Container& container) override;
    void Awake() override;
    void Start() override;

    float Zoom() const { return _zoom; }
    void SetZoom(float zoom) { _zoom = zoom; }
    bool ZoomInProgress() const { return _zoomInProgress; }
    void SetZoomInProgress(bool value) { _zoomInProgress = value; }

    void MultiplyZoom(float value);
    void ApplyZoom(float zoom, bool isClamped);
    void ApplyPosition(const Engine::Vector3& position);
    // Moves the camera by -delta: a finger moving the map one way moves the camera the other.
    void ApplyDelta(const Engine::Vector3& delta);
    Engine::Vector3 ClampPosition(const Engine::Vector3& position) const;
    float ClampZoom(float zoom) const;
    float EvaluateZoom(float scale) const;

    // Applies the zoom to the camera and everything that depends on it.
    void UpdateZoom();

    Engine::Camera* camera() const { return _camera.Get(); }
    Engine::Vector2 cameraSize() const { return _cameraSize; }
    Engine::Rect calculatedBoundaries() const { return _calculatedBoundaries; }
    float defaultOrthoSize() const { return _defaultOrthoSize; }
    const std::vector<Engine::Ref<CameraBoundaryController>>& nestedCameras() const { return _nestedCameras; }

  private:
    void ReinitCameraSize();
    void ReinitBoundary();
    void UpdateNestedCameras();

    Engine::Ref<Engine::RectTransform> _boundary;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Vector2 _cameraSize;
    Engine::Rect _calculatedBoundaries;
    bool _hasBoundaries = false;
    float _defaultOrthoSize = 0.0f;
    float _zoom = 1.0f;
    std::vector<Engine::Ref<CameraBoundaryController>> _nestedCameras;
    bool _zoomInProgress = false;
    bool _updating = false;
};

}  // namespace Olvan::Core
