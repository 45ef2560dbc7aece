#include "engine/backends/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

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
    return StyleHash{}(k.style, std::hash<std::string_view>{}(k.text));
}

size_t TextCache::StyleHash::operator()(const TextStyle& s, size_t h) const {
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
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
    _stale.reserve(512);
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
        _pixels += static_cast<int64_t>(e.width) * e.height;
        it = _entries.emplace(Key{std::string(text), kv.style}, e).first;
    }
    it->second.lastUsedFrame = _frame;
    return it->second.texture ? &it->second : nullptr;
}

SDL_Surface* TextCache::RenderSurface(std::string_view text, const TextStyle& style) {
    TTF_Font* font = Font(style.face, style.pixelSize);
    if (!font)
        return nullptr;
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
    return surface;
}

TextCache::Entry TextCache::Render(std::string_view text, const TextStyle& style) {
    Entry e;
    SDL_Surface* surface = RenderSurface(text, style);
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

int TextCache::RunIndex(char c) {
    const size_t i = kRunCharacters.find(c);
    return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

const TextCache::RunLayout& TextCache::LayoutOf(FontFace face, int pixelSize) {
    const int key = (face == FontFace::Bold ? 1 : 0) * 1024 + ClampSize(pixelSize);
    auto [it, made] = _layouts.try_emplace(key);
    RunLayout& layout = it->second;
    if (!made)
        return layout;
    TTF_Font* font = Font(face, pixelSize);
    if (!font)
        return layout;
    constexpr size_t n = kRunCharacters.size();
    constexpr size_t kRepeat = 64;
    char text[kRepeat + 1] = {};
    auto width = [&](std::string_view line, int& w) {
        std::memcpy(text, line.data(), line.size());
        text[line.size()] = '\0';
        int h = 0;
        return TTF_SizeUTF8(font, text, &w, &h) == 0 && h == TTF_FontHeight(font);
    };
    int exact[n] = {};
    for (size_t i = 0; i < n; ++i) {
        int minx = 0, maxx = 0;
        if (TTF_GlyphMetrics32(font, static_cast<Uint32>(kRunCharacters[i]), &minx, &maxx, nullptr, nullptr,
                               nullptr) != 0)
            return layout;
        layout.left[i] = minx;
        layout.right[i] = maxx;
        // The advance in 64ths of a pixel, which the font only tells rounded up to a whole
        // pixel: 64 of the glyph in a row end that many whole pixels from the first pen.
        std::memset(text, kRunCharacters[i], kRepeat);
        int w = 0;
        if (!width({text, kRepeat}, w))
            return layout;
        exact[i] = w + std::min(0, minx);
    }
    // The font's own width of each character, every pair and two long lines must be what the
    // layout gives: pens at the sum of the advances, in the whole pixels below (desktop) or
    // at whole-pixel advances (the browser build's font library, without shaping). Any
    // kerning among these characters and the font draws its numbers whole, as before.
    auto matches = [&](std::string_view line) {
        int w = 0, predicted = 0;
        if (!width(line, w))
            return false;
        Placement(layout, line, nullptr, predicted);
        return w == predicted;
    };
    auto fits = [&] {
        for (size_t a = 0; a < n; ++a)
            if (!matches({&kRunCharacters[a], 1}))
                return false;
        for (size_t a = 0; a < n; ++a)
            for (size_t b = 0; b < n; ++b) {
                const char pair[2] = {kRunCharacters[a], kRunCharacters[b]};
                if (!matches({pair, 2}))
                    return false;
            }
        return matches("-+0123456789") && matches("9876543210+-") && matches("1111111111111111");
    };
    for (bool whole : {false, true}) {
        for (size_t i = 0; i < n; ++i)
            layout.advance[i] = whole ? (exact[i] + 32) & ~63 : exact[i];
        if (fits()) {
            layout.height = std::max(TTF_FontHeight(font), TTF_FontLineSkip(font));
            layout.usable = true;
            return layout;
        }
    }
    return layout;
}

// Where each glyph's own picture goes in the picture of the whole line, and the line's width,
// as the font lays a line out: each glyph at the whole pixel below its pen, the picture as
// wide as the ink and the last pen reach, shifted right by any ink left of the first pen.
void TextCache::Placement(const RunLayout& layout, std::string_view line, int* x, int& width) {
    int pen = 0, minx = 0, maxx = 0;  // pen in 64ths of a pixel
    for (char c : line) {
        const int i = RunIndex(c);
        minx = std::min(minx, (pen >> 6) + layout.left[i]);
        maxx = std::max(maxx, (pen >> 6) + layout.right[i]);
        pen += layout.advance[i];
    }
    maxx = std::max(maxx, pen >> 6);
    width = maxx - minx;
    if (!x)
        return;
    pen = 0;
    for (size_t k = 0; k < line.size(); ++k) {
        const int i = RunIndex(line[k]);
        // A glyph's own picture starts where its ink does when that is left of its pen.
        x[k] = (pen >> 6) - minx - std::max(0, -layout.left[i]);
        pen += layout.advance[i];
    }
}

bool TextCache::GetRun(std::string_view text, const TextStyle& style, GlyphRun& run) {
    run.count = 0;
    if (text.empty() || text.size() > static_cast<size_t>(kMaxRun) || style.outlinePixels > 0 ||
        style.wrapWidth > 0)
        return false;
    for (char c : text)
        if (RunIndex(c) < 0)
            return false;
    // One look-up for the whole run: the glyphs of a look are kept together.
    const TextStyle look = Normalised(style);
    auto [it, made] = _glyphSets.try_emplace(look);
    GlyphSet& set = it->second;
    if (made)
        set.layout = &LayoutOf(look.face, look.pixelSize);
    set.lastUsedFrame = _frame;
    const RunLayout& layout = *set.layout;
    if (!layout.usable)
        return false;
    for (size_t k = 0; k < text.size(); ++k) {
        const auto i = static_cast<size_t>(RunIndex(text[k]));
        if (!set.made[i]) {
            set.glyphs[i] = Render(text.substr(k, 1), look);
            set.made[i] = true;
        }
        const Entry& glyph = set.glyphs[i];
        if (!glyph.texture || glyph.height != layout.height)
            return false;
        run.glyphs[k] = &glyph;
    }
    Placement(layout, text, run.x, run.width);
    // Where two glyphs' ink meets, the font keeps the stronger cover of the two and drawing
    // one over the other would blend them: such a text (tiny sizes) is drawn whole.
    for (size_t k = 1; k < text.size(); ++k) {
        const int before = RunIndex(text[k - 1]), after = RunIndex(text[k]);
        const int inkEnd = run.x[k - 1] + std::max(0, -layout.left[before]) + layout.right[before];
        const int inkStart = run.x[k] + std::max(0, -layout.left[after]) + layout.left[after];
        if (inkEnd > inkStart)
            return false;
    }
    run.height = layout.height;
    run.count = static_cast<int>(text.size());
    return true;
}

const TextCache::Entry* TextCache::GetForDrawing(std::string_view text, const TextStyle& style,
                                                 GlyphRun& run) {
    run.count = 0;
    if (text.empty())
        return nullptr;
    const KeyView kv{text, Normalised(style)};
    auto it = _entries.find(kv);
    if (it != _entries.end()) {
        it->second.lastUsedFrame = _frame;
        return it->second.texture ? &it->second : nullptr;
    }
    if (style.outlinePixels > 0)
        if (const Entry* composed = GetComposed(text, style))
            return composed;
    // A number stays in glyphs when it settles too: a counter that moves now and then would
    // otherwise make a picture of every value it rests at.
    if (!GetRun(text, style, run))
        return Get(text, style);
    return nullptr;
}

namespace {
int ComposedIndex(char c) {
    const size_t i = TextCache::kComposedCharacters.find(c);
    return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

// A reused ARGB surface of at least w x h with its top-left w x h clear in colour `rgb`, as
// the font starts a picture: the colour everywhere, no cover.
bool ClearedLayer(SDL_Surface*& layer, int w, int h, uint32_t rgb) {
    if (!layer || layer->w < w || layer->h < h) {
        const int lw = std::max(w, layer ? layer->w : 0), lh = std::max(h, layer ? layer->h : 0);
        SDL_FreeSurface(layer);
        layer = SDL_CreateRGBSurfaceWithFormat(0, lw, lh, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!layer)
            return false;
    }
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(layer->pixels) + y * layer->pitch);
        std::fill(row, row + w, rgb & 0xFFFFFFu);
    }
    return true;
}

// Merges a glyph's picture into a layer at x as the font merges the glyphs of a line: their
// covers or-ed together (the colour is the same in both).
bool MergeGlyph(SDL_Surface& layer, const SDL_Surface& glyph, int x, int w, int h) {
    if (glyph.format->format != SDL_PIXELFORMAT_ARGB8888 || glyph.h != h || x < 0 || x + glyph.w > w)
        return false;
    for (int y = 0; y < h; ++y) {
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(layer.pixels) + y * layer.pitch) + x;
        const auto* src =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyph.pixels) + y * glyph.pitch);
        for (int i = 0; i < glyph.w; ++i)
            dst[i] |= src[i];
    }
    return true;
}
}  // namespace

bool TextCache::Compose(std::string_view text, const TextStyle& style, OutlinedSet& set, int& w, int& h) {
    TTF_Font* font = Font(style.face, style.pixelSize);
    TTF_Font* fat = Font(style.face, style.pixelSize, style.outlinePixels);
    if (!font || !fat)
        return false;
    const int o = style.outlinePixels;
    auto size = [this](TTF_Font* f, std::string_view line, int& lw, int& lh) {
        _scratch.assign(line);
        return TTF_SizeUTF8(f, _scratch.c_str(), &lw, &lh) == 0;
    };
    int fw = 0, fh = 0;
    if (!size(font, text, fw, fh) || !size(fat, text, w, h) || fw <= 0 || fh <= 0 || w != fw + 2 * o ||
        h != fh + 2 * o)
        return false;
    // One column and row more, clear: a picture scaled smoothly samples past its edge.
    if (!ClearedLayer(_composed, w + 1, h + 1, style.outlineRgb) ||
        !ClearedLayer(_letters, fw, fh, style.rgb))
        return false;
    for (size_t k = 0; k < text.size(); ++k) {
        const int i = ComposedIndex(text[k]);
        auto load = [&](SDL_Surface*& glyph, TTF_Font* with, uint32_t rgb) {
            if (!glyph) {
                const char one[2] = {text[k], '\0'};
                glyph = TTF_RenderUTF8_Blended_Wrapped(with, one, ToSdlColor(rgb), 0);
            }
            return glyph != nullptr;
        };
        if (!load(set.fill[i], font, style.rgb) || !load(set.fat[i], fat, style.outlineRgb))
            return false;
        // Each glyph starts where the line before it ends, as the font measures it (its
        // kerning included); the fatter font's measure counts the outline on both sides.
        int fillX = 0, fatX = 0, unused = 0;
        if (k > 0 &&
            (!size(font, text.substr(0, k), fillX, unused) || !size(fat, text.substr(0, k), fatX, unused)))
            return false;
        if (k > 0)
            fatX -= 2 * o;
        if (!MergeGlyph(*_letters, *set.fill[i], fillX, fw, fh) ||
            !MergeGlyph(*_composed, *set.fat[i], fatX, w, h))
            return false;
    }
    // The letters over the outline, as the whole picture is made.
    SDL_SetSurfaceBlendMode(_letters, SDL_BLENDMODE_BLEND);
    SDL_Rect from{0, 0, fw, fh}, at{o, o, fw, fh};
    SDL_SetClipRect(_composed, nullptr);
    return SDL_BlitSurface(_letters, &from, _composed, &at) == 0;
}

bool TextCache::CheckComposition(const TextStyle& style, OutlinedSet& set) {
    // Every character at the start, the middle and the end of a line, next to every other.
    static constexpr std::string_view kChecks[] = {"+0123456789$-", "-9876543210$+", "$1$1+11-7$", "8$+-0"};
    for (std::string_view check : kChecks) {
        SDL_Surface* whole = RenderSurface(check, style);
        int w = 0, h = 0;
        bool same = whole && Compose(check, style, set, w, h) && whole->w == w && whole->h == h &&
                    whole->format->format == SDL_PIXELFORMAT_ARGB8888;
        for (int y = 0; same && y < h; ++y)
            same = std::memcmp(static_cast<Uint8*>(whole->pixels) + y * whole->pitch,
                               static_cast<Uint8*>(_composed->pixels) + y * _composed->pitch,
                               static_cast<size_t>(w) * 4) == 0;
        SDL_FreeSurface(whole);
        if (!same)
            return false;
    }
    return true;
}

const TextCache::Entry* TextCache::GetComposed(std::string_view text, const TextStyle& style) {
    if (text.empty() || text.size() > static_cast<size_t>(kMaxRun) || style.outlinePixels <= 0 ||
        style.wrapWidth > 0)
        return nullptr;
    for (char c : text)
        if (ComposedIndex(c) < 0)
            return nullptr;
    const TextStyle look = Normalised(style);
    for (ComposedSlot& slot : _slots)
        if (slot.entry.texture && slot.key.style == look && slot.key.text == text) {
            slot.entry.lastUsedFrame = _frame;
            return &slot.entry;
        }
    OutlinedSet& set = _outlinedSets[look];
    set.lastUsedFrame = _frame;
    if (!set.checked) {
        set.checked = true;
        set.usable = CheckComposition(look, set);
    }
    if (!set.usable)
        return nullptr;
    int w = 0, h = 0;
    if (!Compose(text, look, set, w, h))
        return nullptr;
    // The picture drawn longest ago that the text fits in takes it; a new one while none is
    // free in this frame (so many labels on the screen at once), and only when there is no
    // room for another, the one drawn longest ago grows: a few long prices then do not keep
    // growing the pictures the short amounts leave.
    if (_slots.capacity() < kComposedSlots)
        _slots.reserve(kComposedSlots);  // entries handed out stay where they are
    ComposedSlot* slot = nullptr;
    for (ComposedSlot& s : _slots)
        if (s.textureWidth >= w + 1 && s.textureHeight >= h + 1 && s.entry.lastUsedFrame < _frame &&
            (!slot || s.entry.lastUsedFrame < slot->entry.lastUsedFrame))
            slot = &s;
    if (!slot && _slots.size() < kComposedSlots)
        slot = &_slots.emplace_back();
    if (!slot)
        for (ComposedSlot& s : _slots)
            if (!slot || s.entry.lastUsedFrame < slot->entry.lastUsedFrame)
                slot = &s;
    if (slot->textureWidth < w + 1 || slot->textureHeight < h + 1) {
        if (slot->entry.texture)
            SDL_DestroyTexture(slot->entry.texture);
        // Room for an amount a couple of digits longer, so the picture seldom has to grow.
        slot->textureWidth = std::max(slot->textureWidth, (w + 1 + h + 63) / 64 * 64);
        slot->textureHeight = std::max(slot->textureHeight, h + 1);
        slot->entry.texture =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              slot->textureWidth, slot->textureHeight);
        if (!slot->entry.texture) {
            slot->textureWidth = slot->textureHeight = 0;
            return nullptr;
        }
        ++_texturesCreated;
        SDL_SetTextureBlendMode(slot->entry.texture, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect area{0, 0, w + 1, h + 1};
    if (SDL_UpdateTexture(slot->entry.texture, &area, _composed->pixels, _composed->pitch) != 0)
        return nullptr;
    // On a software screen the picture is blitted run-length coded, as a whole one is: the
    // same pixels on the screen, its clear parts skipped. Coded once per text it shows.
    SDL_FreeSurface(slot->entry.surface);
    slot->entry.surface = nullptr;
    if (_keepSurfaces) {
        SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect whole{0, 0, w, h};
        SDL_SetSurfaceBlendMode(_composed, SDL_BLENDMODE_NONE);
        if (copy && SDL_BlitSurface(_composed, &whole, copy, nullptr) == 0 &&
            SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_BLEND) == 0 && SDL_SetSurfaceRLE(copy, 1) == 0)
            slot->entry.surface = copy;
        else
            SDL_FreeSurface(copy);
    }
    slot->key.text.assign(text);
    slot->key.style = look;
    slot->entry.width = w;
    slot->entry.height = h;
    slot->entry.lastUsedFrame = _frame;
    return &slot->entry;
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
    for (auto it = _glyphSets.begin(); it != _glyphSets.end();) {
        if (_frame - it->second.lastUsedFrame > kForgetAfterFrames) {
            Release(it->second);
            it = _glyphSets.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _outlinedSets.begin(); it != _outlinedSets.end();) {
        if (_frame - it->second.lastUsedFrame > kForgetAfterFrames) {
            Release(it->second);
            it = _outlinedSets.erase(it);
        } else {
            ++it;
        }
    }
    _stale.clear();
    if (_pixels <= kKeptPixels)
        return;
    for (auto& [key, e] : _entries)
        if (_frame - e.lastUsedFrame > kEvictAfterFrames)
            _stale.emplace_back(e.lastUsedFrame, &key);
    if (_stale.empty())
        return;
    std::sort(_stale.begin(), _stale.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [frame, key] : _stale) {
        if (_pixels <= kKeptPixels)
            break;
        Release(_entries.find(*key));
    }
}

TextCache::EntryMap::iterator TextCache::Release(EntryMap::iterator it) {
    Entry& e = it->second;
    if (e.texture)
        SDL_DestroyTexture(e.texture);
    if (e.surface)
        SDL_FreeSurface(e.surface);
    _pixels -= static_cast<int64_t>(e.width) * e.height;
    return _entries.erase(it);
}

void TextCache::Release(GlyphSet& set) {
    for (Entry& e : set.glyphs) {
        if (e.texture)
            SDL_DestroyTexture(e.texture);
        if (e.surface)
            SDL_FreeSurface(e.surface);
        e = Entry{};
    }
}

void TextCache::Release(OutlinedSet& set) {
    for (size_t i = 0; i < kComposedCharacters.size(); ++i) {
        SDL_FreeSurface(set.fill[i]);
        SDL_FreeSurface(set.fat[i]);
        set.fill[i] = set.fat[i] = nullptr;
    }
}

void TextCache::Clear() {
    for (auto& [style, set] : _outlinedSets)
        Release(set);
    _outlinedSets.clear();
    for (ComposedSlot& slot : _slots) {
        if (slot.entry.texture)
            SDL_DestroyTexture(slot.entry.texture);
        SDL_FreeSurface(slot.entry.surface);
    }
    _slots.clear();
    SDL_FreeSurface(_composed);
    SDL_FreeSurface(_letters);
    _composed = _letters = nullptr;
    for (auto& [style, set] : _glyphSets)
        Release(set);
    _glyphSets.clear();
    for (auto& [key, e] : _entries) {
        if (e.texture)
            SDL_DestroyTexture(e.texture);
        if (e.surface)
            SDL_FreeSurface(e.surface);
    }
    _entries.clear();
    _pixels = 0;
}

}  // namespace Engine::Sdl
