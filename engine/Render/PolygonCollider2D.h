#pragma once

#include <span>
#include <vector>

#include "engine/Render/Collider2D.h"

namespace Engine {

// One or more closed outlines in local space (concave allowed). A point is inside when it is
// inside an odd number of outlines, so a second outline inside the first makes a hole.
class PolygonCollider2D : public Collider2D {
  public:
    int pathCount() const { return static_cast<int>(_paths.size()); }
    void SetPathCount(int count);
    // Out-of-range indices are ignored; an outline needs three points to hold anything.
    void SetPath(int index, std::span<const Vector2> points);
    const std::vector<Vector2>& GetPath(int index) const;
    // The first outline, for the usual one-outline case.
    const std::vector<Vector2>& points() const { return GetPath(0); }
    void SetPoints(std::span<const Vector2> points) { SetPath(0, points); }

    bool OverlapPoint(Vector2 worldPoint) const override;
    // The same test in the collider's local space (offset already removed).
    bool ContainsLocal(Vector2 localPoint) const;

  private:
    std::vector<std::vector<Vector2>> _paths{1};
};

}  // namespace Engine
