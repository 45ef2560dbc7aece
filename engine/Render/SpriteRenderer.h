#pragma once

#include <memory>

#include "engine/Math/Vector3.h"
#include "engine/Render/Color.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Sprite.h"

namespace Engine {

// Draws a sprite at its object's transform, tinted by colour.
class SpriteRenderer : public Renderer {
  public:
    SpriteRenderer() : Renderer(RendererKind::Sprite) {}

    // What is drawn goes through setters, so a change redraws the ground it may be part of.
    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Color color() const { return _color; }
    void SetColor(Color color);
    bool flipX() const { return _flipX; }
    bool flipY() const { return _flipY; }
    void SetFlip(bool x, bool y);
    // Size in world units before the transform's scale; zero means the sprite's own size.
    Vector2 size() const { return _size; }
    void SetSize(Vector2 size);

    Vector2 drawSize() const;
    // The drawn quad's corners in world space: bottom-left, top-left, top-right, bottom-right
    // (before flipping, which only swaps texture coordinates). False when nothing is drawn.
    bool GetWorldCorners(Vector3 corners[4]) const;
    // The same corners in the object's own space, before its transform.
    bool GetLocalCorners(Vector3 corners[4]) const;

  private:
    std::shared_ptr<Sprite> _sprite;
    Color _color = Color::white();
    bool _flipX = false;
    bool _flipY = false;
    Vector2 _size;
};

}  // namespace Engine
