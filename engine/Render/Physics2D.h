#pragma once

#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Math/Vector2.h"

namespace Engine {

class Collider2D;

// The enabled colliders of a runtime, for point queries (taps on the map).
class Physics2D : public RuntimeSystem {
  public:
    explicit Physics2D(Runtime& runtime);

    // The topmost collider under the point, or null.
    Collider2D* OverlapPoint(Vector2 worldPoint) const;
    // Every collider under the point, topmost first, into `out` (cleared first).
    void OverlapPointAll(Vector2 worldPoint, std::vector<Collider2D*>& out) const;
    // True when `a` draws above `b`.
    static bool IsAbove(const Collider2D* a, const Collider2D* b);

    const std::vector<Collider2D*>& colliders() const { return _colliders; }
    void Add(Collider2D* collider);
    void Remove(Collider2D* collider);

  private:
    std::vector<Collider2D*> _colliders;
};

}  // namespace Engine
