#pragma once

#include "engine/Core/Component.h"
#include "engine/Math/Vector2.h"

namespace Engine {

class RectTransform;

// Scales a UI element down, evenly, so it fits inside its parent's rectangle less `reserved`
// (the room other elements keep, in the parent's units); never above its own size. A layout
// drawn for the tall reference screen then still fits a shorter canvas (a wide window).
class ShrinkToFit : public Component {
  public:
    Vector2 reserved;

    void Awake() override { Fit(); }
    void Update() override { Fit(); }
    // The scale the element gets in a parent of `parentSize`: 1 when it fits.
    static float ScaleFor(Vector2 size, Vector2 parentSize, Vector2 reserved);

  private:
    void Fit();
};

}  // namespace Engine
