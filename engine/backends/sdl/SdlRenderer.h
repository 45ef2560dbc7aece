#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/Color.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/LineGeometry.h"
#include "engine/backends/sdl/ScaledTextures.h"
#include "engine/backends/sdl/SpriteTextures.h"
#include "engine/backends/sdl/TextCache.h"

namespace Engine {
class Runtime;
class Transform;
class Camera;
class Sprite;
}  // namespace Engine

namespace Engine::Sdl {

// Paints one frame of the engine's draw lists: the world's (WorldDrawList: sprites, strips,
// particles, and the ground's cached picture by its key), with the interface's world-canvas
// items in between by sorting order, then the rest of the interface's (UIDrawList). It never
// walks the scene itself. Geometry is gathered into a reused vertex batch and handed to
// SDL_RenderGeometry whenever the texture changes, so a steady frame allocates nothing.
class SdlRenderer {
  public:
    SdlRenderer(Runtime& runtime, SDL_Renderer* renderer, TextCache& text);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The surface the software renderer puts the screen in, or null (any other renderer):
    // with it, cached copies are blitted onto it straight from run-length coded surfaces.
    void SetScreenSurface(SDL_Surface* screen) { _screen = screen; }

    // Clears to the main camera's background and draws everything.
    void Draw(int pixelWidth, int pixelHeight);

    // The renderer lost its textures (device reset): load them again as they are drawn.
    void ResetTextures();

    // Textures made so far (sprites and text), for the warm-up check of the benchmark.
    uint64_t texturesCreated() const;
    // Triangles handed to SDL in the last frame.
    int trianglesLastFrame() const { return _trianglesLastFrame; }
    // How often the picture of the static renderers at the bottom of the world was drawn.
    uint64_t staticLayerDraws() const { return _layerDraws; }

    // Radial fill as a triangle fan over a quad (corners bottom-left, top-left, top-right,
    // bottom-right, in pixels), in the quad's own 0..1 space: where the pie starts (degrees
    // counter-clockwise from +x, y up) and how far it sweeps. Appends to `out` the fan's
    // outline points (centre first); public for tests.
    static void RadialFanPoints(float startDegrees, float sweepDegrees, std::vector<Vector2>& outNormalized);

    // Narrows a scaled copy of `src` onto `dst` to the whole texels that reach a screen of that
    // size, keeping the scale; false when none does. Public for tests.
    static bool ClipScaledCopy(SDL_Rect& src, SDL_FRect& dst, int screenWidth, int screenHeight);

    // Corners in a transform's own space to world space. Where every parent scales evenly
    // (as a map's objects and UI do) the object's world place, turn and scale are applied
    // once, instead of walking the parents for every corner; answers the same points but for
    // rounding. Public for tests.
    static void ToWorld(const Transform& transform, const Vector3 local[4], Vector3 world[4]);

  private:
    void DrawWorld(Camera& camera);
    void Clear(const Color& background);
    void Paint(const WorldDrawList::Item& item);
    // Puts the ground (the static layer) on the screen from its cached picture, drawing it
    // again first when anything in it changed; false when there is none or the renderer
    // cannot keep a picture (then it is drawn with the rest).
    bool DrawStaticLayer(Camera& camera);
    // Puts the ground's picture on the screen; false when it has to go through the renderer.
    bool CopyLayerToScreen();
    void PaintSprite(const WorldDrawList::SpriteDraw& sprite);
    void PaintParticles(const WorldDrawList::ParticleSet& particles);
    void DrawUI();
    // The interface items of world canvases drawn below `sortingOrder` that are not drawn yet:
    // a world canvas takes its place among the world's renderers by its sorting order.
    void DrawWorldUIBelow(int sortingOrder);
    void PaintUI(const UIDrawList::Item& item);
    void PaintImage(const UIDrawList::ImageDraw& image);
    void PaintText(const UIDrawList::TextDraw& text);
    // One rendered text picture (a whole text or one glyph of a number) at whole pixels,
    // `scale` times its own size.
    void DrawTextPicture(const TextCache::Entry& e, float x, float y, uint8_t alpha, float scale);
    // A radial fill over a quad: the pie from `start` degrees sweeping `sweep` degrees.
    void Radial(const SpriteTextures::Texture* texture, const Vector2 corners[4], SDL_FRect uv,
                SDL_Color color, float start, float sweep);

    // The part of a pie from `start` to `end` degrees inside one quarter of an upright image
    // (corners in whole pixels), blended straight onto the screen surface from a copy at the
    // quarter's size; false when it has to be drawn as triangles.
    bool PieInQuarter(const SpriteTextures::Texture* texture, const Vector2 corners[4], SDL_FRect uv,
                      SDL_Color color, float start, float end);
    // A textured (or plain, texture null) quad from four screen corners: bottom-left,
    // top-left, top-right, bottom-right; `uv` the texture rectangle in 0..1 (top-left origin).
    void Quad(const SpriteTextures::Texture* texture, const Vector2 corners[4], SDL_FRect uv, SDL_Color color,
              bool flipX = false, bool flipY = false);
    // A turned, unmirrored rectangle from a copy turned in advance (see ScaledTextures);
    // false when there is none yet.
    bool TurnedCopy(const SpriteTextures::Texture* texture, const Vector2 corners[4], SDL_FRect uv,
                    SDL_Color color);
    // Upright rectangles turned by quarter turns or mirrored, drawn as one copy; false for
    // anything else.
    bool QuarterTurn(const SpriteTextures::Texture* texture, const Vector2 corners[4], SDL_FRect uv,
                     SDL_Color color, bool flipX, bool flipY);
    // A strip of widths along screen points (lines, trails), as LineGeometry lays it out.
    void Strip(const Vector2* points, const float* halfWidths, const LineGeometry::Color8* colors, int count,
               bool closed);
    // Blits a run-length coded copy onto the screen surface at (x, y), after everything drawn
    // before it; false when there is no screen surface to blit onto here (then the copy's
    // texture is drawn instead).
    bool BlitToScreen(SDL_Surface* copy, int x, int y);
    // The form of a sprite copy that this draw can paint: coded for a blit onto the software
    // screen, a texture while drawing the ground's layer or through a GPU renderer.
    ScaledTextures::Form CopyForm() const;
    // Paints `copy` with its top left at (left, top); false when it could not be.
    bool PaintCopy(const ScaledTextures::Copy& copy, float left, float top);
    void UseTexture(SDL_Texture* texture);
    void Flush();

    // The sprite's texture and the part of it the sprite shows; null when it cannot be loaded.
    // `corners` (screen, as Quad takes them) tell the size it is drawn at; null: full size.
    const SpriteTextures::Texture* TextureOf(const Sprite& sprite, SDL_FRect& uv,
                                             const Vector2* corners = nullptr);
    void WatchSpriteReplacements();
    SDL_Texture* DotTexture();
    // One white texel: what plain colour is drawn with.
    SDL_Texture* WhiteTexture();

    Runtime& _runtime;
    SDL_Renderer* _sdl;
    WorldDrawList _world;
    TextCache& _text;
    std::unique_ptr<SpriteTextures> _sprites;
    ScaledTextures _scaled;
    SDL_Texture* _dot = nullptr;
    SDL_Texture* _white = nullptr;
    bool _whiteFailed = false;
    uint64_t _dotsCreated = 0;

    SDL_Surface* _screen = nullptr;
    bool _drawingLayer = false;

    SDL_Texture* _layer = nullptr;
    // The ground's picture read back into memory, so it can be copied onto the software
    // screen a row at a time: many times faster than the renderer copies a texture.
    SDL_Surface* _layerPixels = nullptr;
    bool _layerPixelsValid = false;
    int _layerWidth = 0;
    int _layerHeight = 0;
    // What the ground's picture was drawn for.
    WorldDrawList::LayerKey _layerKey;
    bool _layerValid = false;
    bool _layerBroken = false;
    uint64_t _layersCreated = 0;
    uint64_t _layerDraws = 0;

    SDL_Texture* _batchTexture = nullptr;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    // This frame's interface draw list and how much of it is drawn.
    UIDrawList _ui;
    size_t _uiDrawn = 0;
    int _triangles = 0;
    int _trianglesLastFrame = 0;

    // Reused scratch, so drawing fills never allocates once warm.
    std::vector<Vector2> _fan;
    LineGeometry _lines;
    bool _exactLines = false;
    TextCache::GlyphRun _run;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
};

}  // namespace Engine::Sdl
