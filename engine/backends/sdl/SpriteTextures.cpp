#include "engine/backends/sdl/SpriteTextures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/Log/Log.h"
#include "engine/Render/Sprite.h"
#include "engine/backends/sdl/ImageFile.h"
#include "engine/backends/sdl/ScaledTextures.h"

namespace Engine::Sdl {

namespace {
// ARGB8888 pixels to colours times alpha (`to` true) or back.
void PremultiplyKeptPixels(SDL_Surface* s, bool to) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x], a = p >> 24;
            if (a == 255)
                continue;
            Uint32 c[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
            for (Uint32& v : c)
                v = to ? (v * a + 127) / 255 : (a ? std::min<Uint32>(255, (v * 255 + a / 2) / a) : 0);
            row[x] = (a << 24) | (c[0] << 16) | (c[1] << 8) | c[2];
        }
    }
}
}  // namespace

SpriteTextures::~SpriteTextures() {
    for (auto& s : _slots)
        Free(s.texture);
}

void SpriteTextures::Free(Texture& t) {
    if (t.texture)
        SDL_DestroyTexture(t.texture);
    if (t.surface)
        SDL_FreeSurface(t.surface);
    t = {};
}

float SpriteTextures::ScaleFor(float drawnScale) {
    if (!(drawnScale < 1.0f))  // also not a number
        return 1.0f;
    const float steps = std::ceil(std::max(drawnScale, 0.0f) * kScaleSteps);
    return std::max(steps, 1.0f) / kScaleSteps;
}

const SpriteTextures::Texture& SpriteTextures::Get(const Sprite& sprite, float drawnScale) {
    int32_t slot = sprite.backendSlot;
    // The slot may have been handed out by another backend (tests make several), so it only
    // counts when it names the same texture here.
    if (!(slot >= 0 && static_cast<size_t>(slot) < _slots.size() &&
          _slots[static_cast<size_t>(slot)].key == sprite.textureKey)) {
        const std::string& key = sprite.textureKey.empty() ? sprite.texturePath : sprite.textureKey;
        auto it = _byKey.find(key);
        if (it == _byKey.end()) {
            _slots.push_back({key, Load(sprite, ScaleFor(drawnScale))});
            it = _byKey.emplace(key, static_cast<int32_t>(_slots.size() - 1)).first;
        }
        sprite.backendSlot = slot = it->second;
    }
    Texture& t = _slots[static_cast<size_t>(slot)].texture;
    if (t.texture && t.scale < 1.0f && drawnScale > t.scale * kStretchAllowed) {
        // At least double, so a sprite growing in an animation is loaded a few times at most.
        Texture larger = Load(sprite, std::max(ScaleFor(drawnScale), std::min(1.0f, t.scale * 2.0f)));
        if (larger.texture) {
            if (_onReplace)
                _onReplace(t);
            Free(t);
            t = larger;
        } else {
            t.scale = 1.0f;  // stretched from now on: loading it again every frame would stall
        }
    }
    return t;
}

SDL_Texture* SpriteTextures::SharedTexture(SDL_Surface*& argb) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
        return nullptr;
    // A software renderer's streaming texture is a surface whose pixels stay where locking it
    // shows them, so the pixels kept for copies can be the texture's own instead of a second
    // copy of every picture.
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        if (texture)
            SDL_DestroyTexture(texture);
        return nullptr;
    }
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(static_cast<Uint8*>(pixels) + y * pitch,
                    static_cast<const Uint8*>(argb->pixels) + y * argb->pitch,
                    static_cast<size_t>(argb->w) * 4u);
    SDL_UnlockTexture(texture);
    SDL_Surface* shared =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, argb->w, argb->h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!shared) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_FreeSurface(argb);
    argb = shared;
    return texture;
}

SpriteTextures::Texture SpriteTextures::Load(const Sprite& sprite, float scale) {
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
    const int sourceWidth = argb->w, sourceHeight = argb->h;
    const int keptWidth = std::max(1, static_cast<int>(std::ceil(static_cast<float>(sourceWidth) * scale)));
    const int keptHeight = std::max(1, static_cast<int>(std::ceil(static_cast<float>(sourceHeight) * scale)));
    if (keptWidth < sourceWidth && keptHeight < sourceHeight) {
        const SDL_Rect whole{0, 0, sourceWidth, sourceHeight};
        // Scaled with its colours weighted by their cover, so the clear (black) pixels round a
        // shape do not darken its edge.
        PremultiplyKeptPixels(argb, true);
        if (SDL_Surface* kept =
                ScaledTextures::Make(argb, whole, keptWidth, keptHeight, {255, 255, 255, 255})) {
            PremultiplyKeptPixels(kept, false);
            SDL_FreeSurface(argb);
            argb = kept;
        } else {
            scale = 1.0f;  // keeps the whole picture rather than none
        }
    } else {
        scale = 1.0f;
    }
    SDL_Texture* texture = SharedTexture(argb);
    if (!texture)
        texture = SDL_CreateTextureFromSurface(_renderer, argb);
    if (!texture) {
        Log::Warning("Could not make a texture for sprite " + sprite.name + ": " + SDL_GetError());
        SDL_FreeSurface(argb);
        return {};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++_texturesCreated;
    return {texture, argb, argb->w, argb->h, sourceWidth, sourceHeight, scale};
}

}  // namespace Engine::Sdl
