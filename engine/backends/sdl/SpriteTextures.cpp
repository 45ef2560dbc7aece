#include "engine/backends/sdl/SpriteTextures.h"

#include <SDL.h>

#include <string>

#include "engine/Log/Log.h"
#include "engine/Render/Sprite.h"
#include "engine/backends/sdl/ImageFile.h"

namespace Engine::Sdl {

SpriteTextures::~SpriteTextures() {
    for (auto& s : _slots)
        if (s.texture.texture)
            SDL_DestroyTexture(s.texture.texture);
    for (auto& s : _slots)
        if (s.texture.surface)
            SDL_FreeSurface(s.texture.surface);
}

const SpriteTextures::Texture& SpriteTextures::Get(const Sprite& sprite) {
    int32_t slot = sprite.backendSlot;
    // The slot may have been handed out by another backend (tests make several), so it only
    // counts when it names the same texture here.
    if (slot >= 0 && static_cast<size_t>(slot) < _slots.size() &&
        _slots[static_cast<size_t>(slot)].key == sprite.textureKey)
        return _slots[static_cast<size_t>(slot)].texture;
    const std::string& key = sprite.textureKey.empty() ? sprite.texturePath : sprite.textureKey;
    auto it = _byKey.find(key);
    if (it == _byKey.end()) {
        _slots.push_back({key, Load(sprite)});
        it = _byKey.emplace(key, static_cast<int32_t>(_slots.size() - 1)).first;
    }
    sprite.backendSlot = it->second;
    return _slots[static_cast<size_t>(it->second)].texture;
}

SpriteTextures::Texture SpriteTextures::Load(const Sprite& sprite) {
    SDL_Surface* surface = nullptr;
    if (!sprite.pixels.empty()) {
        size_t need = static_cast<size_t>(sprite.pixelWidth) * static_cast<size_t>(sprite.pixelHeight) * 4u;
        if (sprite.pixelWidth <= 0 || sprite.pixelHeight <= 0 || sprite.pixels.size() < need) {
            Log::Warning("Sprite " + sprite.name + ": its pixels do not fill " +
                         std::to_string(sprite.pixelWidth) + "x" + std::to_string(sprite.pixelHeight));
            return {};
        }
        // SDL only reads the pixels while the texture is made.
        surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(sprite.pixels.data()),
                                                     sprite.pixelWidth, sprite.pixelHeight, 32,
                                                     sprite.pixelWidth * 4, SDL_PIXELFORMAT_RGBA32);
    } else if (!sprite.texturePath.empty()) {
        std::string error;
        surface = ImageFile::Load(sprite.texturePath, error);
        if (!surface) {
            Log::Warning(error + " (the texture of sprite " + sprite.name + ", drawn as missing)");
            return {};
        }
    } else {
        Log::Warning("Sprite " + sprite.name + " has neither a texture file nor pixels");
        return {};
    }
    if (!surface) {
        Log::Warning(std::string("Could not make a surface for sprite ") + sprite.name + ": " +
                     SDL_GetError());
        return {};
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) {
        Log::Warning("Could not convert the pixels of sprite " + sprite.name + ": " + SDL_GetError());
        return {};
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, argb);
    if (!texture) {
        Log::Warning("Could not make a texture for sprite " + sprite.name + ": " + SDL_GetError());
        SDL_FreeSurface(argb);
        return {};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++_texturesCreated;
    return {texture, argb, argb->w, argb->h};
}

}  // namespace Engine::Sdl
