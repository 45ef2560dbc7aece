/*
 * Caches ready-made copies of surface parts, keyed by source, part, size, tint and turn. Get,
 * GetTurned and GetPixels look up an entry, wait until the draw has come in steadily, ask Fits for
 * room, and then build the pixels with Make (and Turn). An empty answer tells the caller to draw
 * directly. Streaks, sweeps and eviction are all measured in `_frame`, so EndFrame has to run once
 * per frame. Sources are known by address alone, so Forget or Clear must be called before one is
 * freed.
 */
#include "engine/backends/sdl/ScaledTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Engine::Sdl {

// Each step shifts the running hash, so the order of the fields counts: two keys with x and y
// swapped normally hash apart. A field added to Key should be mixed in here too.
size_t ScaledTextures::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>{}(k.surface);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h})
        mix(static_cast<size_t>(v));
    mix(k.rgba);
    mix(static_cast<size_t>(k.turn));
    return h;
}

// Destroys textures, so it must run while the renderer still exists: SDL destroys a renderer's
// textures along with it.
ScaledTextures::~ScaledTextures() {
    Clear();
}

namespace {
// Packs a tint into one word for the key, red highest: {255, 0, 0, 128} becomes 0xFF000080. The
// casts come before the shifts because a red of 128 or more shifted by 24 would not fit a signed
// int.
uint32_t Rgba(SDL_Color c) {
    return (static_cast<uint32_t>(c.r) << 24) | (static_cast<uint32_t>(c.g) << 16) |
           (static_cast<uint32_t>(c.b) << 8) | c.a;
}
}  // namespace

bool ScaledTextures::Steady(Entry& e) {
    // Several draws in one frame count once, and a missed frame starts the streak over. Drawn in
    // frames 10, 11 and 12, an entry reaches 3 and is steady in frame 12; drawn in 10, 11 and 13,
    // it is back at 1.
    if (e.lastFrame != _frame) {
        e.streak = e.lastFrame == _frame - 1 ? e.streak + 1 : 1;
        e.lastFrame = _frame;
    }
    return e.streak >= kStableFrames;
}

namespace {
// What a coded copy holds once coded: its pixels that are not clear, a word each, and a few
// words of run lengths a row.
size_t CodedBytes(const SDL_Surface* s) {
    // Reads alpha from the top byte of each word, so the surface must be ARGB8888; Adopt checks
    // that first. A 64 x 64 sprite with 3000 pixels that are not clear counts 3000 * 4 + 64 * 16 =
    // 13024 bytes, against 16384 for its full box.
    size_t kept = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            kept += (row[x] >> 24) != 0;
    }
    return kept * 4u + static_cast<size_t>(s->h) * 16u;
}
}  // namespace

// Owns `made` from here on: it is kept, turned into a texture and freed, or freed on failure. Null
// is accepted and answers false, so callers can pass the result of Make or Turn straight in. Bytes
// are counted only after success, so a failed copy never weighs on the budget.
bool ScaledTextures::Adopt(Entry& e, SDL_Surface* made, Form form) {
    if (!made)
        return false;
    // Measured before the texture branch below frees the surface.
    const size_t bytes = form == Form::Coded && made->format->format == SDL_PIXELFORMAT_ARGB8888
                             ? CodedBytes(made)
                             : static_cast<size_t>(made->w) * static_cast<size_t>(made->h) * 4u;
    e.width = made->w;
    e.height = made->h;
    if (form == Form::Coded) {
        if (SDL_SetSurfaceBlendMode(made, SDL_BLENDMODE_BLEND) != 0 || SDL_SetSurfaceRLE(made, 1) != 0) {
            SDL_FreeSurface(made);
            return false;
        }
        e.surface = made;  // coded on its first blit, for the screen's format
    } else {
        e.texture = SDL_CreateTextureFromSurface(_renderer, made);
        SDL_FreeSurface(made);
        if (!e.texture)
            return false;
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    // Added rather than assigned, because one entry can hold both the texture and the coded form
    // when the same draw is asked for in each.
    e.bytes += bytes;
    _bytes += bytes;
    ++_texturesCreated;
    return true;
}

// Leaves the entry empty but still in the map; the callers erase it. The pointers are nulled and
// the bytes zeroed, so a second call does nothing.
void ScaledTextures::Release(Entry& e) {
    if (e.texture)
        SDL_DestroyTexture(e.texture);
    if (e.surface)
        SDL_FreeSurface(e.surface);
    e.texture = nullptr;
    e.surface = nullptr;
    // The minimum keeps the unsigned total from wrapping round below zero.
    _bytes -= std::min(_bytes, e.bytes);
    e.bytes = 0;
}

size_t ScaledTextures::budget() const {
    int w = 0, h = 0;
    // Without a usable output size a 1080 x 1920 screen is assumed: 1080 * 1920 * 4 bytes * 4
    // screens = 33177600 bytes.
    if (!_renderer || SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        w = 1080, h = 1920;
    return static_cast<size_t>(w) * static_cast<size_t>(h) * 4u * kBudgetScreens;
}

bool ScaledTextures::Fits(int w, int h) {
    // Asks for the full box at four bytes a pixel even for a coded copy, whose kept pixels are not
    // known until it is made.
    const size_t need = static_cast<size_t>(w) * static_cast<size_t>(h) * 4u;
    const size_t limit = budget();
    // A copy bigger than a screen (a picture zoomed far past the screen's edges) would push
    // out every other copy for pixels mostly never shown.
    if (need > limit / kBudgetScreens)
        return false;
    if (_bytes + need <= limit)
        return true;
    // A sweep walks the whole map, so after one has run a full cache refuses further copies for
    // the rest of the frame.
    if (_sweptFrame == _frame)
        return false;
    _sweptFrame = _frame;
    for (auto it = _entries.begin(); it != _entries.end();) {
        // Copies drawn in this frame or the one before stay. Entries without pixels are passed
        // over, since erasing them would free nothing and would lose their streaks.
        if (it->second.bytes > 0 && it->second.lastFrame < _frame - 1) {
            Release(it->second);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
    return _bytes + need <= limit;
}

bool ScaledTextures::MayMake(Entry& e) {
    // Runs before the check for failure so that `lastFrame` stays fresh: a failed entry still
    // being drawn is then not dropped by EndFrame, and its copy is not tried again. Once it has
    // gone unseen long enough to be erased, the next draw starts afresh.
    const bool steady = Steady(e);
    if (e.failed)
        return false;
    if (!steady) {
        ++_pending;
        return false;
    }
    return true;
}

ScaledTextures::Copy ScaledTextures::Get(SDL_Surface* source, const SDL_Rect& src, int width, int height,
                                         SDL_Color tint, Form form) {
    if (!source || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return {};
    Key key{source, src.x, src.y, src.w, src.h, width, height, Rgba(tint)};
    Entry& e = _entries[key];
    // A hit skips the streak count but must still refresh `lastFrame`, or the sweep in Fits could
    // release a copy that is in use.
    if (e.Has(form)) {
        e.lastFrame = _frame;
        return e.copy();
    }
    // The order matters: MayMake marks the entry as drawn in this frame, so the sweep inside Fits
    // cannot erase the entry that `e` refers to.
    if (!MayMake(e) || !Fits(width, height))
        return {};
    if (!Adopt(e, Make(source, src, width, height, tint), form)) {
        e.failed = true;  // drawn directly from now on; trying again every frame would stall
        return {};
    }
    return e.copy();
}

SDL_Surface* ScaledTextures::GetPixels(SDL_Surface* source, const SDL_Rect& src, int width, int height,
                                       SDL_Color tint) {
    if (!source || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    // A key of its own keeps these pixels apart from the coded surface of Get: SDL may replace a
    // coded surface's pixels with its run-length data, which cannot be read pixel by pixel.
    Key key{source, src.x, src.y, src.w, src.h, width, height, Rgba(tint), kPlain};
    Entry& e = _entries[key];
    if (e.surface) {
        e.lastFrame = _frame;
        return e.surface;
    }
    if (!MayMake(e) || !Fits(width, height))
        return nullptr;
    // The cache keeps ownership. The pointer handed out is good only until the entry is released,
    // by a sweep, EndFrame, Forget or Clear.
    e.surface = Make(source, src, width, height, tint);
    if (!e.surface) {
        e.failed = true;
        return nullptr;
    }
    e.width = e.surface->w;
    e.height = e.surface->h;
    e.bytes = static_cast<size_t>(e.width) * static_cast<size_t>(e.height) * 4u;
    _bytes += e.bytes;
    return e.surface;
}

int ScaledTextures::TurnOf(double degrees) {
    if (!std::isfinite(degrees))
        return 0;
    // The angle is first brought within one turn, so a huge one cannot overflow the int. 90
    // degrees gives step 32; -90 gives -32, which the next line wraps to 96; 359 rounds up to 128,
    // which wraps to 0.
    const double steps = std::round(std::fmod(degrees, 360.0) / 360.0 * kTurnSteps);
    return static_cast<int>(std::fmod(steps + kTurnSteps, static_cast<double>(kTurnSteps)));
}

ScaledTextures::Copy ScaledTextures::GetTurned(SDL_Surface* source, const SDL_Rect& src, int width,
                                               int height, SDL_Color tint, int turn, Form form) {
    if (!source || width <= 0 || height <= 0 || width > kMaxTurnedSide || height > kMaxTurnedSide ||
        turn <= 0 || turn >= kTurnSteps)
        return {};
    Key key{source, src.x, src.y, src.w, src.h, width, height, Rgba(tint), turn};
    auto it = _entries.find(key);
    if (it != _entries.end() && it->second.Has(form)) {
        it->second.lastFrame = _frame;
        return it->second.copy();
    }
    // One entry with turn -1 counts the draws for all angles together. A turning sprite changes
    // step too often for any single angle to build a streak. Adding this entry may rehash the map,
    // so `it` must not be used from here on.
    Key steadyKey = key;
    steadyKey.turn = -1;
    // The turned box is at most the diagonal square.
    if (!Steady(_entries[steadyKey]) || _turnedThisFrame >= kTurnedPerFrame ||
        !Fits(width + height, width + height))
        return {};
    // Looked up only after Fits, whose sweep may have erased an older entry under this key.
    Entry& e = _entries[key];
    e.lastFrame = _frame;
    if (e.failed)
        return {};
    // Counts attempts, not successes, since a failed copy can cost as much time as a good one.
    ++_turnedThisFrame;
    SDL_Surface* turned = nullptr;
    if (SDL_Surface* upright = Make(source, src, width, height, tint)) {
        turned = Turn(upright, turn);
        SDL_FreeSurface(upright);
    }
    if (!Adopt(e, turned, form)) {
        e.failed = true;
        return {};
    }
    return e.copy();
}

SDL_Surface* ScaledTextures::Turn(SDL_Surface* upright, int turn) {
    if (!upright || upright->format->format != SDL_PIXELFORMAT_ARGB8888 || upright->w <= 0 || upright->h <= 0)
        return nullptr;
    // Step 32 of 128 is a quarter turn.
    const double angle = 2.0 * 3.14159265358979323846 * static_cast<double>(turn) / kTurnSteps;
    const float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
    const float w = static_cast<float>(upright->w), h = static_cast<float>(upright->h);
    // The box keeps the picture's centre on a pixel boundary or centre as the upright one
    // does, so the turned copy sits where the upright one would.
    auto side = [](float extent, int parity) {
        // The small subtraction stops rounding noise from adding a pixel, and the 2 leaves room
        // for a soft edge on both sides. A 41 x 20 picture at a quarter turn spans 20 x 41: the
        // width becomes 22, then 23 to stay odd like 41, and the height 43, then 44 to stay even
        // like 20.
        int n = static_cast<int>(std::ceil(extent - 1e-3f)) + 2;
        return n % 2 == parity ? n : n + 1;
    };
    const int boxW = side(std::fabs(w * c) + std::fabs(h * s), upright->w % 2);
    const int boxH = side(std::fabs(w * s) + std::fabs(h * c), upright->h % 2);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, boxW, boxH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out)
        return nullptr;
    const auto* in = static_cast<const Uint8*>(upright->pixels);
    const int iw = upright->w, ih = upright->h, pitch = upright->pitch;
    auto texel = [&](int x, int y) -> Uint32 {
        if (x < 0 || y < 0 || x >= iw || y >= ih)
            return 0;  // outside the picture is clear
        return reinterpret_cast<const Uint32*>(in + y * pitch)[x];
    };
    for (int y = 0; y < boxH; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(boxH) * 0.5f;
        for (int x = 0; x < boxW; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(boxW) * 0.5f;
            // Back from the screen to the upright picture, in texel centres.
            const float u = c * dx + s * dy + w * 0.5f - 0.5f;
            const float v = -s * dx + c * dy + h * 0.5f - 0.5f;
            const float fu = std::floor(u), fv = std::floor(v);
            // One texel beyond each edge is let through, so that the rim blends into clear.
            // Anything further out cannot touch the picture and is skipped.
            if (fu < -1.0f || fv < -1.0f || fu > w || fv > h) {
                row[x] = 0;
                continue;
            }
            const int x0 = static_cast<int>(fu), y0 = static_cast<int>(fv);
            const float tx = u - fu, ty = v - fv;
            const Uint32 p[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1), texel(x0 + 1, y0 + 1)};
            // The four weights add up to 1: at u = 3.25 column 3 gets 0.75 and column 4 gets 0.25.
            const float wt[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            // Colour weighted by alpha, so the clear edge does not darken the rim.
            float a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                const float pa = static_cast<float>(p[k] >> 24) * wt[k];
                a += pa;
                r += pa * static_cast<float>((p[k] >> 16) & 0xFF);
                g += pa * static_cast<float>((p[k] >> 8) & 0xFF);
                b += pa * static_cast<float>(p[k] & 0xFF);
            }
            // Such an alpha would round to zero anyway, and leaving here also keeps `channel` from
            // dividing by zero.
            if (a < 0.5f) {
                row[x] = 0;
                continue;
            }
            // Dividing by the summed alpha undoes the weighting. Half opaque red and half clear
            // gives a = 127.5 and a red sum of 127.5 * 255, so the pixel is full red at alpha 128.
            auto channel = [a](float sum) {
                return static_cast<Uint32>(std::clamp(sum / a + 0.5f, 0.0f, 255.0f));
            };
            row[x] = (static_cast<Uint32>(std::clamp(a + 0.5f, 0.0f, 255.0f)) << 24) | (channel(r) << 16) |
                     (channel(g) << 8) | channel(b);
        }
    }
    return out;
}

SDL_Surface* ScaledTextures::Make(SDL_Surface* source, const SDL_Rect& src, int width, int height,
                                  SDL_Color tint) {
    if (!source || source->format->format != SDL_PIXELFORMAT_ARGB8888)
        return nullptr;
    // A part reaching past the source is clipped, and what remains is stretched over the whole
    // requested size. A part entirely outside gives null.
    SDL_Rect from = src;
    SDL_Rect bounds{0, 0, source->w, source->h};
    if (!SDL_IntersectRect(&from, &bounds, &from))
        return nullptr;

    // Bilinear scaling reads only the four nearest pixels, so a big reduction would skip
    // detail and shimmer; halving step by step keeps edges smooth.
    SDL_Surface* current = source;
    SDL_Rect currentRect = from;
    // For 400 x 100 down to 50 x 50 the steps are 200 x 50, then 100 x 50, and the last stretch
    // below does the rest. Neither side is ever halved below its target.
    while (currentRect.w > width * 2 || currentRect.h > height * 2) {
        int w = std::max(width, currentRect.w / 2), h = std::max(height, currentRect.h / 2);
        SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!half || SDL_SoftStretchLinear(current, &currentRect, half, nullptr) != 0) {
            if (half)
                SDL_FreeSurface(half);
            // Only the halves made here are freed; `source` belongs to the caller.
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
    // An opaque white tint changes nothing, so the pass over the pixels is skipped. Otherwise each
    // channel is multiplied and rounded down: 200 with a tint of 128 gives 200 * 128 / 255 = 100.
    // Alpha is scaled separately from the colour, as straight alpha blending expects.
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
    _turnedThisFrame = 0;
    // The map is walked only every 30th frame, so an entry without pixels goes 121 to 150 frames
    // after its last draw.
    if (_frame % 30 != 0)
        return;
    // What holds no pixels (a streak being counted, a copy that failed) goes once unseen.
    _unseen.clear();
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (_frame - it->second.lastFrame <= kEvictAfterFrames) {
            ++it;
        } else if (it->second.bytes > 0) {
            // Only noted here: whether copies with pixels have to go depends on the total, checked
            // after the walk.
            _unseen.emplace_back(it->second.lastFrame, it->first);
            ++it;
        } else {
            it = _entries.erase(it);
        }
    }
    // With the assumed 1080 x 1920 screen this is 33177600 / 4 * 3 = 24883200 bytes.
    const size_t keep = budget() / 4u * kKeepQuarters;
    if (_bytes <= keep)
        return;
    std::sort(_unseen.begin(), _unseen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [lastFrame, key] : _unseen) {
        if (_bytes <= keep)
            break;
        // The key is sure to be found: it was noted in this same call, and each key occurs once.
        auto unseen = _entries.find(key);
        Release(unseen->second);
        _entries.erase(unseen);
    }
}

// Streaks go with the copies, so every draw has to become steady again before it gets a new one.
void ScaledTextures::Clear() {
    for (auto& [key, e] : _entries)
        Release(e);
    _entries.clear();
}

// A later surface could be given the same address and would then find the old copies. Only the
// pointer is compared; the source's pixels are not read.
void ScaledTextures::Forget(const SDL_Surface* source) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->first.surface == source) {
            Release(it->second);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine::Sdl
