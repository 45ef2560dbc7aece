#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/Color.h"
#include "engine/Render/LineGeometry.h"

namespace Engine {

class Camera;
class RenderList;
class Renderer;
class Sprite;
class Transform;
class UISystem;
class Image;
class Text;
struct UIDrawItem;

// The main camera's world-to-screen mapping, read once a frame: the same arithmetic as
// Camera::WorldToScreenPoint, with what stays put over a frame (the camera's place, the screen)
// read once instead of for every point.
struct ScreenView {
    Vector3 position;
    Quaternion inverse;
    Vector2 half;
    float width = 0.0f;
    float height = 0.0f;
    void Set(const Camera& camera);
    Vector2 ToScreen(const Vector3& world) const;
};

// What the world draws this frame, in screen pixels and in drawing order, built from the render
// list and the main camera: sprites (a picture on four corners), strips (lines and trails as
// points, half widths and colours) and particles (tinted squares). A backend only paints it.
//
// The static layer (the ground: the leading run of static sprites and lines) comes with a key
// that changes whenever its picture would; its items are only built when asked for, so a frame
// whose ground is cached does not touch them.
class WorldDrawList {
  public:
    enum class Kind : uint8_t { Sprite, Strip, Particles };
    struct Item {
        Kind kind;
        int sortingOrder;
        uint32_t index;  // into sprites(), strips() or particleSets()
    };
    struct SpriteDraw {
        const Sprite* sprite;
        Vector2 corners[4];  // bottom-left, top-left, top-right, bottom-right
        Color color;
        bool flipX;
        bool flipY;
    };
    struct StripDraw {
        uint32_t first;  // into points(), halfWidths(), colors()
        int count;
        bool closed;
    };
    struct Particle {
        Vector2 centre;
        float half;  // pixels from the centre to a side
        Color color;
    };
    struct ParticleSet {
        const Sprite* sprite;  // null: the round dot
        uint32_t first;        // into particles()
        uint32_t count;
    };
    // What the ground's picture depends on, bit for bit.
    struct LayerKey {
        uint64_t revision = 0;
        uint64_t transforms = 0;
        int pixelWidth = 0;
        int pixelHeight = 0;
        Color background;
        ScreenView view;
        bool Same(const LayerKey& o) const;
    };

    // The frame's list for a screen of that many pixels: everything after the static layer,
    // and the layer's key.
    void Build(RenderList& list, const Camera& camera, int pixelWidth, int pixelHeight);
    // The static layer's own items, for drawing its picture again.
    void BuildStaticLayer(RenderList& list);

    const ScreenView& view() const { return _view; }
    size_t staticLayerSize() const { return _staticSize; }
    const LayerKey& staticLayerKey() const { return _layerKey; }

    const std::vector<Item>& items() const { return _items; }
    const std::vector<Item>& staticItems() const { return _staticItems; }
    const std::vector<SpriteDraw>& sprites() const { return _sprites; }
    const std::vector<StripDraw>& strips() const { return _strips; }
    const std::vector<Vector2>& points() const { return _points; }
    const std::vector<float>& halfWidths() const { return _halfWidths; }
    const std::vector<LineGeometry::Color8>& colors() const { return _colors; }
    const std::vector<ParticleSet>& particleSets() const { return _particleSets; }
    const std::vector<Particle>& particles() const { return _particles; }

    // Corners in a transform's own space to world space. Where every parent scales evenly
    // (as a map's objects and UI do) the object's world place, turn and scale are applied
    // once, instead of walking the parents for every corner; answers the same points but for
    // rounding.
    static void ToWorld(const Transform& transform, const Vector3 local[4], Vector3 world[4]);

  private:
    void Add(const Renderer& r, std::vector<Item>& into);

    ScreenView _view;
    float _unitsPerPixel = 0.0f;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    double _now = 0.0;
    size_t _staticSize = 0;
    LayerKey _layerKey;
    std::vector<Item> _items;
    std::vector<Item> _staticItems;
    std::vector<SpriteDraw> _sprites;
    std::vector<StripDraw> _strips;
    std::vector<Vector2> _points;
    std::vector<float> _halfWidths;
    std::vector<LineGeometry::Color8> _colors;
    std::vector<ParticleSet> _particleSets;
    std::vector<Particle> _particles;
};

// What the interface draws this frame, in the UI system's order (world canvases, then screen
// canvases), in screen pixels: images on their corners (whole, or a radial fill) and texts in
// their box with the look they are rendered at. A backend only paints it (and, for texts, makes
// or finds the pictures of that look).
class UIDrawList {
  public:
    enum class Kind : uint8_t { Nothing, Image, Text };
    struct Item {
        Kind kind;
        bool worldSpace;   // on a world canvas: drawn among the world's renderers
        int sortingOrder;  // its canvas's
        uint32_t index;    // into images() or texts()
    };
    enum class Fill : uint8_t { Whole, Radial, Empty };
    struct ImageDraw {
        const Sprite* sprite;  // null: plain colour
        Vector2 rect[4];       // the rectangle's corners: bottom-left, top-left, top-right, bottom-right
        Vector2 corners[4];    // where the picture goes (the rectangle, or its middle keeping the
                               // picture's shape)
        Color color;
        Fill fill;
        float start;  // radial fill: where the pie starts and how far it sweeps, in degrees
        float sweep;
    };
    struct TextDraw {
        std::string_view text;
        bool bold;
        int pixelSize;
        uint32_t rgb;  // 0xRRGGBB
        uint8_t alpha;
        uint8_t column;  // 0 left, 1 centre, 2 right
        uint8_t row;     // 0 upper, 1 middle, 2 lower
        int wrapWidth;   // 0: no wrapping
        int outlinePixels;
        uint32_t outlineRgb;
        float left, top, right, bottom;  // the box, in pixels
        // The picture at pixelSize drawn this much larger. A text whose own or parents' scale
        // animates (a pop-in, a popup opening) keeps the size it settles at and its picture
        // is scaled smoothly, rather than rendered anew at every whole font size it passes.
        float scale;
    };

    void Build(UISystem& ui);

    const std::vector<Item>& items() const { return _items; }
    const std::vector<ImageDraw>& images() const { return _images; }
    const std::vector<TextDraw>& texts() const { return _texts; }

  private:
    // The item's rectangle on the screen, corners in the rect transform's order.
    static void ScreenCorners(const UIDrawItem& item, Vector2 screen[4]);
    void AddImage(const UIDrawItem& item, const Image& image, Item& out);
    void AddText(const UIDrawItem& item, const Text& text, Item& out);

    std::vector<Item> _items;
    std::vector<ImageDraw> _images;
    std::vector<TextDraw> _texts;
};

}  // namespace Engine
