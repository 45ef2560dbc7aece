#pragma once

#include "engine/Render/Collider2D.h"

namespace Engine {

// A circle around the object; the radius grows with the larger of its x and y scale.
class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;

    float worldRadius() const;
    bool OverlapPoint(Vector2 worldPoint) const override;
};

}  // namespace Engine
