#include "engine/backends/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/Log/Log.h"

namespace Engine::Sdl {

size_t TextCache::KeyHash::operator()(const KeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(k.face);
    mix(static_cast<size_t>(k.size));
    mix(k.rgb);
    mix(static_cast<size_t>(k.wrap));
    return h;
}

TextCache::TextCache(SDL_Renderer* renderer, std::string regularFontPath, std::string boldFontPath)
    : _renderer(renderer), _paths{std::move(regularFontPath), std::move(boldFontPath)} {
    _entries.reserve(256);
}

TextCache::~TextCache() {
    Clear();
    for (auto& [key, font] : _fonts)
        if (font)
            TTF_CloseFont(font);
}

int TextCache::ClampSize(int pixelSize) {
    return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
}

TTF_Font* TextCache::Font(FontFace face, int pixelSize) {
    int f = face == FontFace::Bold ? 1 : 0;
    int size = ClampSize(pixelSize);
    int key = f * 1024 + size;
    auto it = _fonts.find(key);
    if (it != _fonts.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(_paths[f].c_str(), size);
    if (!font && !_reportedMissing[f]) {
        _reportedMissing[f] = true;  // once, not every frame the text is drawn
        Log::Error("Could not open font " + _paths[f] + ": " + TTF_GetError());
    }
    if (font)
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    _fonts.emplace(key, font);
    return font;
}

const TextCache::Entry* TextCache::Get(std::string_view text, FontFace face, int pixelSize, uint32_t rgb,
                                       int wrapWidth) {
    if (text.empty())
        return nullptr;
    KeyView kv{text, static_cast<uint8_t>(face == FontFace::Bold ? 1 : 0), ClampSize(pixelSize),
               rgb & 0xFFFFFFu, std::max(wrapWidth, 0)};
    auto it = _entries.find(kv);
    if (it == _entries.end()) {
        Entry e = Render(text, face, kv.size, kv.rgb, kv.wrap);
        it = _entries.emplace(Key{std::string(text), kv.face, kv.size, kv.rgb, kv.wrap}, e).first;
    }
    it->second.lastUsedFrame = _frame;
    return it->second.texture ? &it->second : nullptr;
}

TextCache::Entry TextCache::Render(std::string_view text, FontFace face, int pixelSize, uint32_t rgb,
                                   int wrapWidth) {
    Entry e;
    TTF_Font* font = Font(face, pixelSize);
    if (!font)
        return e;
    _scratch.assign(text);
    SDL_Color color{static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
                    static_cast<Uint8>(rgb & 0xFF), 255};
    SDL_Surface* surface = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, _scratch.c_str(), color,
                                                                          static_cast<Uint32>(wrapWidth))
                                         : TTF_RenderUTF8_Blended(font, _scratch.c_str(), color);
    if (!surface)
        return e;  // e.g. text of only zero-width characters; not worth a log line per frame
    e.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    e.width = surface->w;
    e.height = surface->h;
    SDL_FreeSurface(surface);
    if (e.texture) {
        ++_texturesCreated;
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    return e;
}

int TextCache::MeasureWidth(std::string_view text, FontFace face, int pixelSize) {
    if (text.empty())
        return 0;
    TTF_Font* font = Font(face, pixelSize);
    if (!font)
        return 0;
    _scratch.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, _scratch.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

int TextCache::LineHeight(FontFace face, int pixelSize) {
    TTF_Font* font = Font(face, pixelSize);
    return font ? TTF_FontLineSkip(font) : ClampSize(pixelSize);
}

void TextCache::EndFrame() {
    ++_frame;
    // A sweep every half second is plenty; most frames touch nothing here.
    if (_frame % 30 != 0)
        return;
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (_frame - it->second.lastUsedFrame > kEvictAfterFrames) {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void TextCache::Clear() {
    for (auto& [key, e] : _entries)
        if (e.texture)
            SDL_DestroyTexture(e.texture);
    _entries.clear();
}

}  // namespace Engine::Sdl
