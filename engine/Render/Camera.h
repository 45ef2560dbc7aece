#pragma once

#include "engine/Core/Component.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/Color.h"

namespace Engine {

// An orthographic 2D camera looking along +z. Its view is centred on its transform's
// position; orthographicSize is half the visible height in world units.
//
// Screen points are in pixels with x to the right and y down from the top-left corner of
// the window, the way touch and mouse events arrive. A screen point's z is the distance in
// front of the camera: ScreenToWorldPoint({x, y, 10}) from a camera at z = -10 lands on z = 0.
class Camera : public Component {
  public:
    float orthographicSize = 5.0f;
    // Lower depth draws first when several cameras are on.
    int depth = 0;
    Color backgroundColor = Color::FromBytes(0x5B, 0x61, 0x70);
    // Among the active cameras, the first one marked main (in the order they were
    // enabled) is Camera::main(); with none marked, the first active one.
    bool isMainCamera = true;

    // Width over height: the screen's unless set by hand.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { _aspectOverride = 0.0f; }

    int pixelWidth() const;
    int pixelHeight() const;
    // World units per screen pixel.
    float unitsPerPixel() const;
    // Half the visible width and height in world units.
    Vector2 halfExtents() const;

    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // A movement on screen (pixels, y down) as a movement in the world.
    Vector2 ScreenToWorldVector(Vector2 screenDelta) const;

    // The main camera of the current runtime, or null.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

  private:
    float _aspectOverride = 0.0f;
};

}  // namespace Engine
