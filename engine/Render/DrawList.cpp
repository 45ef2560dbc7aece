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

}  // namespace Engine
