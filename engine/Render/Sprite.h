#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math/Vector2.h"
#include "engine/Render/Rect.h"

namespace Engine {

// A picture the game can show. The model knows only where the texture comes from and how
// big it is; decoding and uploading are the backend's business. Shared: renderers and
// images hold a std::shared_ptr<Sprite>, and Resources caches one per path.
class Sprite {
  public:
    // Made from a texture file (PNG or SVG) whose pixel size is known.
    static std::shared_ptr<Sprite> Create(std::string name, std::string texturePath, int pixelWidth,
                                          int pixelHeight, float pixelsPerUnit = 100.0f,
                                          Vector2 pivot = {0.5f, 0.5f});
    // Made from RGBA8 pixels in memory (rows top to bottom): generated art such as the plain
    // white square behind untextured images.
    static std::shared_ptr<Sprite> CreateFromPixels(std::string name, int pixelWidth, int pixelHeight,
                                                    std::vector<uint8_t> rgba, float pixelsPerUnit = 100.0f,
                                                    Vector2 pivot = {0.5f, 0.5f});

    std::string name;
    // The file the backend loads; empty for in-memory pixels.
    std::string texturePath;
    // What the backend caches the texture under: the file path, or a unique "mem:" key.
    std::string textureKey;
    // RGBA8 rows top to bottom, only for sprites made from pixels.
    std::vector<uint8_t> pixels;

    int pixelWidth = 0;
    int pixelHeight = 0;
    // The part of the texture this sprite shows, in pixels from the top-left (whole texture by default).
    Rect textureRect;
    float pixelsPerUnit = 100.0f;
    // 0..1 within the sprite, (0, 0) the bottom-left corner.
    Vector2 pivot{0.5f, 0.5f};

    // Size in world units at scale 1.
    Vector2 worldSize() const {
        float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
        return {textureRect.width / ppu, textureRect.height / ppu};
    }

    // Free for the backend: the index of its texture for this sprite, so drawing needs no lookup.
    mutable int32_t backendSlot = -1;
};

}  // namespace Engine
