#include "engine/backends/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/LineGeometry.h"
#include "engine/Render/RenderList.h"
#include "engine/Render/Sprite.h"
#include "engine/UI/UISystem.h"
#include "engine/backends/sdl/SpriteTextures.h"
#include "engine/backends/sdl/TextCache.h"

namespace Engine::Sdl {

namespace {
SDL_Color ToSdl(const Color& c) {
    return {c.r8(), c.g8(), c.b8(), c.a8()};
}

static_assert(sizeof(LineGeometry::Vertex) == sizeof(SDL_Vertex) &&
                  offsetof(LineGeometry::Vertex, color) == offsetof(SDL_Vertex, color) &&
                  offsetof(LineGeometry::Vertex, uv) == offsetof(SDL_Vertex, tex_coord),
              "a line's vertices are copied into the batch as they are");

bool Near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}

// Whether four screen corners (bottom-left, top-left, top-right, bottom-right) make an
// upright, unmirrored rectangle, which SDL can blit without triangles.
bool Upright(const Vector2 c[4]) {
    return Near(c[0].x, c[1].x) && Near(c[2].x, c[3].x) && Near(c[1].y, c[2].y) && Near(c[0].y, c[3].y) &&
           c[2].x > c[1].x && c[0].y > c[1].y;
}

// Where a ray from the centre of the unit square at `degrees` (y up) leaves it.
Vector2 SquareBoundary(float degrees) {
    float rad = degrees * 3.14159265358979f / 180.0f;
    float dx = std::cos(rad), dy = std::sin(rad);
    float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * t, 0.5f + dy * t};
}

// Geometry far outside the screen (a runaway transform) is not drawn: SDL's software
// rasteriser converts coordinates to integers, and huge values would overflow there.
bool Drawable(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1e6f && std::fabs(p.y) < 1e6f;
}
}  // namespace

SdlRenderer::SdlRenderer(Runtime& runtime, SDL_Renderer* renderer, TextCache& text)
    : _runtime(runtime),
      _sdl(renderer),
      _text(text),
      _sprites(std::make_unique<SpriteTextures>(renderer)),
      _scaled(renderer) {
    WatchSpriteReplacements();
    _vertices.reserve(4096);
    _indices.reserve(8192);
}

void SdlRenderer::WatchSpriteReplacements() {
    // A sprite's texture loaded again at a larger scale: draws queued with the old one go out
    // first, and copies made from its pixels go with them.
    _sprites->OnReplace([this](const SpriteTextures::Texture& old) {
        Flush();
        _batchTexture = nullptr;
        _scaled.Forget(old.surface);
    });
}

SdlRenderer::~SdlRenderer() {
    if (_layer)
        SDL_DestroyTexture(_layer);
    if (_layerPixels)
        SDL_FreeSurface(_layerPixels);
    if (_dot)
        SDL_DestroyTexture(_dot);
    if (_white)
        SDL_DestroyTexture(_white);
}

void SdlRenderer::ResetTextures() {
    _batchTexture = nullptr;
    _vertices.clear();
    _indices.clear();
    _scaled.Clear();  // made from the sprites' pixels, which go next
    _sprites = std::make_unique<SpriteTextures>(_sdl);
    WatchSpriteReplacements();
    if (_dot)
        SDL_DestroyTexture(_dot);
    _dot = nullptr;
    if (_white)
        SDL_DestroyTexture(_white);
    _white = nullptr;
    _whiteFailed = false;
    // A lost render target lost its picture too.
    if (_layer)
        SDL_DestroyTexture(_layer);
    _layer = nullptr;
    _layerValid = false;
    _layerPixelsValid = false;
}

uint64_t SdlRenderer::texturesCreated() const {
    return _sprites->texturesCreated() + _scaled.texturesCreated() + _text.texturesCreated() + _dotsCreated +
           _layersCreated;
}

void SdlRenderer::Draw(int pixelWidth, int pixelHeight) {
    _pixelWidth = pixelWidth;
    _pixelHeight = pixelHeight;
    _triangles = 0;
    _text.KeepSurfaces(_screen != nullptr);
    _ui.Build(_runtime.Get<UISystem>());
    _uiDrawn = 0;
    RenderList& list = _runtime.Get<RenderList>();
    Camera* camera = list.mainCamera();
    // Without a camera the world is not seen; a dark slate says "nothing here" better than black.
    Color bg = camera ? camera->backgroundColor : Color::FromBytes(0x2D, 0x34, 0x36);
    // With a camera, the ground's picture usually covers the screen and the clear is left to
    // the world, which knows whether it is needed.
    if (camera)
        DrawWorld(*camera);
    else
        Clear(bg);
    DrawUI();
    Flush();
    _scaled.EndFrame();
    _trianglesLastFrame = _triangles;
}

// ---- world

void SdlRenderer::Clear(const Color& bg) {
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_sdl, bg.r8(), bg.g8(), bg.b8(), 255);
    SDL_RenderClear(_sdl);
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawWorld(Camera& camera) {
    RenderList& list = _runtime.Get<RenderList>();
    _world.Build(list, camera, _pixelWidth, _pixelHeight);
    // The ground's picture is opaque and fills the screen: copied over it, it is the clear.
    if (!DrawStaticLayer(camera)) {
        Clear(camera.backgroundColor);
        // No picture of its own here: the ground is drawn with the rest.
        if (_world.staticLayerSize() > 0) {
            _world.BuildStaticLayer(list);
            for (const WorldDrawList::Item& item : _world.staticItems()) {
                DrawWorldUIBelow(item.sortingOrder);
                Paint(item);
            }
        }
    }
    for (const WorldDrawList::Item& item : _world.items()) {
        DrawWorldUIBelow(item.sortingOrder);
        Paint(item);
    }
}

void SdlRenderer::Paint(const WorldDrawList::Item& item) {
    switch (item.kind) {
        case WorldDrawList::Kind::Sprite:
            PaintSprite(_world.sprites()[item.index]);
            break;
        case WorldDrawList::Kind::Strip: {
            const WorldDrawList::StripDraw& strip = _world.strips()[item.index];
            Strip(_world.points().data() + strip.first, _world.halfWidths().data() + strip.first,
                  _world.colors().data() + strip.first, strip.count, strip.closed);
            break;
        }
        case WorldDrawList::Kind::Particles:
            PaintParticles(_world.particleSets()[item.index]);
            break;
    }
}

bool SdlRenderer::DrawStaticLayer(Camera& camera) {
    if (_layerBroken || _world.staticLayerSize() == 0)
        return false;
    const WorldDrawList::LayerKey& key = _world.staticLayerKey();
    if (!_layer || _layerWidth != _pixelWidth || _layerHeight != _pixelHeight) {
        if (_layer)
            SDL_DestroyTexture(_layer);
        _layer = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _pixelWidth,
                                   _pixelHeight);
        _layerValid = false;
        if (!_layer) {
            _layerBroken = true;  // no render targets here: everything is drawn every frame
            return false;
        }
        ++_layersCreated;
        _layerWidth = _pixelWidth;
        _layerHeight = _pixelHeight;
        SDL_SetTextureBlendMode(_layer, SDL_BLENDMODE_NONE);
    }
    if (!_layerValid || !key.Same(_layerKey)) {
        Flush();
        if (SDL_SetRenderTarget(_sdl, _layer) != 0) {
            _layerBroken = true;
            return false;
        }
        const Color& bg = camera.backgroundColor;
        SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_sdl, bg.r8(), bg.g8(), bg.b8(), 255);
        SDL_RenderClear(_sdl);
        SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
        const uint64_t pending = _scaled.pending();
        // Drawn once in a long while, the ground keeps the exact triangles of every line.
        _exactLines = true;
        _drawingLayer = true;
        _world.BuildStaticLayer(_runtime.Get<RenderList>());
        for (const WorldDrawList::Item& item : _world.staticItems())
            Paint(item);
        _drawingLayer = false;
        _exactLines = false;
        Flush();
        SDL_SetRenderTarget(_sdl, nullptr);
        SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
        _layerKey = key;
        _layerPixelsValid = false;
        // A sprite whose scaled copy is not made yet was drawn the quick way; the picture is
        // drawn again until the copies are there, so it ends up as a frame drawn directly.
        _layerValid = _scaled.pending() == pending;
        ++_layerDraws;
    }
    if (!CopyLayerToScreen())
        SDL_RenderCopy(_sdl, _layer, nullptr, nullptr);
    return true;
}

bool SdlRenderer::CopyLayerToScreen() {
    if (!_screen || _screen->format->format != SDL_PIXELFORMAT_ARGB8888 || _screen->w != _layerWidth ||
        _screen->h != _layerHeight)
        return false;
    if (!_layerPixelsValid) {
        if (!_layerPixels || _layerPixels->w != _layerWidth || _layerPixels->h != _layerHeight) {
            if (_layerPixels)
                SDL_FreeSurface(_layerPixels);
            _layerPixels =
                SDL_CreateRGBSurfaceWithFormat(0, _layerWidth, _layerHeight, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!_layerPixels)
                return false;
        }
        Flush();
        if (SDL_SetRenderTarget(_sdl, _layer) != 0)
            return false;
        const bool read = SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, _layerPixels->pixels,
                                               _layerPixels->pitch) == 0;
        SDL_SetRenderTarget(_sdl, nullptr);
        if (!read)
            return false;
        _layerPixelsValid = true;
    }
    // Nothing is drawn under the ground, but whatever the renderer still holds goes first.
    SDL_RenderFlush(_sdl);
    if (SDL_MUSTLOCK(_screen) && SDL_LockSurface(_screen) != 0)
        return false;
    const auto* from = static_cast<const Uint8*>(_layerPixels->pixels);
    auto* to = static_cast<Uint8*>(_screen->pixels);
    const size_t row = static_cast<size_t>(_layerWidth) * 4;
    if (_layerPixels->pitch == _screen->pitch) {
        std::memcpy(to, from, static_cast<size_t>(_screen->pitch) * static_cast<size_t>(_layerHeight));
    } else {
        for (int y = 0; y < _layerHeight; ++y)
            std::memcpy(to + static_cast<ptrdiff_t>(y) * _screen->pitch,
                        from + static_cast<ptrdiff_t>(y) * _layerPixels->pitch, row);
    }
    if (SDL_MUSTLOCK(_screen))
        SDL_UnlockSurface(_screen);
    return true;
}

void SdlRenderer::ToWorld(const Transform& t, const Vector3 local[4], Vector3 world[4]) {
    WorldDrawList::ToWorld(t, local, world);
}

void SdlRenderer::PaintSprite(const WorldDrawList::SpriteDraw& d) {
    SDL_FRect uv;
    const SpriteTextures::Texture* texture = TextureOf(*d.sprite, uv, d.corners);
    if (!texture)
        return;
    Quad(texture, d.corners, uv, ToSdl(d.color), d.flipX, d.flipY);
}

void SdlRenderer::PaintParticles(const WorldDrawList::ParticleSet& set) {
    SDL_FRect uv{0, 0, 1, 1};
    SDL_Texture* texture = nullptr;
    if (set.sprite) {
        const SpriteTextures::Texture* t = TextureOf(*set.sprite, uv);
        texture = t ? t->texture : nullptr;
    } else {
        texture = DotTexture();
    }
    if (!texture)
        return;
    int texW = 0, texH = 0;
    // Upright copies with the particle's tint: the software renderer blits those several
    // times faster than it textures the same square as two triangles.
    const bool copies =
        SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH) == 0 && texW > 0 && texH > 0;
    if (copies)
        Flush();
    else
        UseTexture(texture);
    for (uint32_t i = set.first; i < set.first + set.count; ++i) {
        const WorldDrawList::Particle& particle = _world.particles()[i];
        const Vector2 c = particle.centre;
        const float h = particle.half;
        SDL_Color col = ToSdl(particle.color);
        if (copies) {
            SDL_Rect src{static_cast<int>(std::lround(uv.x * static_cast<float>(texW))),
                         static_cast<int>(std::lround(uv.y * static_cast<float>(texH))),
                         static_cast<int>(std::lround(uv.w * static_cast<float>(texW))),
                         static_cast<int>(std::lround(uv.h * static_cast<float>(texH)))};
            SDL_FRect dst{c.x - h, c.y - h, 2.0f * h, 2.0f * h};
            if (!ClipScaledCopy(src, dst, _pixelWidth, _pixelHeight))
                continue;
            SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(texture, col.a);
            SDL_RenderCopyF(_sdl, texture, &src, &dst);
            continue;
        }
        int base = static_cast<int>(_vertices.size());
        _vertices.push_back({{c.x - h, c.y + h}, col, {uv.x, uv.y + uv.h}});
        _vertices.push_back({{c.x - h, c.y - h}, col, {uv.x, uv.y}});
        _vertices.push_back({{c.x + h, c.y - h}, col, {uv.x + uv.w, uv.y}});
        _vertices.push_back({{c.x + h, c.y + h}, col, {uv.x + uv.w, uv.y + uv.h}});
        for (int k : {0, 1, 2, 0, 2, 3})
            _indices.push_back(base + k);
        _triangles += 2;
    }
    if (copies) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

// ---- UI

void SdlRenderer::DrawWorldUIBelow(int sortingOrder) {
    // World canvases come first in the list, in sorting order; a renderer of the same order
    // stays under the canvas, as when the world's interface was drawn after the whole world.
    const auto& items = _ui.items();
    for (; _uiDrawn < items.size(); ++_uiDrawn) {
        const UIDrawList::Item& item = items[_uiDrawn];
        if (!item.worldSpace || item.sortingOrder >= sortingOrder)
            return;
        PaintUI(item);
    }
}

void SdlRenderer::DrawUI() {
    const auto& items = _ui.items();
    for (; _uiDrawn < items.size(); ++_uiDrawn)
        PaintUI(items[_uiDrawn]);
    _uiDrawn = 0;
}

void SdlRenderer::PaintUI(const UIDrawList::Item& item) {
    if (item.kind == UIDrawList::Kind::Image)
        PaintImage(_ui.images()[item.index]);
    else if (item.kind == UIDrawList::Kind::Text)
        PaintText(_ui.texts()[item.index]);
}

void SdlRenderer::PaintImage(const UIDrawList::ImageDraw& d) {
    SDL_FRect uv{0, 0, 1, 1};
    const SpriteTextures::Texture* texture = nullptr;
    if (d.sprite) {
        texture = TextureOf(*d.sprite, uv, d.rect);
        if (!texture)
            return;  // already warned about; drawing a white box would be worse
    }
    const SDL_Color col = ToSdl(d.color);
    switch (d.fill) {
        case UIDrawList::Fill::Whole:
            Quad(texture, d.corners, uv, col);
            break;
        case UIDrawList::Fill::Radial:
            Radial(texture, d.corners, uv, col, d.start, d.sweep);
            break;
        case UIDrawList::Fill::Empty:
            break;
    }
}

void SdlRenderer::Radial(const SpriteTextures::Texture* texture, const Vector2 corners[4], SDL_FRect uv,
                         SDL_Color col, float start, float sweep) {
    if (!std::isfinite(start) || !std::isfinite(sweep) || sweep == 0.0f)
        return;
    sweep = std::clamp(sweep, -360.0f, 360.0f);
    Vector2 c[4] = {corners[0], corners[1], corners[2], corners[3]};
    bool upright = Upright(c);
    if (upright) {
        // Whole pixels, so the quarters drawn as rectangles meet without a seam.
        for (auto& p : c)
            p = {std::round(p.x), std::round(p.y)};
    }
    Vector2 right = c[3] - c[0], up = c[1] - c[0];
    auto at = [&](Vector2 n) { return c[0] + right * n.x + up * n.y; };
    // Triangles are slow to texture on the software renderer, so on an upright image every
    // full quarter of the pie is drawn as a plain rectangle and only the rest as a fan.
    const float dir = sweep > 0.0f ? 1.0f : -1.0f;
    const float end = start + sweep;
    float a = start;
    for (int guard = 0; guard < 8 && (end - a) * dir > 1e-3f; ++guard) {
        float next =
            90.0f * (dir > 0.0f ? std::floor(a / 90.0f + 1e-4f) + 1.0f : std::ceil(a / 90.0f - 1e-4f) - 1.0f);
        float b = (next - end) * dir > 0.0f ? end : next;
        if (upright && std::fabs(b - a) >= 90.0f - 1e-3f) {
            float mid = std::fmod(std::fmod((a + b) * 0.5f, 360.0f) + 360.0f, 360.0f);
            float u0 = (mid < 90.0f || mid >= 270.0f) ? 0.5f : 0.0f, v0 = mid < 180.0f ? 0.5f : 0.0f;
            Vector2 q[4] = {at({u0, v0}), at({u0, v0 + 0.5f}), at({u0 + 0.5f, v0 + 0.5f}),
                            at({u0 + 0.5f, v0})};
            SDL_FRect quv{uv.x + u0 * uv.w, uv.y + (0.5f - v0) * uv.h, uv.w * 0.5f, uv.h * 0.5f};
            Quad(texture, q, quv, col);
        } else if (!(upright && PieInQuarter(texture, c, uv, col, a, b))) {
            _fan.clear();
            RadialFanPoints(a, b - a, _fan);
            if (_fan.size() >= 3) {
                UseTexture(texture ? texture->texture : nullptr);
                int base = static_cast<int>(_vertices.size());
                for (Vector2 n : _fan) {
                    Vector2 p = at(n);
                    _vertices.push_back({{p.x, p.y}, col, {uv.x + n.x * uv.w, uv.y + (1.0f - n.y) * uv.h}});
                }
                for (int k = 1; k + 1 < static_cast<int>(_fan.size()); ++k) {
                    _indices.push_back(base);
                    _indices.push_back(base + k);
                    _indices.push_back(base + k + 1);
                    ++_triangles;
                }
            }
        }
        a = b;
    }
}

bool SdlRenderer::PieInQuarter(const SpriteTextures::Texture* tex, const Vector2 c[4], SDL_FRect uv,
                               SDL_Color col, float start, float end) {
    // Textured triangles are the software renderer's slowest path; a progress ring drawn
    // from them costs more than the rest of its marker.
    if (!tex || !tex->surface || !_screen || _drawingLayer ||
        _screen->format->format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!Drawable(c[i]))
            return true;
    const Vector2 right = c[3] - c[0], up = c[1] - c[0];
    if (!(std::fabs(right.x) >= 1.0f) || !(std::fabs(up.y) >= 1.0f))
        return false;
    auto at = [&](Vector2 n) { return c[0] + right * n.x + up * n.y; };
    // The quarter and its copy, exactly as a full quarter of the pie is drawn.
    const float mid = std::fmod(std::fmod((start + end) * 0.5f, 360.0f) + 360.0f, 360.0f);
    const float u0 = (mid < 90.0f || mid >= 270.0f) ? 0.5f : 0.0f, v0 = mid < 180.0f ? 0.5f : 0.0f;
    const Vector2 bottomLeft = at({u0, v0}), topLeft = at({u0, v0 + 0.5f}),
                  topRight = at({u0 + 0.5f, v0 + 0.5f});
    const int x0 = static_cast<int>(std::round(topLeft.x)), y0 = static_cast<int>(std::round(topLeft.y));
    const int w = static_cast<int>(std::lround(topRight.x - topLeft.x));
    const int h = static_cast<int>(std::lround(bottomLeft.y - topLeft.y));
    if (w <= 0 || h <= 0)
        return false;
    const int left = std::max(x0, 0), top = std::max(y0, 0);
    const int rightEnd = std::min(x0 + w, _screen->w), bottomEnd = std::min(y0 + h, _screen->h);
    if (left >= rightEnd || top >= bottomEnd)
        return true;  // off screen
    const SDL_FRect quv{uv.x + u0 * uv.w, uv.y + (0.5f - v0) * uv.h, uv.w * 0.5f, uv.h * 0.5f};
    const SDL_Rect src{static_cast<int>(std::lround(quv.x * static_cast<float>(tex->width))),
                       static_cast<int>(std::lround(quv.y * static_cast<float>(tex->height))),
                       static_cast<int>(std::lround(quv.w * static_cast<float>(tex->width))),
                       static_cast<int>(std::lround(quv.h * static_cast<float>(tex->height)))};
    SDL_Surface* copy = _scaled.GetPixels(tex->surface, src, w, h, col);
    if (!copy || copy->w != w || copy->h != h)
        return false;
    Flush();
    SDL_RenderFlush(_sdl);
    if (SDL_MUSTLOCK(_screen) && SDL_LockSurface(_screen) != 0)
        return false;
    // A pixel is in the pie when its centre, in the image's own 0..1 space (y up), lies
    // between the pie's two edges, the same rule the fan's triangles follow.
    const float lo = std::min(start, end) * 3.14159265358979f / 180.0f;
    const float hi = std::max(start, end) * 3.14159265358979f / 180.0f;
    const Vector2 from{std::cos(lo), std::sin(lo)}, to{std::cos(hi), std::sin(hi)};
    for (int y = top; y < bottomEnd; ++y) {
        const float ny = (static_cast<float>(y) + 0.5f - c[0].y) / up.y - 0.5f;
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(copy->pixels) +
                                                         static_cast<ptrdiff_t>(y - y0) * copy->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(_screen->pixels) +
                                              static_cast<ptrdiff_t>(y) * _screen->pitch);
        for (int x = left; x < rightEnd; ++x) {
            const float nx = (static_cast<float>(x) + 0.5f - c[0].x) / right.x - 0.5f;
            if (from.x * ny - from.y * nx < 0.0f || nx * to.y - ny * to.x < 0.0f)
                continue;
            const Uint32 p = in[x - x0], alpha = p >> 24;
            if (alpha == 0)
                continue;
            if (alpha == 255) {
                out[x] = p;
                continue;
            }
            const Uint32 d = out[x];
            auto mix = [alpha](Uint32 sc, Uint32 dc) {
                return (sc * alpha + dc * (255 - alpha) + 127) / 255;
            };
            const Uint32 r = mix((p >> 16) & 0xFF, (d >> 16) & 0xFF),
                         g = mix((p >> 8) & 0xFF, (d >> 8) & 0xFF), b = mix(p & 0xFF, d & 0xFF);
            const Uint32 da = alpha + ((d >> 24) * (255 - alpha) + 127) / 255;
            out[x] = (da << 24) | (r << 16) | (g << 8) | b;
        }
    }
    if (SDL_MUSTLOCK(_screen))
        SDL_UnlockSurface(_screen);
    return true;
}

void SdlRenderer::PaintText(const UIDrawList::TextDraw& d) {
    TextStyle style;
    style.face = d.bold ? FontFace::Bold : FontFace::Regular;
    style.pixelSize = d.pixelSize;
    style.rgb = d.rgb;
    style.align = d.column;
    style.wrapWidth = d.wrapWidth;
    style.outlinePixels = d.outlinePixels;
    style.outlineRgb = d.outlineRgb;
    // A number goes glyph by glyph (the same pixels), so a rolling counter makes no texture.
    const TextCache::Entry* whole = _text.GetForDrawing(d.text, style, _run);
    if (!whole && _run.count == 0)
        return;
    // Popping in, the picture of the size at rest is drawn scaled: no picture per size.
    const float scale = std::isfinite(d.scale) && d.scale > 0.0f ? d.scale : 1.0f;
    const float w = static_cast<float>(whole ? whole->width : _run.width) * scale;
    const float h = static_cast<float>(whole ? whole->height : _run.height) * scale;
    const float x = d.column == 0 ? d.left : d.column == 1 ? (d.left + d.right - w) * 0.5f : d.right - w;
    const float y = d.row == 0 ? d.top : d.row == 1 ? (d.top + d.bottom - h) * 0.5f : d.bottom - h;
    // Whole pixels keep the letters crisp.
    const float px0 = std::round(x), py0 = std::round(y);
    Flush();
    if (whole) {
        DrawTextPicture(*whole, px0, py0, d.alpha, scale);
        return;
    }
    for (int i = 0; i < _run.count; ++i)
        DrawTextPicture(*_run.glyphs[i], px0 + static_cast<float>(_run.x[i]) * scale, py0, d.alpha, scale);
}

void SdlRenderer::DrawTextPicture(const TextCache::Entry& e, float x, float y, uint8_t alpha, float scale) {
    if (scale == 1.0f && alpha == 255 && BlitToScreen(e.surface, static_cast<int>(x), static_cast<int>(y)))
        return;
    // The picture may be the top-left part of a larger texture kept for such texts.
    const SDL_Rect src{0, 0, e.width, e.height};
    SDL_FRect dst{x, y, static_cast<float>(e.width) * scale, static_cast<float>(e.height) * scale};
    SDL_SetTextureColorMod(e.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(e.texture, alpha);
    SDL_RenderCopyF(_sdl, e.texture, &src, &dst);
}

// ---- geometry

void SdlRenderer::RadialFanPoints(float startDegrees, float sweepDegrees, std::vector<Vector2>& out) {
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees) || sweepDegrees == 0.0f)
        return;
    sweepDegrees = std::clamp(sweepDegrees, -360.0f, 360.0f);
    float dir = sweepDegrees > 0.0f ? 1.0f : -1.0f;
    float end = startDegrees + sweepDegrees;
    out.push_back({0.5f, 0.5f});
    out.push_back(SquareBoundary(startDegrees));
    // The boundary is straight between corners, so the corners inside the sweep are the
    // only points needed between its two ends.
    float first = 45.0f + 90.0f * (dir > 0 ? std::floor((startDegrees - 45.0f) / 90.0f) + 1.0f
                                           : std::ceil((startDegrees - 45.0f) / 90.0f) - 1.0f);
    for (int k = 0; k < 5; ++k) {
        float corner = first + dir * 90.0f * static_cast<float>(k);
        if ((corner - end) * dir >= 0.0f)
            break;
        out.push_back(SquareBoundary(corner));
    }
    out.push_back(SquareBoundary(end));
}

void SdlRenderer::Quad(const SpriteTextures::Texture* tex, const Vector2 c[4], SDL_FRect uv, SDL_Color col,
                       bool flipX, bool flipY) {
    for (int i = 0; i < 4; ++i)
        if (!Drawable(c[i]))
            return;
    float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
          maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
          maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    if (maxX < 0 || maxY < 0 || minX > _pixelWidth || minY > _pixelHeight)
        return;  // off screen
    SDL_Texture* texture = tex ? tex->texture : nullptr;
    if (!flipX && !flipY && Upright(c)) {
        // The common case: SDL blits an upright rectangle much faster than two triangles.
        Flush();
        SDL_FRect dst{c[1].x, c[1].y, c[2].x - c[1].x, c[0].y - c[1].y};
        if (!texture) {
            SDL_SetRenderDrawColor(_sdl, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(_sdl, &dst);
            return;
        }
        SDL_Rect src{static_cast<int>(std::lround(uv.x * static_cast<float>(tex->width))),
                     static_cast<int>(std::lround(uv.y * static_cast<float>(tex->height))),
                     static_cast<int>(std::lround(uv.w * static_cast<float>(tex->width))),
                     static_cast<int>(std::lround(uv.h * static_cast<float>(tex->height)))};
        // Each edge rounded on its own: a size rounded apart from the position can end a pixel
        // short, and leave the last column or row of a picture that reaches the screen's edge
        // (a cloud cover, the ground) undrawn.
        const float left = std::round(dst.x), top = std::round(dst.y);
        int w = static_cast<int>(std::round(dst.x + dst.w) - left);
        int h = static_cast<int>(std::round(dst.y + dst.h) - top);
        // Even a picture drawn as it is goes through a copy when the copy can be blitted
        // straight onto the screen: that skips its clear pixels and copies its opaque ones.
        bool plain = !_screen && w == src.w && h == src.h && col.r == 255 && col.g == 255 && col.b == 255 &&
                     col.a == 255;
        if (!plain && PaintCopy(_scaled.Get(tex->surface, src, w, h, col, CopyForm()), left, top))
            return;
        if ((w != src.w || h != src.h) && !ClipScaledCopy(src, dst, _pixelWidth, _pixelHeight))
            return;
        // SDL's software copy cuts the position and the size down to whole pixels apart.
        const float x0 = std::round(dst.x), y0 = std::round(dst.y);
        dst = {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
        SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(texture, col.a);
        SDL_RenderCopyF(_sdl, texture, &src, &dst);
        return;
    }
    if (texture && !flipX && !flipY && TurnedCopy(tex, c, uv, col))
        return;
    if (texture && QuarterTurn(tex, c, uv, col, flipX, flipY))
        return;
    float u0 = uv.x, u1 = uv.x + uv.w, v0 = uv.y, v1 = uv.y + uv.h;
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(v0, v1);
    UseTexture(texture);
    int base = static_cast<int>(_vertices.size());
    _vertices.push_back({{c[0].x, c[0].y}, col, {u0, v1}});
    _vertices.push_back({{c[1].x, c[1].y}, col, {u0, v0}});
    _vertices.push_back({{c[2].x, c[2].y}, col, {u1, v0}});
    _vertices.push_back({{c[3].x, c[3].y}, col, {u1, v1}});
    for (int k : {0, 1, 2, 0, 2, 3})
        _indices.push_back(base + k);
    _triangles += 2;
}

bool SdlRenderer::ClipScaledCopy(SDL_Rect& src, SDL_FRect& dst, int screenWidth, int screenHeight) {
    if (src.w <= 0 || src.h <= 0 || !(dst.w > 0.0f) || !(dst.h > 0.0f))
        return false;
    const float right = dst.x + dst.w, bottom = dst.y + dst.h;
    if (right <= 0.0f || bottom <= 0.0f || dst.x >= static_cast<float>(screenWidth) ||
        dst.y >= static_cast<float>(screenHeight))
        return false;
    // SDL's software renderer scales a copy that crosses the screen's edge into a temporary
    // surface of the whole destination first: a sprite zoomed to many times the screen would
    // allocate and fill hundreds of megabytes a frame. Only the texels that reach the screen
    // are handed over, whole texels so the scale (and the look) stays exactly the same.
    const float perTexelX = dst.w / static_cast<float>(src.w), perTexelY = dst.h / static_cast<float>(src.h);
    auto firstTexel = [](float overhang, float perTexel, int count) {
        return overhang > 0.0f ? std::clamp(static_cast<int>(std::floor(overhang / perTexel)), 0, count) : 0;
    };
    const int skipLeft = firstTexel(-dst.x, perTexelX, src.w);
    const int skipTop = firstTexel(-dst.y, perTexelY, src.h);
    const int skipRight = firstTexel(right - static_cast<float>(screenWidth), perTexelX, src.w);
    const int skipBottom = firstTexel(bottom - static_cast<float>(screenHeight), perTexelY, src.h);
    if (skipLeft + skipRight >= src.w || skipTop + skipBottom >= src.h)
        return false;
    if (skipLeft + skipTop + skipRight + skipBottom == 0)
        return true;
    const int keptW = src.w - skipLeft - skipRight, keptH = src.h - skipTop - skipBottom;
    dst = {dst.x + static_cast<float>(skipLeft) * perTexelX, dst.y + static_cast<float>(skipTop) * perTexelY,
           static_cast<float>(keptW) * perTexelX, static_cast<float>(keptH) * perTexelY};
    src = {src.x + skipLeft, src.y + skipTop, keptW, keptH};
    return true;
}

bool SdlRenderer::TurnedCopy(const SpriteTextures::Texture* tex, const Vector2 c[4], SDL_FRect uv,
                             SDL_Color col) {
    Vector2 right = c[2] - c[1], up = c[1] - c[0];
    float w = right.magnitude(), h = up.magnitude();
    // Only a turned rectangle with the picture the right way round (not mirrored) has a copy.
    if (w < 0.5f || h < 0.5f || std::fabs(Vector2::Dot(right, up)) > 0.01f * w * h ||
        right.x * up.y - right.y * up.x > 0.0f)
        return false;
    int turn = ScaledTextures::TurnOf(std::atan2(right.y, right.x) * 180.0 / 3.14159265358979);
    int pw = static_cast<int>(std::lround(w)), ph = static_cast<int>(std::lround(h));
    SDL_Rect src{static_cast<int>(std::lround(uv.x * static_cast<float>(tex->width))),
                 static_cast<int>(std::lround(uv.y * static_cast<float>(tex->height))),
                 static_cast<int>(std::lround(uv.w * static_cast<float>(tex->width))),
                 static_cast<int>(std::lround(uv.h * static_cast<float>(tex->height)))};
    const ScaledTextures::Copy copy =
        turn == 0 ? _scaled.Get(tex->surface, src, pw, ph, col, CopyForm())
                  : _scaled.GetTurned(tex->surface, src, pw, ph, col, turn, CopyForm());
    if (!copy)
        return false;
    Flush();
    Vector2 centre = (c[0] + c[2]) * 0.5f;
    return PaintCopy(copy, std::round(centre.x - static_cast<float>(copy.width) * 0.5f),
                     std::round(centre.y - static_cast<float>(copy.height) * 0.5f));
}

ScaledTextures::Form SdlRenderer::CopyForm() const {
    return _screen && !_drawingLayer ? ScaledTextures::Form::Coded : ScaledTextures::Form::Texture;
}

bool SdlRenderer::PaintCopy(const ScaledTextures::Copy& copy, float left, float top) {
    if (copy.surface && CopyForm() == ScaledTextures::Form::Coded)
        return BlitToScreen(copy.surface, static_cast<int>(left), static_cast<int>(top));
    if (!copy.texture)
        return false;
    const SDL_FRect at{left, top, static_cast<float>(copy.width), static_cast<float>(copy.height)};
    SDL_RenderCopyF(_sdl, copy.texture, nullptr, &at);
    return true;
}

bool SdlRenderer::QuarterTurn(const SpriteTextures::Texture* tex, const Vector2 c[4], SDL_FRect uv,
                              SDL_Color col, bool flipX, bool flipY) {
    // A sprite turned by a multiple of 90 degrees (a van driving along a street) or mirrored
    // is still a rectangle on screen; SDL copies those far faster than it textures triangles.
    Vector2 right = c[2] - c[1], up = c[1] - c[0];
    bool rightAxis = std::fabs(right.x) < 0.01f || std::fabs(right.y) < 0.01f;
    bool upAxis = std::fabs(up.x) < 0.01f || std::fabs(up.y) < 0.01f;
    float w = right.magnitude(), h = up.magnitude();
    if (!rightAxis || !upAxis || std::fabs(Vector2::Dot(right, up)) > 0.01f * w * h || w < 0.5f || h < 0.5f)
        return false;
    double angle = std::atan2(right.y, right.x) * 180.0 / 3.14159265358979;
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) ^ (flipY ? SDL_FLIP_VERTICAL : 0);
    // Unmirrored, "up" on screen is a quarter turn anticlockwise of "right" (y grows down).
    if (right.x * up.y - right.y * up.x > 0.0f)
        flip ^= SDL_FLIP_VERTICAL;
    Flush();
    Vector2 centre = (c[0] + c[2]) * 0.5f;
    SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    SDL_Rect src{static_cast<int>(std::lround(uv.x * static_cast<float>(tex->width))),
                 static_cast<int>(std::lround(uv.y * static_cast<float>(tex->height))),
                 static_cast<int>(std::lround(uv.w * static_cast<float>(tex->width))),
                 static_cast<int>(std::lround(uv.h * static_cast<float>(tex->height)))};
    SDL_SetTextureColorMod(tex->texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex->texture, col.a);
    SDL_RenderCopyExF(_sdl, tex->texture, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    return true;
}

void SdlRenderer::Strip(const Vector2* points, const float* halfWidths, const LineGeometry::Color8* colors,
                        int count, bool closed) {
    LineGeometry::Options options;
    options.closed = closed;
    options.exact = _exactLines;
    options.screenWidth = _pixelWidth;
    options.screenHeight = _pixelHeight;
    // Drawing the line starts with flushing the batch unless it is of plain colour already
    // and no rectangles go first: the strip's indices count from where its vertices will be.
    const bool flushes = _batchTexture != nullptr || (!closed && !_exactLines);
    options.firstIndex = flushes ? 0 : static_cast<int>(_vertices.size());
    if (!_lines.Build(points, halfWidths, colors, count, options))
        return;
    UseTexture(nullptr);
    // Rectangles are drawn at once, so what was batched before this line goes first.
    if (!closed && !_exactLines)
        Flush();
    if (!_lines.rects().empty()) {
        SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
        for (const LineGeometry::FillRect& r : _lines.rects()) {
            SDL_SetRenderDrawColor(_sdl, r.color.r, r.color.g, r.color.b, r.color.a);
            const SDL_Rect rect{r.x, r.y, r.w, r.h};
            SDL_RenderFillRect(_sdl, &rect);
        }
    }
    const auto& vertices = _lines.vertices();
    size_t at = _vertices.size();
    if (static_cast<int>(at) != options.firstIndex) {
        at = _vertices.size();
        for (const LineGeometry::Vertex& v : vertices)
            _vertices.push_back(
                {{v.position.x, v.position.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {0, 0}});
        const int shift = static_cast<int>(at) - options.firstIndex;
        for (int i : _lines.indices())
            _indices.push_back(i + shift);
    } else {
        _vertices.resize(at + vertices.size());
        std::memcpy(&_vertices[at], vertices.data(), vertices.size() * sizeof(SDL_Vertex));
        _indices.insert(_indices.end(), _lines.indices().begin(), _lines.indices().end());
    }
    _triangles += _lines.triangles();
}

bool SdlRenderer::BlitToScreen(SDL_Surface* copy, int x, int y) {
    // The ground's picture is drawn through the renderer into a texture of its own.
    if (!copy || !_screen || _drawingLayer)
        return false;
    // What the renderer still holds is drawn first, so the order on screen stays the same.
    SDL_RenderFlush(_sdl);
    SDL_Rect at{x, y, copy->w, copy->h};
    return SDL_BlitSurface(copy, nullptr, _screen, &at) == 0;
}

void SdlRenderer::UseTexture(SDL_Texture* texture) {
    if (texture != _batchTexture)
        Flush();
    _batchTexture = texture;
}

void SdlRenderer::Flush() {
    // Plain colour goes through a white texel too: the software renderer fills an untextured
    // blended triangle by allocating, clearing and blending a surface of its whole bounding
    // box, where a textured one is drawn in place.
    if (!_indices.empty())
        SDL_RenderGeometry(_sdl, _batchTexture ? _batchTexture : WhiteTexture(), _vertices.data(),
                           static_cast<int>(_vertices.size()), _indices.data(),
                           static_cast<int>(_indices.size()));
    _vertices.clear();
    _indices.clear();
}

const SpriteTextures::Texture* SdlRenderer::TextureOf(const Sprite& sprite, SDL_FRect& uv,
                                                      const Vector2* corners) {
    const Rect& r = sprite.textureRect;
    // Screen pixels per picture pixel along the quad's sides (corners: bottom left, top left,
    // top right, bottom right); without corners or a rectangle, the whole picture is kept.
    float drawnScale = 1.0f;
    if (corners && r.width > 0.0f && r.height > 0.0f)
        drawnScale = std::max((corners[3] - corners[0]).magnitude() / r.width,
                              (corners[1] - corners[0]).magnitude() / r.height);
    const SpriteTextures::Texture& t = _sprites->Get(sprite, drawnScale);
    if (!t.texture || t.width <= 0 || t.height <= 0 || t.sourceWidth <= 0 || t.sourceHeight <= 0)
        return nullptr;
    if (r.width > 0.0f && r.height > 0.0f) {
        float w = static_cast<float>(t.sourceWidth), h = static_cast<float>(t.sourceHeight);
        uv = {r.x / w, r.y / h, r.width / w, r.height / h};
    } else {
        uv = {0, 0, 1, 1};
    }
    return &t;
}

SDL_Texture* SdlRenderer::WhiteTexture() {
    if (_white || _whiteFailed)
        return _white;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
        *static_cast<Uint32*>(s->pixels) = 0xFFFFFFFFu;
        _white = SDL_CreateTextureFromSurface(_sdl, s);
        SDL_FreeSurface(s);
    }
    if (!_white) {
        _whiteFailed = true;  // plain triangles then, slower but the same picture
        return nullptr;
    }
    SDL_SetTextureBlendMode(_white, SDL_BLENDMODE_BLEND);
    ++_dotsCreated;
    return _white;
}

SDL_Texture* SdlRenderer::DotTexture() {
    if (_dot)
        return _dot;
    // A soft round dot for particles without a sprite, made once.
    constexpr int kSize = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return nullptr;
    for (int y = 0; y < kSize; ++y) {
        auto* row = reinterpret_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < kSize; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp((1.0f - d) * kSize * 0.5f, 0.0f, 1.0f);  // about one pixel of edge
            Uint8* px = row + x * 4;
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<Uint8>(std::lround(a * 255.0f));
        }
    }
    _dot = SDL_CreateTextureFromSurface(_sdl, s);
    SDL_FreeSurface(s);
    if (_dot) {
        SDL_SetTextureBlendMode(_dot, SDL_BLENDMODE_BLEND);
        ++_dotsCreated;
    }
    return _dot;
}

}  // namespace Engine::Sdl
