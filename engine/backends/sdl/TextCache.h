#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/backends/sdl/FontLocator.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace Engine::Sdl {

// How a piece of text looks once rendered. Alpha is not part of it: fades apply alpha when
// the texture is drawn, so fading text never renders again.
struct TextStyle {
    FontFace face = FontFace::Regular;
    int pixelSize = 16;
    uint32_t rgb = 0xFFFFFF;  // 0xRRGGBB
    int wrapWidth = 0;        // > 0 breaks lines at this pixel width; '\n' always breaks
    uint8_t align = 0;        // lines of several: 0 left, 1 centre, 2 right
    int outlinePixels = 0;    // a dark edge behind the letters when > 0
    uint32_t outlineRgb = 0;

    bool operator==(const TextStyle&) const = default;
};

// Text is rendered once and kept as a texture for as long as it keeps being drawn, keyed by
// the text and its style (face, pixel size, colour, wrap, outline). Unchanged text costs no
// new texture, no allocation and no rasterising per frame. Text not drawn for a while stays
// while the cache is small: a phrase a customer says now and then, minutes apart, is rendered
// once. Past a budget of pixels the longest unused go first, so ticking text does not pile up
// textures.
class TextCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // null when the text could not be rendered
        int width = 0;
        int height = 0;
        int64_t lastUsedFrame = 0;
        // The same pixels as a run-length coded surface when surfaces are kept, else null.
        SDL_Surface* surface = nullptr;
    };

    // Entries not drawn for this many frames are released while the cache holds more than
    // kKeptPixels of text (about 2 MB as textures). The glyphs of a look not drawn for
    // kForgetAfterFrames (a minute) go.
    static constexpr int64_t kEvictAfterFrames = 120;
    static constexpr int64_t kForgetAfterFrames = 3600;
    static constexpr int64_t kKeptPixels = 512 * 1024;
    static constexpr int kMinPixelSize = 2;
    static constexpr int kMaxPixelSize = 512;

    TextCache(SDL_Renderer* renderer, std::string regularFontPath, std::string boldFontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The rendered text, or null for empty text or a font that cannot be opened.
    const Entry* Get(std::string_view text, const TextStyle& style);

    // A number drawn a glyph at a time: each glyph's own entry and where it goes in the
    // picture the whole text would make, which it reproduces pixel for pixel. A counter that
    // rolls through a new value every frame then makes no texture at all once its digits are
    // there.
    static constexpr int kMaxRun = 24;
    struct GlyphRun {
        const Entry* glyphs[kMaxRun];
        int x[kMaxRun];
        int count = 0;
        int width = 0;
        int height = 0;
    };
    // Fills `run` for one line of digits and signs (no wrapping, no outline) in a font whose
    // layout of them has no kerning, as checked against the font itself; false for anything
    // else, which Get draws whole.
    bool GetRun(std::string_view text, const TextStyle& style, GlyphRun& run);
    // What to draw for a text: its whole picture (kept whole, or an outlined amount composed,
    // see GetComposed), or (null with `run` filled) a number's glyphs; null with an empty run
    // for nothing. A number goes glyph by glyph, rolling or not, unless its whole picture is
    // already kept.
    const Entry* GetForDrawing(std::string_view text, const TextStyle& style, GlyphRun& run);

    // An outlined amount ("+45$", the reward labels) put together from the outline and the
    // letter of each character, laid out as the font lays out the whole text and composed as
    // it composes it (each layer's glyphs merged, the letters over the outline): the same
    // pixels as its whole picture, checked against the font once per look. It goes into one
    // of a few pictures kept for such texts and used again for the next one, so a new amount
    // makes no texture. Null for anything else (Get draws it whole) or while the look's check
    // fails.
    const Entry* GetComposed(std::string_view text, const TextStyle& style);
    static constexpr std::string_view kComposedCharacters = "0123456789+-$";
    // Pictures kept for composed texts: more than are on the screen at once in play.
    static constexpr size_t kComposedSlots = 48;

    // The characters a run may hold.
    static constexpr std::string_view kRunCharacters = "0123456789+-";

    // Measuring never makes a texture. Widths of several lines answer the widest.
    int MeasureWidth(std::string_view text, FontFace face, int pixelSize);
    int LineHeight(FontFace face, int pixelSize);

    // The font at a pixel size (with an outline that many pixels wide), opened on first use;
    // null when the file cannot be opened.
    TTF_Font* Font(FontFace face, int pixelSize, int outlinePixels = 0);

    // Whether text rendered from now on also keeps its pixels as a run-length coded surface,
    // for blitting straight onto a software renderer's screen (mostly clear pixels, skipped).
    void KeepSurfaces(bool keep) { _keepSurfaces = keep; }

    // Ends a frame: ages entries and releases those not drawn recently.
    void EndFrame();
    // Releases every texture (the renderer is going away or was reset).
    void Clear();

    // Texts kept whole (glyphs of numbers are kept apart).
    size_t size() const { return _entries.size(); }
    // Pixels of all the text kept.
    int64_t pixels() const { return _pixels; }
    uint64_t texturesCreated() const { return _texturesCreated; }
    int64_t frame() const { return _frame; }

    static int ClampSize(int pixelSize);

  private:
    struct Key {
        std::string text;
        TextStyle style;
    };
    struct KeyView {
        std::string_view text;
        TextStyle style;
    };
    struct StyleHash {
        size_t operator()(const TextStyle& s, size_t seed) const;
        size_t operator()(const TextStyle& s) const { return (*this)(s, 0); }
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.style}); }
    };
    struct KeyEq {
        using is_transparent = void;
        static KeyView V(const Key& k) { return {k.text, k.style}; }
        static const KeyView& V(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const KeyView& x = V(a);
            const KeyView& y = V(b);
            return x.style == y.style && x.text == y.text;
        }
    };

    Entry Render(std::string_view text, const TextStyle& style);
    // The whole text's picture as the font makes it (null when it cannot); the caller frees it.
    SDL_Surface* RenderSurface(std::string_view text, const TextStyle& style);

    // How a face at a size lays out the run characters, measured once.
    struct RunLayout {
        bool usable = false;
        int advance[kRunCharacters.size()] = {};  // in 64ths of a pixel
        int left[kRunCharacters.size()] = {};     // ink's start from the pen
        int right[kRunCharacters.size()] = {};    // ink's end from the pen
        int height = 0;
    };
    const RunLayout& LayoutOf(FontFace face, int pixelSize);
    static int RunIndex(char c);
    // The run characters of one look, each rendered on first use.
    struct GlyphSet {
        const RunLayout* layout = nullptr;
        Entry glyphs[kRunCharacters.size()];
        bool made[kRunCharacters.size()] = {};
        int64_t lastUsedFrame = 0;
    };
    void Release(GlyphSet& set);
    // Glyph places (x may be null) and the width of a line of run characters.
    static void Placement(const RunLayout& layout, std::string_view line, int* x, int& width);

    // The letters and outlines of one outlined look, as pictures (never textures).
    struct OutlinedSet {
        bool checked = false;
        bool usable = false;
        SDL_Surface* fill[kComposedCharacters.size()] = {};
        SDL_Surface* fat[kComposedCharacters.size()] = {};
        int64_t lastUsedFrame = 0;
    };
    // One kept picture of a composed text: its texture is used again for the next text.
    struct ComposedSlot {
        Key key;
        Entry entry;
        int textureWidth = 0;
        int textureHeight = 0;
    };
    // Puts the text together into `_composed` (w x h); false when a glyph is missing.
    bool Compose(std::string_view text, const TextStyle& style, OutlinedSet& set, int& w, int& h);
    bool CheckComposition(const TextStyle& style, OutlinedSet& set);
    void Release(OutlinedSet& set);
    std::unordered_map<TextStyle, OutlinedSet, StyleHash> _outlinedSets;
    std::vector<ComposedSlot> _slots;
    SDL_Surface* _composed = nullptr;  // reused: the outline layer, the whole text in the end
    SDL_Surface* _letters = nullptr;   // reused: the letter layer

    SDL_Renderer* _renderer;
    std::string _paths[2];
    bool _reportedMissing[2] = {false, false};
    std::unordered_map<int, TTF_Font*> _fonts;  // (outline * 2 + face) * 1024 + size
    using EntryMap = std::unordered_map<Key, Entry, KeyHash, KeyEq>;
    EntryMap::iterator Release(EntryMap::iterator it);
    EntryMap _entries;
    std::unordered_map<int, RunLayout> _layouts;  // face * 1024 + size
    std::unordered_map<TextStyle, GlyphSet, StyleHash> _glyphSets;
    std::string _scratch;  // null-terminated copy for SDL_ttf, reused
    int64_t _frame = 1;
    uint64_t _texturesCreated = 0;
    int64_t _pixels = 0;
    // Reused by the sweep: entries not drawn lately, oldest first.
    std::vector<std::pair<int64_t, const Key*>> _stale;
    bool _keepSurfaces = false;
};

}  // namespace Engine::Sdl
