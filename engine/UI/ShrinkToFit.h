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
    // The texts inside keep their size while the block shrinks (their own scale undoes the
    // block's), so its words never drop below reading size; they may then reach past the
    // shapes they name.
    bool keepTextSize = false;

    void Awake() override { Fit(); }
    void Update() override { Fit(); }
    // The scale the element gets in a parent of `parentSize`: 1 when it fits.
    static float ScaleFor(Vector2 size, Vector2 parentSize, Vector2 reserved);

  private:
    void Fit();

    float _applied = 0.0f;  // the scale last given, so the texts are looked up only on a change
};

}  // namespace Engine
