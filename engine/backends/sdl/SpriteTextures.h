#pragma once

#include <cstdint>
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
class SpriteTextures {
  public:
    explicit SpriteTextures(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    struct Texture {
        SDL_Texture* texture = nullptr;  // null when it cannot be loaded
        // The pixels as ARGB8888, kept for making scaled and tinted copies.
        SDL_Surface* surface = nullptr;
        int width = 0;
        int height = 0;
    };
    // The texture for the sprite (loaded on first use).
    const Texture& Get(const Sprite& sprite);

    uint64_t texturesCreated() const { return _texturesCreated; }
    size_t size() const { return _slots.size(); }

  private:
    struct Slot {
        std::string key;
        Texture texture;
    };
    Texture Load(const Sprite& sprite);

    SDL_Renderer* _renderer;
    std::vector<Slot> _slots;
    std::unordered_map<std::string, int32_t> _byKey;
    uint64_t _texturesCreated = 0;
};

}  // namespace Engine::Sdl
