#include "engine/backends/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/Log/Log.h"

namespace Engine::Sdl {

namespace {
SDL_Color ToSdlColor(uint32_t rgb) {
    return {static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
            static_cast<Uint8>(rgb & 0xFF), 255};
}

TextStyle Normalised(const TextStyle& s) {
    TextStyle n = s;
    n.pixelSize = TextCache::ClampSize(s.pixelSize);
    n.rgb &= 0xFFFFFFu;
    n.outlineRgb &= 0xFFFFFFu;
    n.wrapWidth = std::max(s.wrapWidth, 0);
    n.align = std::min<uint8_t>(s.align, 2);
    n.outlinePixels = std::clamp(s.outlinePixels, 0, 32);
    if (n.outlinePixels == 0)
        n.outlineRgb = 0;
    return n;
}
}  // namespace

size_t TextCache::KeyHash::operator()(const KeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    const TextStyle& s = k.style;
    mix(static_cast<size_t>(s.face));
    mix(static_cast<size_t>(s.pixelSize));
    mix(s.rgb);
    mix(static_cast<size_t>(s.wrapWidth));
    mix(s.align);
    mix(static_cast<size_t>(s.outlinePixels));
    mix(s.outlineRgb);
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

TTF_Font* TextCache::Font(FontFace face, int pixelSize, int outlinePixels) {
    int f = face == FontFace::Bold ? 1 : 0;
    int size = ClampSize(pixelSize);
    int outline = std::clamp(outlinePixels, 0, 32);
    int key = (outline * 2 + f) * 1024 + size;
    auto it = _fonts.find(key);
    if (it != _fonts.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(_paths[f].c_str(), size);
    // An outline of its own per font: switching one font's outline on and off throws away
    // the glyphs it keeps, so every outlined text would load all its letters again.
    if (font && outline > 0)
        TTF_SetFontOutline(font, outline);
    if (!font && !_reportedMissing[f]) {
        _reportedMissing[f] = true;  // once, not every frame the text is drawn
        Log::Error("Could not open font " + _paths[f] + ": " + TTF_GetError());
    }
    if (font)
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    _fonts.emplace(key, font);
    return font;
}

const TextCache::Entry* TextCache::Get(std::string_view text, const TextStyle& style) {
    if (text.empty())
        return nullptr;
    KeyView kv{text, Normalised(style)};
    auto it = _entries.find(kv);
    if (it == _entries.end()) {
        Entry e = Render(text, kv.style);
        it = _entries.emplace(Key{std::string(text), kv.style}, e).first;
    }
    it->second.lastUsedFrame = _frame;
    return it->second.texture ? &it->second : nullptr;
}

TextCache::Entry TextCache::Render(std::string_view text, const TextStyle& style) {
    Entry e;
    TTF_Font* font = Font(style.face, style.pixelSize);
    if (!font)
        return e;
    _scratch.assign(text);
    static constexpr int kAlign[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                      TTF_WRAPPED_ALIGN_RIGHT};
    TTF_SetFontWrappedAlign(font, kAlign[style.align]);
    // Wrapped rendering with a width of 0 still breaks at '\n', which plain rendering does not.
    auto render = [&](TTF_Font* with, SDL_Color c) {
        return TTF_RenderUTF8_Blended_Wrapped(with, _scratch.c_str(), c,
                                              static_cast<Uint32>(style.wrapWidth));
    };
    SDL_Surface* surface = render(font, ToSdlColor(style.rgb));
    TTF_Font* fat =
        style.outlinePixels > 0 ? Font(style.face, style.pixelSize, style.outlinePixels) : nullptr;
    if (surface && fat) {
        // The outline is the same text rendered fatter in the outline colour, with the
        // letters laid over its middle.
        TTF_SetFontWrappedAlign(fat, kAlign[style.align]);
        SDL_Surface* back = render(fat, ToSdlColor(style.outlineRgb));
        if (back) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            SDL_Rect at{style.outlinePixels, style.outlinePixels, surface->w, surface->h};
            SDL_BlitSurface(surface, nullptr, back, &at);
            SDL_FreeSurface(surface);
            surface = back;
        }
    }
    if (!surface)
        return e;  // e.g. only zero-width characters; not worth a log line per frame
    e.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    e.width = surface->w;
    e.height = surface->h;
    if (e.texture && _keepSurfaces && SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND) == 0 &&
        SDL_SetSurfaceRLE(surface, 1) == 0)
        e.surface = surface;  // coded on its first blit
    else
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
    int widest = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start) {
            _scratch.assign(text.substr(start, end - start));
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font, _scratch.c_str(), &w, &h) == 0)
                widest = std::max(widest, w);
        }
        start = end + 1;
    }
    return widest;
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
            if (it->second.surface)
                SDL_FreeSurface(it->second.surface);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void TextCache::Clear() {
    for (auto& [key, e] : _entries) {
        if (e.texture)
            SDL_DestroyTexture(e.texture);
        if (e.surface)
            SDL_FreeSurface(e.surface);
    }
    _entries.clear();
}

}  // namespace Engine::Sdl
