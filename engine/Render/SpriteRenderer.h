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

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    // Size in world units before the transform's scale; zero means the sprite's own size.
    Vector2 size;

    Vector2 drawSize() const;
    // The drawn quad's corners in world space: bottom-left, top-left, top-right, bottom-right
    // (before flipping, which only swaps texture coordinates). False when nothing is drawn.
    bool GetWorldCorners(Vector3 corners[4]) const;
    // The same corners in the object's own space, before its transform.
    bool GetLocalCorners(Vector3 corners[4]) const;
};

}  // namespace Engine
