/*
 * Builds shared sprites from a texture file's path or from pixels in memory. CreateFromPixels goes
 * through Create for the common fields, then adds the pixels and replaces the empty texture key.
 */
#include "engine/Render/Sprite.h"

#include <atomic>

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(std::string name, std::string texturePath, int pixelWidth,
                                       int pixelHeight, float pixelsPerUnit, Vector2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // Copied before the next line moves the string away.
    s->textureKey = texturePath;
    s->texturePath = std::move(texturePath);
    s->pixelWidth = pixelWidth > 0 ? pixelWidth : 0;
    s->pixelHeight = pixelHeight > 0 ? pixelHeight : 0;
    s->textureRect = Rect(0, 0, static_cast<float>(s->pixelWidth), static_cast<float>(s->pixelHeight));
    // A zero, negative or NaN scale becomes 100, so worldSize never divides by it.
    s->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    s->pivot = pivot;
    return s;
}

std::shared_ptr<Sprite> Sprite::CreateFromPixels(std::string name, int pixelWidth, int pixelHeight,
                                                 std::vector<uint8_t> rgba, float pixelsPerUnit,
                                                 Vector2 pivot) {
    static std::atomic<uint32_t> next{1};
    auto s = Create(std::move(name), "", pixelWidth, pixelHeight, pixelsPerUnit, pivot);
    // A short buffer would have the backend read past its end; pad with transparent pixels.
    rgba.resize(static_cast<size_t>(s->pixelWidth) * static_cast<size_t>(s->pixelHeight) * 4u, 0);
    s->pixels = std::move(rgba);
    // The counter keeps keys apart when names repeat: two sprites called "dot" could get
    // "mem:1:dot" and "mem:2:dot".
    s->textureKey = "mem:" + std::to_string(next++) + ":" + s->name;
    return s;
}

}  // namespace Engine
