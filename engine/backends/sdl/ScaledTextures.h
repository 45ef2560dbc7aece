#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>

namespace Engine::Sdl {

// Copies of sprite textures made at exactly the pixel size and tint they are drawn with.
// SDL's software renderer blits an unscaled, unmodulated texture several times faster than
// it scales or tints one on the fly, and most of the screen (panels, buttons, counters) is
// drawn the same way frame after frame. A copy is made only once the same draw has come in
// for a few frames in a row, so an animation (a fade, a pop-in) keeps drawing directly and
// does not make a texture per frame. Copies not drawn for a while stay while the copies are
// few, so a van that turns a corner now and then, or a marker popping in, finds its copies
// again instead of making them anew each time; once the copies hold more than a share of
// their budget, the ones unseen longest are released first.
//
// A copy comes in the form its draw uses: a run-length coded surface for a blit straight onto
// a software renderer's screen (it copies its opaque runs, blends only its edge and skips its
// clear corners, where a blended texture copy blends every pixel of its box), or a texture
// otherwise. Only the form drawn is made, so a copy's pixels are held once.
//
// Turned copies serve sprites drawn at an angle (vans driving and turning): the software
// renderer textures triangles pixel by pixel through a slow generic path, where a copy turned
// in advance is an ordinary blended blit. Angles are rounded to one of kTurnSteps steps, under
// a degree and a half off, well under a pixel at the corners of anything drawn on the map.
class ScaledTextures {
  public:
    static constexpr int kStableFrames = 3;
    static constexpr int64_t kEvictAfterFrames = 120;
    static constexpr int kMaxSide = 4096;
    static constexpr int kTurnSteps = 128;
    // Turned copies are capped in size (a sprite turning through every step holds up to
    // kTurnSteps of them, about 16 MB at the cap) and in how many are made
    // in one frame, so a fleet coming into view spreads the work instead of stalling a frame.
    static constexpr int kMaxTurnedSide = 128;
    static constexpr int kTurnedPerFrame = 48;
    // All copies together hold at most this many screens' worth of pixels. Past it, copies
    // not drawn in the last frames make room; when every copy is in use, a new draw goes
    // without one (drawn directly, as while it settles) rather than growing without bound.
    // No one copy is bigger than a screen. A coded copy counts the pixels it keeps.
    static constexpr int kBudgetScreens = 4;
    // Copies unseen for kEvictAfterFrames are released only while all the copies hold more
    // than this many quarters of the budget, so a new draw finds room without a sweep.
    static constexpr int kKeepQuarters = 3;

    enum class Form { Texture, Coded };

    struct Copy {
        SDL_Texture* texture = nullptr;  // the Texture form
        SDL_Surface* surface = nullptr;  // the Coded form
        int width = 0;                   // a turned copy's box, its picture centred
        int height = 0;
        explicit operator bool() const { return texture || surface; }
    };

    explicit ScaledTextures(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~ScaledTextures();
    ScaledTextures(const ScaledTextures&) = delete;
    ScaledTextures& operator=(const ScaledTextures&) = delete;

    // The part `src` of `source` (ARGB8888) scaled to `width` x `height` and multiplied by
    // `tint`, in `form`; empty while the draw is not yet steady (or the copy cannot be made).
    Copy Get(SDL_Surface* source, const SDL_Rect& src, int width, int height, SDL_Color tint,
             Form form = Form::Texture);

    // The same copy turned by `turn` steps of 360 / kTurnSteps degrees (clockwise on screen).
    // Once the sprite has been drawn at this size and tint for a few frames, every angle it
    // turns through gets its copy at once, so a van keeps its copies through a turn.
    Copy GetTurned(SDL_Surface* source, const SDL_Rect& src, int width, int height, SDL_Color tint, int turn,
                   Form form = Form::Texture);

    // The same copy as plain pixels (ARGB8888, never run-length coded) for drawing part of it
    // pixel by pixel, or null while the draw is not yet steady (or it cannot be made).
    SDL_Surface* GetPixels(SDL_Surface* source, const SDL_Rect& src, int width, int height, SDL_Color tint);

    // The step nearest to an angle in degrees (any value; not a number answers 0).
    static int TurnOf(double degrees);

    void EndFrame();
    // Releases every copy (the sources are about to go).
    void Clear();
    // Releases the copies made from `source`, which is about to go.
    void Forget(const SDL_Surface* source);

    size_t size() const { return _entries.size(); }
    // Draws so far that will get a copy once they have come in for a few more frames.
    uint64_t pending() const { return _pending; }
    uint64_t texturesCreated() const { return _texturesCreated; }
    // The pixels the copies hold, in bytes.
    size_t bytes() const { return _bytes; }
    // The budget for the copies, in bytes: kBudgetScreens screens of the renderer's output.
    size_t budget() const;

    // Scales and tints into a new surface; null on failure. Public for tests.
    static SDL_Surface* Make(SDL_Surface* source, const SDL_Rect& src, int width, int height, SDL_Color tint);
    // `upright` (ARGB8888) turned by `turn` steps about its centre into a box that holds it,
    // sampled bilinearly; null on failure. Public for tests.
    static SDL_Surface* Turn(SDL_Surface* upright, int turn);

  private:
    struct Key {
        const SDL_Surface* surface;
        int sx, sy, sw, sh, w, h;
        uint32_t rgba;
        // 0 upright; 1..kTurnSteps-1 a turned copy; -1 how steadily the turned draws come in;
        // kPlain the upright copy as plain pixels.
        int turn = 0;
        bool operator==(const Key&) const = default;
    };
    static constexpr int kPlain = -2;
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int64_t lastFrame = 0;
        int streak = 0;
        bool failed = false;
        int width = 0;
        int height = 0;
        SDL_Surface* surface = nullptr;  // the Coded form, or the plain pixels of GetPixels
        size_t bytes = 0;
        bool Has(Form form) const { return form == Form::Coded ? surface != nullptr : texture != nullptr; }
        Copy copy() const { return {texture, surface, width, height}; }
    };
    // Counts a draw of `e` in this frame; answers whether it has come in steadily.
    bool Steady(Entry& e);
    // Whether a copy missing from `e` may be made now: not one that failed, nor one whose
    // size is still settling (counted as pending).
    bool MayMake(Entry& e);
    // Makes `e`'s copy in `form` from `made`, which it takes.
    bool Adopt(Entry& e, SDL_Surface* made, Form form);
    void Release(Entry& e);
    // Whether a copy of about `w` x `h` pixels fits the budget, after releasing copies not
    // drawn lately (at most one such sweep a frame).
    bool Fits(int w, int h);

    SDL_Renderer* _renderer;
    std::unordered_map<Key, Entry, KeyHash> _entries;
    int64_t _frame = 1;
    uint64_t _texturesCreated = 0;
    uint64_t _pending = 0;
    int _turnedThisFrame = 0;
    size_t _bytes = 0;
    int64_t _sweptFrame = 0;
    // Reused by EndFrame to release the copies unseen longest first.
    std::vector<std::pair<int64_t, Key>> _unseen;
};

}  // namespace Engine::Sdl
