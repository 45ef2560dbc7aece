#include "engine/Render/SpriteRenderer.h"

#include "engine/Core/Transform.h"

namespace Engine {

Vector2 SpriteRenderer::drawSize() const {
    if (size.x != 0.0f || size.y != 0.0f)
        return size;
    return sprite ? sprite->worldSize() : Vector2{};
}

bool SpriteRenderer::GetLocalCorners(Vector3 corners[4]) const {
    Vector2 s = drawSize();
    if (s.x == 0.0f || s.y == 0.0f)
        return false;
    Vector2 pivot = sprite ? sprite->pivot : Vector2{0.5f, 0.5f};
    float x0 = -pivot.x * s.x, y0 = -pivot.y * s.y;
    corners[0] = {x0, y0, 0.0f};
    corners[1] = {x0, y0 + s.y, 0.0f};
    corners[2] = {x0 + s.x, y0 + s.y, 0.0f};
    corners[3] = {x0 + s.x, y0, 0.0f};
    return true;
}

bool SpriteRenderer::GetWorldCorners(Vector3 corners[4]) const {
    if (!GetLocalCorners(corners))
        return false;
    const Transform* t = transform();
    for (int i = 0; i < 4; ++i)
        corners[i] = t->TransformPoint(corners[i]);
    return true;
}

}  // namespace Engine
