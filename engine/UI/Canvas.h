#pragma once

#include <cstdint>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"

namespace Engine {

class Camera;
class RectTransform;

enum class CanvasRenderMode : uint8_t {
    // Over everything, in screen pixels: counters, bars, popups, windows.
    ScreenSpaceOverlay,
    // On the map: moves and zooms with the camera (markers, district buttons).
    WorldSpace,
};

// The root of a UI tree; its object has a RectTransform.
//
// A screen canvas lays out a portrait reference screen (1080x1920 by default) scaled to fit
// the window: the scale factor is the smaller of width/1080 and height/1920, so nothing is
// cut off on any phone shape. On a window wider than that shape (a desktop or a tablet on
// its side) following the height alone would shrink text below reading size, so there the
// canvas is allowed to get shorter instead, down to minimumHeight, as long as the reference
// width still fits. Its rectangle covers the safe area. Internally its space maps
// to screen pixels with y up from the bottom-left; GetScreenRect and friends turn that into
// the usual y-down screen points.
//
// A world canvas is placed by its own transform in the world and seen through worldCamera
// (the main camera when unset).
class Canvas : public Component {
  public:
    explicit Canvas(CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay);

    CanvasRenderMode renderMode() const { return _renderMode; }
    // Turning a screen canvas into a world canvas gives its transform back the place, scale
    // and size it had before the screen layout took it over.
    void SetRenderMode(CanvasRenderMode mode);
    Vector2 referenceResolution{1080.0f, 1920.0f};
    // The least canvas height a wide window may leave (reference units): room for the
    // counters, the upgrade bar and a popup between them.
    float minimumHeight = 1440.0f;
    // Keep the canvas inside the screen's safe area.
    bool useSafeArea = true;
    Ref<Camera> worldCamera;

    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    uint64_t creationOrder() const { return _creationOrder; }

    // Screen pixels per canvas unit (screen canvases); 1 for world canvases.
    float scaleFactor() const;
    RectTransform* rectTransform() const;
    // A canvas inside another canvas is part of that canvas.
    bool isRootCanvas() const;

    // Canvas-space (world for a world canvas) point to screen pixels, y down, and back.
    Vector2 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(Vector2 screen) const;

    // Fits a screen canvas to the current screen; cheap when nothing changed. The UI system
    // calls this at the start of every frame and when the screen changes.
    void UpdateLayout(bool force = false);

    void OnEnable() override;
    void OnDisable() override;

  private:
    Camera* ViewCamera() const;

    CanvasRenderMode _renderMode;
    int _sortingOrder = 0;
    uint64_t _creationOrder;
    uint32_t _layoutRevision = 0;
    bool _laidOut = false;
    // The transform as it was before the first screen layout.
    Vector3 _ownPosition, _ownScale;
    Vector2 _ownSize;
};

}  // namespace Engine
