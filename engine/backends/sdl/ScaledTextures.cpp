#include "engine/backends/sdl/ScaledTextures.h"

#include <algorithm>
#include <functional>

namespace Engine::Sdl {

size_t ScaledTextures::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>{}(k.surface);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h})
        mix(static_cast<size_t>(v));
    mix(k.rgba);
    return h;
}

ScaledTextures::~ScaledTextures() {
    Clear();
}

SDL_Texture* ScaledTextures::Get(SDL_Surface* source, const SDL_Rect& src, int width, int height,
                                 SDL_Color tint) {
    if (!source || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    Key key{source,
            src.x,
            src.y,
            src.w,
            src.h,
            width,
            height,
            (static_cast<uint32_t>(tint.r) << 24) | (static_cast<uint32_t>(tint.g) << 16) |
                (static_cast<uint32_t>(tint.b) << 8) | tint.a};
    Entry& e = _entries[key];
    if (e.texture) {
        e.lastFrame = _frame;
        return e.texture;
    }
    if (e.lastFrame != _frame) {
        e.streak = e.lastFrame == _frame - 1 ? e.streak + 1 : 1;
        e.lastFrame = _frame;
    }
    if (e.failed)
        return nullptr;
    if (e.streak < kStableFrames) {
        ++_pending;
        return nullptr;
    }
    SDL_Surface* made = Make(source, src, width, height, tint);
    if (made) {
        e.texture = SDL_CreateTextureFromSurface(_renderer, made);
        SDL_FreeSurface(made);
    }
    if (!e.texture) {
        e.failed = true;  // drawn directly from now on; trying again every frame would stall
        return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    ++_texturesCreated;
    return e.texture;
}

SDL_Surface* ScaledTextures::Make(SDL_Surface* source, const SDL_Rect& src, int width, int height,
                                  SDL_Color tint) {
    if (!source || source->format->format != SDL_PIXELFORMAT_ARGB8888)
        return nullptr;
    SDL_Rect from = src;
    SDL_Rect bounds{0, 0, source->w, source->h};
    if (!SDL_IntersectRect(&from, &bounds, &from))
        return nullptr;

    // Bilinear scaling reads only the four nearest pixels, so a big reduction would skip
    // detail and shimmer; halving step by step keeps edges smooth.
    SDL_Surface* current = source;
    SDL_Rect currentRect = from;
    while (currentRect.w > width * 2 || currentRect.h > height * 2) {
        int w = std::max(width, currentRect.w / 2), h = std::max(height, currentRect.h / 2);
        SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!half || SDL_SoftStretchLinear(current, &currentRect, half, nullptr) != 0) {
            if (half)
                SDL_FreeSurface(half);
            if (current != source)
                SDL_FreeSurface(current);
            return nullptr;
        }
        if (current != source)
            SDL_FreeSurface(current);
        current = half;
        currentRect = {0, 0, w, h};
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = out && SDL_SoftStretchLinear(current, &currentRect, out, nullptr) == 0;
    if (current != source)
        SDL_FreeSurface(current);
    if (!ok) {
        if (out)
            SDL_FreeSurface(out);
        return nullptr;
    }
    if (tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255) {
        for (int y = 0; y < out->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
            for (int x = 0; x < out->w; ++x) {
                Uint32 p = row[x];
                Uint32 a = ((p >> 24) & 0xFF) * tint.a / 255, r = ((p >> 16) & 0xFF) * tint.r / 255,
                       g = ((p >> 8) & 0xFF) * tint.g / 255, b = (p & 0xFF) * tint.b / 255;
                row[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
    }
    return out;
}

void ScaledTextures::EndFrame() {
    ++_frame;
    if (_frame % 30 != 0)
        return;
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (_frame - it->second.lastFrame > kEvictAfterFrames) {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void ScaledTextures::Clear() {
    for (auto& [key, e] : _entries)
        if (e.texture)
            SDL_DestroyTexture(e.texture);
    _entries.clear();
}

}  // namespace Engine::Sdl
