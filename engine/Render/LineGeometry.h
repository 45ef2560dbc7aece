#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math/Vector2.h"

namespace Engine {

// The screen geometry of a line or trail: a strip of widths along screen points, as triangles
// with a one-pixel fade at each side (which stands in for anti-aliasing), and the middles of
// pieces along the screen's axes as filled rectangles, which a software renderer blends many
// times faster than it textures triangles. Pure arithmetic: a backend only paints the result.
// Its scratch and output are reused, so a steady frame allocates nothing.
class LineGeometry {
  public:
    struct Color8 {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Color8&) const = default;
    };
    // Laid out as the common position, colour, texture point vertex, so a backend may copy
    // a strip's vertices in one go; the texture point is always zero.
    struct Vertex {
        Vector2 position;
        Color8 color;
        Vector2 uv;
    };
    // Whole pixels: x, y, width, height.
    struct FillRect {
        int x = 0, y = 0, w = 0, h = 0;
        Color8 color;
    };

    struct Options {
        // Joins the last point back to the first (closed strips keep all their triangles).
        bool closed = false;
        // Every piece as triangles, no rectangles: for a picture drawn once in a long while.
        bool exact = false;
        // Where the strip's vertices will start in the backend's batch: indices count from it.
        int firstIndex = 0;
        // The screen, for leaving out lines wholly off it.
        int screenWidth = 0;
        int screenHeight = 0;
    };

    // Builds the strip through `count` points with their half widths (pixels) and colours.
    // False when nothing is drawn: fewer than two distinct points, a point that is not a sane
    // screen position, or the whole line off the screen.
    bool Build(const Vector2* points, const float* halfWidths, const Color8* colors, int count,
               const Options& options);

    // Four vertices a point: the outer fade edge, the two sides of the line, the other edge.
    const std::vector<Vertex>& vertices() const { return _vertices; }
    // Triangles as vertex indices, three apiece.
    const std::vector<int>& indices() const { return _indices; }
    // Filled before the triangles; they never overlap them.
    const std::vector<FillRect>& rects() const { return _rects; }
    int triangles() const { return static_cast<int>(_indices.size() / 3); }

  private:
    bool CoreRects(int n, const float* halfWidths);

    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<FillRect> _rects;
    std::vector<int> _kept;  // the points kept, by index
    std::vector<uint8_t> _coreRect;
    std::vector<Vector2> _segmentDir;
};

}  // namespace Engine
