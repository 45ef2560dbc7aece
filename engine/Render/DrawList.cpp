#include "engine/Render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Camera.h"
#include "engine/Render/LineRenderer.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Render/RenderList.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Render/TrailRenderer.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UISystem.h"

namespace Engine {

namespace {
LineGeometry::Color8 Bytes(const Color& c) {
    return {c.r8(), c.g8(), c.b8(), c.a8()};
}

// Geometry far outside the screen (a runaway transform) is not drawn: a software rasteriser
// converts coordinates to integers, and huge values would overflow there.
bool OnSaneScreen(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1e6f && std::fabs(p.y) < 1e6f;
}

uint32_t Rgb(const Color& c) {
    return (static_cast<uint32_t>(c.r8()) << 16) | (static_cast<uint32_t>(c.g8()) << 8) | c.b8();
}

// The even scale of a graphic and its parents below the canvas, or 1: when there is none, it
// is uneven or mirrored, or so far from 1 that a picture scaled by it would not look right.
float PopScale(const Transform& graphic, const Canvas& canvas) {
    const Transform* top = canvas.transform();
    float scale = 1.0f;
    for (const Transform* t = &graphic; t && t != top; t = t->parent()) {
        const Vector3 s = t->localScale();
        if (s.x != s.y)
            return 1.0f;
        scale *= s.x;
    }
    if (!(scale >= 0.05f && scale <= 4.0f) || std::fabs(scale - 1.0f) < 0.002f)
        return 1.0f;
    return scale;
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

void ScreenView::Set(const Camera& camera) {
    const Transform* t = camera.transform();
    position = t->position();
    inverse = Quaternion::Inverse(t->rotation());
    half = camera.halfExtents();
    width = static_cast<float>(camera.pixelWidth());
    height = static_cast<float>(camera.pixelHeight());
}

Vector2 ScreenView::ToScreen(const Vector3& world) const {
    Vector3 d = inverse * (world - position);
    return {(d.x / (2.0f * half.x) + 0.5f) * width, (0.5f - d.y / (2.0f * half.y)) * height};
}

bool WorldDrawList::LayerKey::Same(const LayerKey& o) const {
    return revision == o.revision && transforms == o.transforms && pixelWidth == o.pixelWidth &&
           pixelHeight == o.pixelHeight && SameBits(background, o.background) &&
           SameBits(view.position, o.view.position) && SameBits(view.inverse, o.view.inverse) &&
           SameBits(view.half, o.view.half) && SameBits(view.width, o.view.width) &&
           SameBits(view.height, o.view.height);
}

void WorldDrawList::ToWorld(const Transform& t, const Vector3 local[4], Vector3 world[4]) {
    Vector3 scale = t.localScale();
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        const Vector3 s = p->localScale();
        if (s.x != s.y || s.y != s.z) {
            for (int i = 0; i < 4; ++i)
                world[i] = t.TransformPoint(local[i]);
            return;
        }
        scale = scale * s.x;
    }
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    for (int i = 0; i < 4; ++i)
        world[i] = position + rotation * Vector3::Scale(scale, local[i]);
}

void WorldDrawList::Build(RenderList& list, const Camera& camera, int pixelWidth, int pixelHeight) {
    _view.Set(camera);
    _unitsPerPixel = camera.unitsPerPixel();
    _pixelWidth = pixelWidth;
    _pixelHeight = pixelHeight;
    _now = Time::time();
    _items.clear();
    _staticItems.clear();
    _sprites.clear();
    _strips.clear();
    _points.clear();
    _halfWidths.clear();
    _colors.clear();
    _particleSets.clear();
    _particles.clear();

    const std::vector<Renderer*>& renderers = list.renderers();
    _staticSize = list.staticLayerSize();
    // The ground's picture stays good while the layer's revision (every change a static
    // renderer makes to what it draws, and the list's own changes), its transforms and the
    // view stay put. Transforms count their own changes, reparenting included, and counts only
    // grow: their sum over each renderer and each run of one parent chain moves whenever any
    // of them does.
    _layerKey.revision = list.staticLayerRevision();
    _layerKey.transforms = 0;
    _layerKey.pixelWidth = pixelWidth;
    _layerKey.pixelHeight = pixelHeight;
    _layerKey.background = camera.backgroundColor;
    _layerKey.view = _view;
    const Transform* lastParent = nullptr;
    for (size_t i = 0; i < _staticSize; ++i) {
        const Transform* t = renderers[i]->transform();
        _layerKey.transforms += t->localChanges();
        // Most of the ground hangs from a few parents: each run of one parent reads it once.
        const Transform* parent = t->parent();
        if (parent != lastParent) {
            for (const Transform* p = parent; p; p = p->parent())
                _layerKey.transforms += p->localChanges();
            lastParent = parent;
        }
    }
    for (size_t i = _staticSize; i < renderers.size(); ++i)
        Add(*renderers[i], _items);
}

void WorldDrawList::BuildStaticLayer(RenderList& list) {
    _staticItems.clear();
    const std::vector<Renderer*>& renderers = list.renderers();
    for (size_t i = 0; i < _staticSize && i < renderers.size(); ++i)
        Add(*renderers[i], _staticItems);
}

void WorldDrawList::Add(const Renderer& r, std::vector<Item>& into) {
    // The render list holds a renderer exactly while it is enabled on an active object, so
    // nothing here asks again: that would read every renderer's object, a cache miss apiece.
    const float perPixel = _unitsPerPixel;
    switch (r.kind()) {
        case RendererKind::Sprite: {
            const auto& s = static_cast<const SpriteRenderer&>(r);
            if (!s.sprite() || s.color().a <= 0.0f)
                return;
            Vector3 world[4];
            if (!s.GetLocalCorners(world))
                return;
            ToWorld(*s.transform(), world, world);
            SpriteDraw d{s.sprite().get(), {}, s.color(), s.flipX(), s.flipY()};
            for (int i = 0; i < 4; ++i)
                d.corners[i] = _view.ToScreen(world[i]);
            into.push_back({Kind::Sprite, r.sortingOrder(), static_cast<uint32_t>(_sprites.size())});
            _sprites.push_back(d);
            return;
        }
        case RendererKind::Line: {
            const auto& line = static_cast<const LineRenderer&>(r);
            const int n = line.positionCount();
            if (n < 2 || !(perPixel > 0.0f))
                return;
            const size_t first = _points.size();
            for (int i = 0; i < n; ++i)
                _points.push_back(_view.ToScreen(line.GetWorldPosition(i)));
            // Colour and width run along the line's length, not its point count, so an uneven
            // route still fades evenly.
            const Vector2* p = _points.data() + first;
            float total = 0.0f;
            for (int i = 1; i < n; ++i)
                total += Vector2::Distance(p[i - 1], p[i]);
            float along = 0.0f;
            for (int i = 0; i < n; ++i) {
                if (i > 0)
                    along += Vector2::Distance(p[i - 1], p[i]);
                const float t = total > 0.0f ? along / total : 0.0f;
                _halfWidths.push_back(line.WidthAt(t) / perPixel * 0.5f);
                _colors.push_back(Bytes(line.ColorAt(t)));
            }
            into.push_back({Kind::Strip, r.sortingOrder(), static_cast<uint32_t>(_strips.size())});
            _strips.push_back({static_cast<uint32_t>(first), n, line.loop()});
            return;
        }
        case RendererKind::Trail: {
            const auto& trail = static_cast<const TrailRenderer&>(r);
            const auto& pts = trail.points();
            const int n = static_cast<int>(pts.size());
            if (n < 2 || !(trail.time > 0.0f) || !(perPixel > 0.0f))
                return;
            const size_t first = _points.size();
            for (const auto& pt : pts) {
                const float t =
                    std::clamp(static_cast<float>((_now - pt.birthTime) / trail.time), 0.0f, 1.0f);
                _points.push_back(_view.ToScreen(pt.position));
                _halfWidths.push_back(trail.WidthAt(t) / perPixel * 0.5f);
                _colors.push_back(Bytes(trail.ColorAt(t)));
            }
            into.push_back({Kind::Strip, r.sortingOrder(), static_cast<uint32_t>(_strips.size())});
            _strips.push_back({static_cast<uint32_t>(first), n, false});
            return;
        }
        case RendererKind::Particles: {
            const auto& system = static_cast<const ParticleSystem&>(r);
            if (system.particleCount() == 0 || !(perPixel > 0.0f))
                return;
            const size_t first = _particles.size();
            const float w = static_cast<float>(_pixelWidth), h = static_cast<float>(_pixelHeight);
            for (const auto& particle : system.particles()) {
                if (particle.color.a <= 0.0f)
                    continue;
                const Vector2 c = _view.ToScreen(particle.position);
                const float half = particle.size / perPixel * 0.5f;
                if (!(half > 0.05f) || !OnSaneScreen(c))
                    continue;
                if (c.x + half < 0 || c.y + half < 0 || c.x - half > w || c.y - half > h)
                    continue;
                _particles.push_back({c, half, particle.color});
            }
            into.push_back({Kind::Particles, r.sortingOrder(), static_cast<uint32_t>(_particleSets.size())});
            _particleSets.push_back({system.sprite.get(), static_cast<uint32_t>(first),
                                     static_cast<uint32_t>(_particles.size() - first)});
            return;
        }
    }
}

void UIDrawList::Build(UISystem& ui) {
    _items.clear();
    _images.clear();
    _texts.clear();
    for (const UIDrawItem& item : ui.BuildDrawList()) {
        // Every item keeps its place, drawn or not: the world's renderers go in between
        // world canvases by their sorting order.
        Item out{Kind::Nothing, item.canvas && item.canvas->renderMode() == CanvasRenderMode::WorldSpace,
                 item.canvas ? item.canvas->sortingOrder() : 0, 0};
        if (item.graphic && item.canvas && item.rect && item.alpha > 0.0f) {
            if (item.graphic->kind() == GraphicKind::Image)
                AddImage(item, static_cast<const Image&>(*item.graphic), out);
            else
                AddText(item, static_cast<const Text&>(*item.graphic), out);
        }
        _items.push_back(out);
    }
}

void UIDrawList::ScreenCorners(const UIDrawItem& item, Vector2 screen[4]) {
    Vector3 world[4];
    item.rect->GetLocalCorners(world);
    WorldDrawList::ToWorld(*item.rect, world, world);
    for (int i = 0; i < 4; ++i)
        screen[i] = item.canvas->WorldToScreenPoint(world[i]);
}

void UIDrawList::AddImage(const UIDrawItem& item, const Image& image, Item& out) {
    const Color color = image.DrawColor(item.alpha);
    if (color.a <= 0.0f)
        return;
    ImageDraw d{image.sprite.get(), {}, {}, color, Fill::Whole, 0.0f, 0.0f};
    ScreenCorners(item, d.rect);
    std::copy(d.rect, d.rect + 4, d.corners);
    if (image.sprite && image.preserveAspect && image.sprite->textureRect.height > 0.0f) {
        // Shrink the quad about its centre to the sprite's shape.
        Vector2* c = d.corners;
        const float aspect = image.sprite->textureRect.width / image.sprite->textureRect.height;
        const Vector2 right = c[3] - c[0], up = c[1] - c[0];
        const float w = right.magnitude(), h = up.magnitude();
        if (w > 0.0f && h > 0.0f) {
            float sx = 1.0f, sy = 1.0f;
            if (w / h > aspect)
                sx = aspect * h / w;
            else
                sy = w / (aspect * h);
            const Vector2 centre = (c[0] + c[2]) * 0.5f;
            const Vector2 hr = right * (0.5f * sx), hu = up * (0.5f * sy);
            c[0] = centre - hr - hu;
            c[1] = centre - hr + hu;
            c[2] = centre + hr + hu;
            c[3] = centre + hr - hu;
        }
    }
    if (image.type == Image::Type::Filled && image.fillAmount() < 1.0f) {
        d.fill = image.fillAmount() <= 0.0f ? Fill::Empty : Fill::Radial;
        d.start = image.FillStartDegrees();
        d.sweep = image.FillSweepDegrees();
    }
    out.kind = Kind::Image;
    out.index = static_cast<uint32_t>(_images.size());
    _images.push_back(d);
}

void UIDrawList::AddText(const UIDrawItem& item, const Text& text, Item& out) {
    if (text.text().empty())
        return;
    const Color color = text.DrawColor(item.alpha);
    if (color.a <= 0.0f)
        return;
    Vector2 c[4];
    ScreenCorners(item, c);
    const float left = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
                right = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float top = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                bottom = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    if (!OnSaneScreen({left, top}) || !OnSaneScreen({right, bottom}))
        return;
    // Canvas units to pixels, read off the rectangle itself so world canvases zoom too.
    const RectTransform& rt = *item.rect;
    const float localWidth = rt.rect().width;
    const float scale =
        localWidth > 0.0f ? Vector2::Distance(c[1], c[2]) / localWidth : item.canvas->scaleFactor();
    if (!(scale > 0.0f) || !std::isfinite(scale))
        return;
    const float px = static_cast<float>(text.resolvedFontSize()) * scale;
    if (px < 2.0f)
        return;  // too small to read: zoomed far out
    // The scale of the text and its parents inside the canvas: 1 at rest, on the way there
    // while something pops in. The font is picked for the size at rest.
    const float pop = PopScale(rt, *item.canvas);
    TextDraw d{};
    d.text = text.text();
    d.bold = text.bold() || text.font().find("Bold") != std::string::npos;
    d.pixelSize = static_cast<int>(std::lround(std::clamp(px / pop, 2.0f, 512.0f)));
    d.scale = pop == 1.0f ? 1.0f : px / static_cast<float>(d.pixelSize);
    d.rgb = Rgb(color);
    d.alpha = color.a8();
    d.column = static_cast<uint8_t>(static_cast<int>(text.alignment) % 3);
    d.row = static_cast<uint8_t>(static_cast<int>(text.alignment) / 3);
    if (text.wrap())
        d.wrapWidth = std::max(1, static_cast<int>(right - left));
    if (text.outline()) {
        d.outlinePixels = std::max(1, static_cast<int>(std::lround(text.outlineWidth() * scale / pop)));
        d.outlineRgb = Rgb(text.outlineColor());
    }
    d.left = left;
    d.top = top;
    d.right = right;
    d.bottom = bottom;
    out.kind = Kind::Text;
    out.index = static_cast<uint32_t>(_texts.size());
    _texts.push_back(d);
}

}  // namespace Engine
