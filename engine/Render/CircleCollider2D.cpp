/*
 * Tests whether a world point lies in the circle, with centre and radius first brought into world
 * space.
 */
#include "engine/Render/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Transform.h"

namespace Engine {

float CircleCollider2D::worldRadius() const {
    Vector3 s = transform()->lossyScale();
    return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vector2 worldPoint) const {
    Vector2 centre = transform()->TransformPoint(Vector3(offset.x, offset.y, 0.0f));
    float r = worldRadius();
    // Comparing squares spares a square root; a point exactly on the rim counts as inside.
    return (worldPoint - centre).sqrMagnitude() <= r * r;
}

}  // namespace Engine
