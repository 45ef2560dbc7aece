#pragma once

#include <cstdint>

#include "engine/Core/Component.h"
#include "engine/Math/Vector2.h"

namespace Engine {

// Base of the 2D shapes that taps can hit. While enabled on an active object a collider is
// known to the runtime's Physics2D.
class Collider2D : public Component {
  public:
    // Shift of the shape in the object's local space.
    Vector2 offset;

    // Whether a world point is inside the shape, with the object's transform applied.
    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;

    // What decides which of two overlapping colliders is on top: the sorting order of a
    // renderer on the same object (0 without one), then nearer the camera (smaller z),
    // then the later made.
    int sortingOrder() const;
    uint64_t creationOrder() const { return _creationOrder; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider2D();

  private:
    uint64_t _creationOrder;
};

}  // namespace Engine
