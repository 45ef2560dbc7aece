#pragma once

#include <cstdint>
#include <unordered_map>

#include <SDL.h>

namespace Engine::Sdl {

// Copies of sprite textures made at exactly the pixel size and tint they are drawn with.
// SDL's software renderer blits an unscaled, unmodulated texture several times faster than
// it scales or tints one on the fly, and most of the screen (panels, buttons, counters) is
// drawn the same way frame after frame. A copy is made only once the same draw has come in
// for a few frames in a row, so an animation (a fade, a pop-in) keeps drawing directly and
// does not make a texture per frame; copies not drawn for a while are released.
class ScaledTextures {
  public:
    static constexpr int kStableFrames = 3;
    static constexpr int64_t kEvictAfterFrames = 120;
    static constexpr int kMaxSide = 4096;

    explicit ScaledTextures(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~ScaledTextures();
    ScaledTextures(const ScaledTextures&) = delete;
    ScaledTextures& operator=(const ScaledTextures&) = delete;

    // The part `src` of `source` (ARGB8888) scaled to `width` x `height` and multiplied by
    // `tint`, or null while the draw is not yet steady (or the copy cannot be made).
    SDL_Texture* Get(SDL_Surface* source, const SDL_Rect& src, int width, int height, SDL_Color tint);

    void EndFrame();
    // Releases every copy (the sources are about to go).
    void Clear();

    size_t size() const { return _entries.size(); }
    // Draws so far that will get a copy once they have come in for a few more frames.
    uint64_t pending() const { return _pending; }
    uint64_t texturesCreated() const { return _texturesCreated; }

    // Scales and tints into a new surface; null on failure. Public for tests.
    static SDL_Surface* Make(SDL_Surface* source, const SDL_Rect& src, int width, int height, SDL_Color tint);

  private:
    struct Key {
        const SDL_Surface* surface;
        int sx, sy, sw, sh, w, h;
        uint32_t rgba;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int64_t lastFrame = 0;
        int streak = 0;
        bool failed = false;
    };

    SDL_Renderer* _renderer;
    std::unordered_map<Key, Entry, KeyHash> _entries;
    int64_t _frame = 1;
    uint64_t _texturesCreated = 0;
    uint64_t _pending = 0;
};

}  // namespace Engine::Sdl
