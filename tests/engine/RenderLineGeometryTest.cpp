#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Render/LineGeometry.h"

using namespace Engine;

namespace {

using Color8 = LineGeometry::Color8;

struct Line {
    std::vector<Vector2> points;
    float halfWidth = 4.0f;
    Color8 color{200, 100, 50, 255};
    LineGeometry::Options options{.screenWidth = 540, .screenHeight = 960};

    bool Build(LineGeometry& g) const {
        std::vector<float> widths(points.size(), halfWidth);
        std::vector<Color8> colors(points.size(), color);
        return g.Build(points.data(), widths.data(), colors.data(), static_cast<int>(points.size()), options);
    }
};

// Whether a pixel centre lies inside a triangle (either winding).
bool Inside(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto side = [](Vector2 o, Vector2 u, Vector2 v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    const float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// Whether a pixel centre is filled by the line's rectangles, or else by its triangles at full
// colour.
bool Covers(const LineGeometry& g, Vector2 p, bool rects) {
    if (rects) {
        for (const LineGeometry::FillRect& r : g.rects())
            if (r.color.a == 255 && p.x >= static_cast<float>(r.x) && p.x < static_cast<float>(r.x + r.w) &&
                p.y >= static_cast<float>(r.y) && p.y < static_cast<float>(r.y + r.h))
                return true;
        return false;
    }
    const auto& v = g.vertices();
    const auto& idx = g.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const auto &a = v[static_cast<size_t>(idx[i])], &b = v[static_cast<size_t>(idx[i + 1])],
                   &c = v[static_cast<size_t>(idx[i + 2])];
        if (a.color.a == 255 && b.color.a == 255 && c.color.a == 255 &&
            Inside(p, a.position, b.position, c.position))
            return true;
    }
    return false;
}

TEST(RenderLineGeometry, NothingIsBuiltForLinesThatCannotOrNeedNotBeSeen) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<Vector2> points;
    };
    const Case cases[] = {
        {"no points", {}},
        {"one point", {{10, 10}}},
        {"all on one spot", {{10, 10}, {10.001f, 10}, {10, 10.002f}}},
        {"wholly left of the screen", {{-300, 100}, {-100, 100}}},
        {"wholly below the screen", {{100, 1000}, {300, 1200}}},
        {"a point at infinity", {{10, 10}, {inf, 10}}},
        {"a point not a number", {{10, 10}, {20, nan}}},
        {"a runaway point", {{10, 10}, {3e6f, 10}}},
    };
    LineGeometry g;
    for (const Case& c : cases) {
        Line line{.points = c.points};
        EXPECT_FALSE(line.Build(g)) << c.what;
    }
    // Just off the screen but within a mitred join's reach it is still built.
    EXPECT_TRUE((Line{.points = {{-10, 100}, {-10, 300}}}).Build(g));
}

// A route along the streets: its pieces (middles and one-pixel fades) are rectangles, never
// also triangles over one pixel (that would blend the line twice there); drawn exact, the
// same middles are triangles. (That the rectangles cover the very pixels the triangles
// would is checked against the software renderer in the backend's tests.)
TEST(RenderLineGeometry, AxisAlignedPiecesBecomeRectanglesAndOnlyThem) {
    const std::vector<Vector2> route = {
        {100.3f, 200.6f}, {300.3f, 200.6f}, {300.3f, 500.2f}, {120.7f, 500.2f}};
    Line fast{.points = route, .halfWidth = 5.3f};
    Line exact = fast;
    exact.options.exact = true;
    LineGeometry a, b;
    ASSERT_TRUE(fast.Build(a));
    ASSERT_TRUE(exact.Build(b));
    EXPECT_TRUE(b.rects().empty());
    EXPECT_EQ(b.triangles(), 3 * 2 * 3) << "three pieces, three bands of two triangles";
    EXPECT_EQ(a.triangles(), 0) << "every piece went to rectangles";
    for (const LineGeometry::FillRect& r : a.rects())
        EXPECT_EQ(r.color.r, 200) << "the line's colour";
    const Vector2 middles[] = {{200.5f, 200.5f}, {300.5f, 350.5f}, {210.5f, 500.5f}};
    for (Vector2 m : middles) {
        EXPECT_TRUE(Covers(a, m, true)) << m.x << "," << m.y;
        EXPECT_FALSE(Covers(a, m, false)) << m.x << "," << m.y;
        EXPECT_TRUE(Covers(b, m, false)) << m.x << "," << m.y;
    }
    // The fade is the pixel row just outside the middle, at half the alpha.
    bool fade = false;
    for (const LineGeometry::FillRect& r : a.rects())
        fade = fade || (r.y == 194 && r.h == 1 && r.x <= 200 && r.x + r.w > 200 && r.color.a == 127);
    EXPECT_TRUE(fade);
}

TEST(RenderLineGeometry, SlantedClosedAndThinLinesKeepTheirTriangles) {
    LineGeometry g;
    Line slanted{.points = {{100, 100}, {200, 180}, {260, 400}}};
    ASSERT_TRUE(slanted.Build(g));
    EXPECT_TRUE(g.rects().empty());
    EXPECT_EQ(g.vertices().size(), 12u) << "four vertices a point";
    EXPECT_EQ(g.triangles(), 12);

    Line loop{.points = {{100, 100}, {300, 100}, {300, 300}, {100, 300}, {100, 100}}};
    loop.options.closed = true;
    ASSERT_TRUE(loop.Build(g));
    EXPECT_TRUE(g.rects().empty()) << "closed strips are all triangles";
    EXPECT_EQ(g.vertices().size(), 16u) << "the repeated last point is dropped";
    EXPECT_EQ(g.triangles(), 4 * 6) << "and the strip closes back to the first";

    // Thinner than a pixel: the core fades with the width instead of vanishing.
    Line hair{.points = {{100, 100}, {300, 100}}, .halfWidth = 0.25f};
    ASSERT_TRUE(hair.Build(g));
    EXPECT_TRUE(g.rects().empty());
    EXPECT_EQ(g.vertices()[1].color.a, 127);
    EXPECT_EQ(g.vertices()[0].color.a, 0) << "the edges are clear";
}

// A hairpin's mitre is limited: no spike across the map.
TEST(RenderLineGeometry, AHairpinTurnDoesNotThrowASpike) {
    LineGeometry g;
    Line hairpin{.points = {{100, 100}, {400, 110}, {100, 120}}, .halfWidth = 6.0f};
    ASSERT_TRUE(hairpin.Build(g));
    for (size_t i = 0; i < g.vertices().size(); ++i)
        EXPECT_LE(Vector2::Distance(g.vertices()[i].position, hairpin.points[i / 4]), 4.0f * (6.0f + 1.0f))
            << "vertex " << i;
}

}  // namespace
