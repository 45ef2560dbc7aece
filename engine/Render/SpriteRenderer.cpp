/*
 * Holds what a sprite is drawn with and works out its quad. Each setter returns early on an equal
 * value, so DrawnChanged runs only for real changes. Corners start from drawSize, are placed
 * around the pivot, then go through the transform.
 */
#include "engine/Render/SpriteRenderer.h"

#include "engine/Core/Transform.h"

namespace Engine {

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == _sprite)
        return;
    _sprite = std::move(sprite);
    DrawnChanged();
}

void SpriteRenderer::SetColor(Color color) {
    if (color == _color)
        return;
    _color = color;
    DrawnChanged();
}

void SpriteRenderer::SetFlip(bool x, bool y) {
    if (x == _flipX && y == _flipY)
        return;
    _flipX = x;
    _flipY = y;
    DrawnChanged();
}

void SpriteRenderer::SetSize(Vector2 size) {
    if (size == _size)
        return;
    _size = size;
    DrawnChanged();
}

Vector2 SpriteRenderer::drawSize() const {
    // One non-zero side is enough to override the sprite's own size, so (2, 0) is returned as it
    // is and GetLocalCorners then reports nothing to draw.
    if (_size.x != 0.0f || _size.y != 0.0f)
        return _size;
    return _sprite ? _sprite->worldSize() : Vector2{};
}

bool SpriteRenderer::GetLocalCorners(Vector3 corners[4]) const {
    Vector2 s = drawSize();
    if (s.x == 0.0f || s.y == 0.0f)
        return false;
    Vector2 pivot = _sprite ? _sprite->pivot : Vector2{0.5f, 0.5f};
    // Puts the pivot at the local origin: size (2, 1) with a centred pivot runs from (-1, -0.5) to
    // (1, 0.5).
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
