#include "engine/Render/LineGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Engine {

namespace {
// Geometry far outside the screen (a runaway transform) is not drawn: a software rasteriser
// converts coordinates to integers, and huge values would overflow there.
bool SaneOnScreen(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1e6f && std::fabs(p.y) < 1e6f;
}
}  // namespace

bool LineGeometry::Build(const Vector2* points, const float* halfWidths, const Color8* colors, int count,
                         const Options& options) {
    _vertices.clear();
    _indices.clear();
    _rects.clear();
    // Points on top of each other have no direction; they are skipped.
    std::vector<int>& idx = _kept;
    idx.clear();
    for (int i = 0; i < count; ++i) {
        if (!SaneOnScreen(points[i]))
            return false;
        if (!idx.empty() && Vector2::Distance(points[idx.back()], points[i]) < 0.01f)
            continue;
        idx.push_back(i);
    }
    const bool closed = options.closed;
    int n = static_cast<int>(idx.size());
    if (closed && n > 2 && Vector2::Distance(points[idx.front()], points[idx.back()]) < 0.01f)
        --n;
    if (n < 2)
        return false;
    {
        // A line wholly off the screen (most of a big fleet's trails) costs nothing more. Its
        // widest reach from a point is a mitred join: four times the half width and the fade.
        float minX = points[idx[0]].x, maxX = minX, minY = points[idx[0]].y, maxY = minY, reach = 0.0f;
        for (int k = 0; k < n; ++k) {
            const int i = idx[static_cast<size_t>(k)];
            minX = std::min(minX, points[i].x);
            maxX = std::max(maxX, points[i].x);
            minY = std::min(minY, points[i].y);
            maxY = std::max(maxY, points[i].y);
            reach = std::max(reach, halfWidths[i]);
        }
        reach = 4.0f * (reach + 1.0f) + 1.0f;
        if (maxX + reach < 0.0f || maxY + reach < 0.0f ||
            minX - reach > static_cast<float>(options.screenWidth) ||
            minY - reach > static_cast<float>(options.screenHeight))
            return false;
    }
    auto P = [&](int k) { return points[idx[static_cast<size_t>(((k % n) + n) % n)]]; };
    auto normal = [](Vector2 a, Vector2 b) {
        Vector2 d = (b - a).normalized();
        return Vector2{-d.y, d.x};
    };
    // Each point gets four vertices across the line: a transparent edge, the two sides of the
    // line proper, and the other transparent edge.
    constexpr float kFeather = 1.0f;
    for (int k = 0; k < n; ++k) {
        int i = idx[static_cast<size_t>(k)];
        bool hasPrev = closed || k > 0, hasNext = closed || k + 1 < n;
        Vector2 np = hasPrev ? normal(P(k - 1), P(k)) : Vector2{};
        Vector2 nn = hasNext ? normal(P(k), P(k + 1)) : Vector2{};
        Vector2 m = hasPrev ? np : nn;
        float len = 1.0f;
        if (hasPrev && hasNext) {
            Vector2 sum = np + nn;
            if (sum.sqrMagnitude() > 1e-6f) {
                m = sum.normalized();
                float d = Vector2::Dot(m, nn);
                // Miter join, limited so a hairpin turn does not throw a spike across the map.
                len = d > 0.25f ? 1.0f / d : 4.0f;
            } else {
                m = nn;  // the line doubles back on itself
            }
        }
        float hw = std::max(halfWidths[i], 0.0f);
        Vector2 off = m * (hw * len), edge = m * ((hw + kFeather) * len);
        // Lines thinner than a pixel fade instead of vanishing between pixel centres.
        Color8 core = colors[i], clear = colors[i];
        if (hw < 0.5f)
            core.a = static_cast<uint8_t>(core.a * std::max(hw * 2.0f, 0.0f));
        clear.a = 0;
        Vector2 p = points[i];
        _vertices.push_back({{p.x + edge.x, p.y + edge.y}, clear, {}});
        _vertices.push_back({{p.x + off.x, p.y + off.y}, core, {}});
        _vertices.push_back({{p.x - off.x, p.y - off.y}, core, {}});
        _vertices.push_back({{p.x - edge.x, p.y - edge.y}, clear, {}});
    }
    int segments = closed ? n : n - 1;
    // The middle of a line along the screen's axes (a route along the streets) is filled as
    // rectangles; the one-pixel fades at the sides stay triangles.
    const bool rects = !closed && !options.exact && CoreRects(n, halfWidths);
    for (int k = 0; k < segments; ++k) {
        int a = options.firstIndex + 4 * k, b = options.firstIndex + 4 * ((k + 1) % n);
        for (int band = 0; band < 3; ++band) {
            if (rects && _coreRect[static_cast<size_t>(k)])
                continue;
            for (int v : {a + band, a + band + 1, b + band + 1, a + band, b + band + 1, b + band})
                _indices.push_back(v);
        }
    }
    return true;
}

bool LineGeometry::CoreRects(int n, const float* halfWidths) {
    // A point's screen position and half width from its two core vertices.
    auto centre = [&](int k) {
        const Vector2& l = _vertices[static_cast<size_t>(4 * k + 1)].position;
        const Vector2& r = _vertices[static_cast<size_t>(4 * k + 2)].position;
        return Vector2{(l.x + r.x) * 0.5f, (l.y + r.y) * 0.5f};
    };
    const int segments = n - 1;
    _coreRect.assign(static_cast<size_t>(segments), 0);
    _segmentDir.assign(static_cast<size_t>(segments), Vector2{});
    bool any = false;
    for (int k = 0; k < segments; ++k) {
        Vector2 a = centre(k), b = centre(k + 1);
        float ha = std::max(halfWidths[_kept[static_cast<size_t>(k)]], 0.0f);
        float hb = std::max(halfWidths[_kept[static_cast<size_t>(k + 1)]], 0.0f);
        bool horizontal = std::fabs(a.y - b.y) < 0.01f, vertical = std::fabs(a.x - b.x) < 0.01f;
        if (horizontal == vertical || std::fabs(ha - hb) > 0.5f || std::min(ha, hb) < 0.5f)
            continue;
        _segmentDir[static_cast<size_t>(k)] =
            horizontal ? Vector2{b.x > a.x ? 1.0f : -1.0f, 0.0f} : Vector2{0.0f, b.y > a.y ? 1.0f : -1.0f};
        _coreRect[static_cast<size_t>(k)] = 1;
        any = true;
    }
    if (!any)
        return false;
    // Where two pieces meet at a right angle the corner square goes to the one coming in, so
    // both have to be rectangles; a piece turning back on itself or meeting a slanted one
    // keeps its triangles and their mitred end.
    for (bool changed = true; changed;) {
        changed = false;
        for (int k = 0; k + 1 < segments; ++k) {
            const auto i = static_cast<size_t>(k), j = i + 1;
            if (_coreRect[i] == _coreRect[j]) {
                if (_coreRect[i] && Vector2::Dot(_segmentDir[i], _segmentDir[j]) < -0.5f) {
                    _coreRect[i] = _coreRect[j] = 0;
                    changed = true;
                }
                continue;
            }
            const Vector2 other = _coreRect[i] ? centre(k + 2) - centre(k + 1) : centre(k + 1) - centre(k);
            const Vector2 dir = _coreRect[i] ? _segmentDir[i] : _segmentDir[j];
            const float along = Vector2::Dot(other, dir),
                        across = std::fabs(other.x * dir.y - other.y * dir.x);
            if (!(along > 0.0f && across < 0.01f)) {  // only a straight join leaves a square end
                _coreRect[i] = _coreRect[j] = 0;
                changed = true;
            }
        }
    }
    // A software rasteriser cuts triangle corners to whole pixels (towards zero) and fills
    // the pixels whose centres fall inside; the rectangles follow the same rule, so they
    // cover what the triangles would. The fade at each side is the one pixel row just
    // outside the middle, which the triangles fill at half the line's alpha.
    auto pixel = [](float v) { return static_cast<int>(v); };
    // Runs of the same colour along a lane (the middle and the two fades) go out as one
    // rectangle; pieces of one line never overlap, so the lanes may go in any order.
    struct Pending {
        FillRect rect{};
        bool open = false;
    } lanes[3];
    auto fill = [&](Pending& p) {
        if (!p.open)
            return;
        _rects.push_back(p.rect);
        p.open = false;
    };
    auto emit = [&](Pending& p, FillRect r) {
        if (r.w <= 0 || r.h <= 0)
            return;
        // A level of difference either way still joins a run: along a route's fade the colour
        // moves by about one level a piece, and a level is below what the eye can tell.
        auto near = [](uint8_t x, uint8_t y) {
            return std::abs(static_cast<int>(x) - static_cast<int>(y)) <= 1;
        };
        const Color8 c = r.color;
        if (p.open && near(p.rect.color.r, c.r) && near(p.rect.color.g, c.g) && near(p.rect.color.b, c.b) &&
            near(p.rect.color.a, c.a)) {
            FillRect& q = p.rect;
            if (q.y == r.y && q.h == r.h && (q.x + q.w == r.x || r.x + r.w == q.x)) {
                q.w += r.w;
                q.x = std::min(q.x, r.x);
                return;
            }
            if (q.x == r.x && q.w == r.w && (q.y + q.h == r.y || r.y + r.h == q.y)) {
                q.h += r.h;
                q.y = std::min(q.y, r.y);
                return;
            }
        }
        fill(p);
        p = {r, true};
    };
    for (int k = 0; k < segments; ++k) {
        const auto i = static_cast<size_t>(k);
        if (!_coreRect[i])
            continue;
        const Vector2 dir = _segmentDir[i];
        const bool horizontal = dir.y == 0.0f;
        const Vector2 acrossAxis = horizontal ? Vector2{0.0f, 1.0f} : Vector2{1.0f, 0.0f};
        const float sign = horizontal ? dir.x : dir.y;
        const Vector2 a = centre(k), b = centre(k + 1);
        const float ha = std::max(halfWidths[_kept[i]], 0.0f);
        const float hb = std::max(halfWidths[_kept[i + 1]], 0.0f);
        const float hw = (ha + hb) * 0.5f;
        const float aAlong = horizontal ? a.x : a.y, bAlong = horizontal ? b.x : b.y;
        const float across = horizontal ? a.y : a.x;
        auto turnSide = [&](int j) {  // the across side a neighbouring piece turns to, 0 if none
            if (j < 0 || j >= segments || !_coreRect[static_cast<size_t>(j)])
                return 0.0f;
            const float d = Vector2::Dot(_segmentDir[static_cast<size_t>(j)], acrossAxis);
            return std::fabs(d) > 0.5f ? (d > 0.0f ? 1.0f : -1.0f) : 0.0f;
        };
        const float before = turnSide(k - 1), after = turnSide(k + 1);
        // The square at a corner belongs to the piece coming in.
        const float start = aAlong + (before != 0.0f ? sign * ha : 0.0f);
        const float end = bAlong + (after != 0.0f ? sign * hb : 0.0f);
        const Color8& ca = _vertices[static_cast<size_t>(4 * k + 1)].color;
        const Color8& cb = _vertices[static_cast<size_t>(4 * (k + 1) + 1)].color;
        auto mid = [](uint8_t p, uint8_t q) { return static_cast<uint8_t>((p + q + 1) / 2); };
        const Color8 core{mid(ca.r, cb.r), mid(ca.g, cb.g), mid(ca.b, cb.b), mid(ca.a, cb.a)};
        const Color8 fade{core.r, core.g, core.b, static_cast<uint8_t>(core.a / 2)};
        auto rect = [&](float s0, float s1, int lo, int hi, Color8 color) {
            const int p0 = pixel(std::min(s0, s1)), p1 = pixel(std::max(s0, s1));
            return horizontal ? FillRect{p0, lo, p1 - p0, hi - lo, color}
                              : FillRect{lo, p0, hi - lo, p1 - p0, color};
        };
        const int lo = pixel(across - hw), hi = pixel(across + hw);
        emit(lanes[0], rect(start, end, lo, hi, core));
        for (float side : {-1.0f, 1.0f}) {
            float s0 = start, s1 = end;
            // Outside a turn the fade runs on round the corner; inside it stops where the
            // other piece begins.
            if (after != 0.0f)
                s1 = side == after ? bAlong - sign * hb : end + sign;
            if (before != 0.0f && side == before)
                s0 = aAlong - sign * ha;
            const int row = side < 0.0f ? lo - 1 : hi;
            emit(lanes[side < 0.0f ? 1 : 2], rect(s0, s1, row, row + 1, fade));
        }
    }
    for (Pending& p : lanes)
        fill(p);
    return true;
}

}  // namespace Engine
