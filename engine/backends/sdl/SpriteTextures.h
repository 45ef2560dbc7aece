#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace Engine {
class Sprite;
}

namespace Engine::Sdl {

// One texture per sprite texture, loaded the first time it is drawn and kept. The sprite
// remembers its slot, so drawing needs no lookup by name; a file that cannot be loaded is
// reported once and then drawn as nothing.
//
// Art is made for the 1080 x 1920 reference screen and most windows are smaller, so a texture
// is kept no larger than it is drawn: at the first draw's scale, rounded up to an eighth. Drawn
// noticeably larger later (a zoom, another window size), it is loaded again at that scale.
class SpriteTextures {
  public:
    // Drawn up to this much above its kept scale, a texture is stretched rather than reloaded:
    // a pop-in overshoot does not load a popup's art twice.
    static constexpr float kStretchAllowed = 1.15f;
    static constexpr int kScaleSteps = 8;

    explicit SpriteTextures(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    struct Texture {
        SDL_Texture* texture = nullptr;  // null when it cannot be loaded
        // The pixels as ARGB8888, kept for making scaled and tinted copies.
        SDL_Surface* surface = nullptr;
        int width = 0;  // the pixels kept
        int height = 0;
        int sourceWidth = 0;  // the picture's own size, which sprites' rectangles are in
        int sourceHeight = 0;
        float scale = 1.0f;  // kept pixels per picture pixel
    };
    // The texture for the sprite (loaded on first use), kept with enough pixels for drawing it
    // at `drawnScale` screen pixels per picture pixel.
    const Texture& Get(const Sprite& sprite, float drawnScale = 1.0f);
    // Called with a texture about to be replaced by a larger one, while it still exists.
    void OnReplace(std::function<void(const Texture&)> call) { _onReplace = std::move(call); }
    // The kept scale for a draw at `drawnScale`: rounded up to a step, at most 1.
    static float ScaleFor(float drawnScale);

    uint64_t texturesCreated() const { return _texturesCreated; }
    size_t size() const { return _slots.size(); }

  private:
    struct Slot {
        std::string key;
        Texture texture;
    };
    Texture Load(const Sprite& sprite, float scale);
    static void Free(Texture& t);
    // On a software renderer: a texture holding `argb`'s pixels, with `argb` replaced by a
    // surface over the texture's own pixels. Null elsewhere (and `argb` untouched).
    SDL_Texture* SharedTexture(SDL_Surface*& argb);

    SDL_Renderer* _renderer;
    std::vector<Slot> _slots;
    std::unordered_map<std::string, int32_t> _byKey;
    uint64_t _texturesCreated = 0;
    std::function<void(const Texture&)> _onReplace;
};

}  // namespace Engine::Sdl
