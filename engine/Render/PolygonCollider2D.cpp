/*
 * Stores polygon outlines and answers whether a point lies inside them. OverlapPoint turns a world
 * point into local space, takes the offset off and hands it to ContainsLocal, which tests it
 * against the edges of every usable outline.
 */
#include "engine/Render/PolygonCollider2D.h"

#include "engine/Core/Transform.h"

namespace Engine {

void PolygonCollider2D::SetPathCount(int count) {
    _paths.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

void PolygonCollider2D::SetPath(int index, std::span<const Vector2> points) {
    if (index < 0)
        return;
    // Index 0 works even after SetPathCount(0), since the first outline is made on demand.
    if (index >= pathCount()) {
        if (index > 0)
            return;
        _paths.resize(1);
    }
    _paths[static_cast<size_t>(index)].assign(points.begin(), points.end());
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    static const std::vector<Vector2> empty;
    return index >= 0 && index < pathCount() ? _paths[static_cast<size_t>(index)] : empty;
}

bool PolygonCollider2D::ContainsLocal(Vector2 p) const {
    // Even-odd rule: count the edges a ray towards +x crosses. Works on concave outlines and
    // makes a nested outline a hole.
    bool inside = false;
    for (const auto& path : _paths) {
        size_t n = path.size();
        if (n < 3)
            continue;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vector2& a = path[i];
            const Vector2& b = path[j];
            // True only when the ends lie on different sides of p.y, so horizontal edges are
            // skipped and the division below never meets zero. For a (2,0), b (4,2) and p (1,1), x
            // is 3 and the edge counts.
            if ((a.y > p.y) != (b.y > p.y)) {
                float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (p.x < x)
                    inside = !inside;
            }
        }
    }
    return inside;
}

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
    Vector3 local =
        transform()->InverseTransformPoint(Vector3(worldPoint.x, worldPoint.y, transform()->position().z));
    return ContainsLocal(Vector2{local.x, local.y} - offset);
}

}  // namespace Engine
