#include "engine/backends/sdl/TextCache.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "SdlFixture.h"
#include "engine/Log/Log.h"

namespace {

using Engine::Sdl::FontFace;
using Engine::Sdl::TextCache;
using Engine::Sdl::TextStyle;

class TextCacheTest : public SdlFixture {};

TEST_F(TextCacheTest, UnchangedTextMakesOneTextureForever) {
    TextCache& cache = backend->text();
    uint64_t before = cache.texturesCreated();
    TextStyle style{.face = FontFace::Bold, .pixelSize = 24, .rgb = 0x2D3436};
    const TextCache::Entry* first = cache.Get("12 345", style);
    ASSERT_NE(first, nullptr);
    for (int frame = 0; frame < 500; ++frame) {
        EXPECT_EQ(cache.Get("12 345", style), first);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.texturesCreated(), before + 1);
}

TEST_F(TextCacheTest, EachLookChangeIsItsOwnEntry) {
    TextCache& cache = backend->text();
    TextStyle base{.pixelSize = 24, .rgb = 0xFFFFFF};
    const TextCache::Entry* plain = cache.Get("LVL 2", base);
    TextStyle variants[5] = {base, base, base, base, base};
    variants[0].rgb = 0xF5C542;
    variants[1].face = FontFace::Bold;
    variants[2].pixelSize = 30;
    variants[3].outlinePixels = 2;
    variants[4].wrapWidth = 40;
    for (const TextStyle& v : variants)
        EXPECT_NE(cache.Get("LVL 2", v), plain);
    EXPECT_NE(cache.Get("LVL 3", base), plain);
    EXPECT_EQ(cache.Get("LVL 2", base), plain);
    EXPECT_EQ(cache.size(), 7u);
}

TEST_F(TextCacheTest, TextNoLongerDrawnIsReleasedPastABudget) {
    TextCache& cache = backend->text();
    TextStyle style{.pixelSize = 40};
    // A clock ticking every frame: each value is drawn once, then never again. Past the
    // budget stay only the values of the last two seconds (drawn lately) and those added
    // since the last sweep.
    int64_t largest = 0;
    for (int value = 0; value < 3000; ++value) {
        const TextCache::Entry* e = cache.Get("0:" + std::to_string(value), style);
        ASSERT_NE(e, nullptr);
        largest = std::max<int64_t>(largest, static_cast<int64_t>(e->width) * e->height);
        cache.EndFrame();
    }
    EXPECT_LE(cache.pixels(), TextCache::kKeptPixels + (TextCache::kEvictAfterFrames + 30) * largest);
    EXPECT_LT(cache.size(), 1000u);
    // What is still drawn stays.
    const TextCache::Entry* kept = cache.Get("kept", style);
    for (int frame = 0; frame < 400; ++frame) {
        ASSERT_EQ(cache.Get("kept", style), kept);
        cache.EndFrame();
    }
}

// A phrase that pops up growing through its sizes after each delivery, a few seconds or
// minutes apart, is rendered once while the cache is small.
TEST_F(TextCacheTest, APhraseThatKeepsPoppingUpIsRenderedOnce) {
    TextCache& cache = backend->text();
    auto pop = [&] {
        for (int size = 2; size <= 19; ++size) {
            ASSERT_NE(cache.Get("Thank you!", TextStyle{.pixelSize = size}), nullptr);
            cache.EndFrame();
        }
    };
    pop();
    const uint64_t made = cache.texturesCreated();
    for (int again = 0; again < 5; ++again) {
        for (int frame = 0; frame < 300; ++frame)
            cache.EndFrame();
        pop();
    }
    for (int frame = 0; frame < 5 * TextCache::kForgetAfterFrames; ++frame)
        cache.EndFrame();
    pop();
    EXPECT_EQ(cache.texturesCreated(), made);
}

TEST_F(TextCacheTest, OddInputDrawsNothingOrSomethingButNeverFails) {
    TextCache& cache = backend->text();
    EXPECT_EQ(cache.Get("", TextStyle{}), nullptr);
    // Sizes are clamped, invalid UTF-8 is rendered as best SDL_ttf can.
    EXPECT_NE(cache.Get("big", TextStyle{.pixelSize = 100000}), nullptr);
    EXPECT_NE(cache.Get("tiny", TextStyle{.pixelSize = -4}), nullptr);
    cache.Get("\xff\xfe broken", TextStyle{});
    EXPECT_EQ(cache.MeasureWidth("", FontFace::Regular, 20), 0);
    int one = cache.MeasureWidth("wide line", FontFace::Regular, 20);
    EXPECT_GT(one, 0);
    EXPECT_EQ(cache.MeasureWidth("short\nwide line", FontFace::Regular, 20), one)
        << "several lines measure the widest";
}

// A number drawn glyph by glyph must put the very pixels the whole text would on the screen,
// in both faces at the sizes the counters and prices come out at on phones and desktops.
TEST_F(TextCacheTest, NumbersDrawnGlyphByGlyphMatchTheWholeTextPixelForPixel) {
    TextCache& cache = backend->text();
    cache.KeepSurfaces(true);
    auto screen = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 700, 120, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0xE8, 0xF0, 0xD0, 0xFF));
        return s;
    };
    const char* numbers[] = {
        "0", "7", "-1", "+25", "10", "101", "1234567890", "-9876543210", "4444", "77", "9223372036854775807"};
    int checked = 0;
    for (FontFace face : {FontFace::Regular, FontFace::Bold})
        for (int size : {9, 13, 18, 23, 28, 31, 40, 47, 56, 72}) {
            const TextStyle style{.face = face, .pixelSize = size, .rgb = 0x2D3436};
            for (const char* n : numbers) {
                TextCache::GlyphRun run;
                if (!cache.GetRun(n, style, run))
                    continue;
                const TextCache::Entry* whole = cache.Get(n, style);
                ASSERT_NE(whole, nullptr);
                ASSERT_EQ(run.width, whole->width) << n << " at " << size;
                ASSERT_EQ(run.height, whole->height) << n << " at " << size;
                SDL_Surface* expected = screen();
                SDL_Surface* drawn = screen();
                SDL_Rect at{5, 5, 0, 0};
                SDL_BlitSurface(whole->surface, nullptr, expected, &at);
                for (int i = 0; i < run.count; ++i) {
                    SDL_Rect glyphAt{5 + run.x[i], 5, 0, 0};
                    SDL_BlitSurface(run.glyphs[i]->surface, nullptr, drawn, &glyphAt);
                }
                EXPECT_EQ(
                    std::memcmp(expected->pixels, drawn->pixels,
                                static_cast<size_t>(expected->pitch) * static_cast<size_t>(expected->h)),
                    0)
                    << n << " at " << size << (face == FontFace::Bold ? " bold" : "");
                SDL_FreeSurface(expected);
                SDL_FreeSurface(drawn);
                ++checked;
            }
        }
    // The counters' own look (bold, the sizes above) goes glyph by glyph, or nothing here is tested.
    TextCache::GlyphRun run;
    EXPECT_TRUE(
        cache.GetRun("153", TextStyle{.face = FontFace::Bold, .pixelSize = 28, .rgb = 0x2D3436}, run));
    EXPECT_GT(checked, 100);
    // Anything else is drawn whole.
    for (const char* other : {"12 345", "LVL 2", "1.5", "3\n4", ""})
        EXPECT_FALSE(cache.GetRun(other, TextStyle{.pixelSize = 28}, run)) << other;
    EXPECT_FALSE(cache.GetRun("12", TextStyle{.pixelSize = 28, .outlinePixels = 2}, run));
    EXPECT_FALSE(cache.GetRun("12", TextStyle{.pixelSize = 28, .wrapWidth = 100}, run));
    EXPECT_FALSE(cache.GetRun(std::string(TextCache::kMaxRun + 1, '1'), TextStyle{.pixelSize = 28}, run));
}

// A rolling counter, slow or fast or settled, makes no texture once its digits are made; a
// number whose whole picture is kept is drawn from it.
TEST_F(TextCacheTest, ARollingNumberMakesNoTexturesOnceItsDigitsAreThere) {
    TextCache& cache = backend->text();
    const TextStyle style{.face = FontFace::Bold, .pixelSize = 28, .rgb = 0x2D3436};
    TextCache::GlyphRun run;
    ASSERT_EQ(cache.GetForDrawing("0123456789+-", style, run), nullptr);
    ASSERT_EQ(run.count, 12);
    const uint64_t before = cache.texturesCreated();
    for (int framesAValue : {1, 5, 20, 400})
        for (int frame = 0; frame < 600; ++frame) {
            const std::string value = std::to_string(100 + frame / framesAValue);
            ASSERT_EQ(cache.GetForDrawing(value, style, run), nullptr) << value;
            ASSERT_GT(run.count, 0);
            cache.EndFrame();
        }
    EXPECT_EQ(cache.texturesCreated(), before);
    const TextCache::Entry* whole = cache.Get("250", style);
    EXPECT_EQ(cache.GetForDrawing("250", style, run), whole);
    EXPECT_EQ(run.count, 0);
    EXPECT_EQ(cache.GetForDrawing("Level", style, run), cache.Get("Level", style)) << "words go whole";
}

// What an entry's picture looks like copied onto a cleared screen at the top left.
std::vector<Uint32> Drawn(SDL_Renderer* r, const TextCache::Entry& e) {
    SDL_SetRenderDrawColor(r, 40, 120, 200, 255);
    SDL_RenderClear(r);
    const SDL_Rect src{0, 0, e.width, e.height};
    SDL_RenderCopy(r, e.texture, &src, &src);
    std::vector<Uint32> px(static_cast<size_t>(e.width) * e.height);
    EXPECT_EQ(SDL_RenderReadPixels(r, &src, SDL_PIXELFORMAT_ARGB8888, px.data(), e.width * 4), 0);
    return px;
}

// A reward label put together from its characters' outlines and letters is the picture the
// font makes of the whole text, at the sizes and outlines labels pop in with.
TEST_F(TextCacheTest, ComposedAmountsMatchTheWholePicturePixelForPixel) {
    TextCache& cache = backend->text();
    SDL_Renderer* r = backend->display().renderer();
    int compared = 0;
    for (int size : {18, 27, 32, 34, 48, 70})
        for (int outline : {1, 2, 3})
            for (const char* text : {"+45$", "+486$", "-7$", "+1000000$", "$", "+11$"}) {
                const TextStyle style{.face = FontFace::Bold,
                                      .pixelSize = size,
                                      .rgb = 0xF5C542,
                                      .outlinePixels = outline,
                                      .outlineRgb = 0x2D3436};
                const TextCache::Entry* composed = cache.GetComposed(text, style);
                if (!composed)
                    continue;  // the font's check said no: drawn whole
                ++compared;
                const int w = composed->width, h = composed->height;
                const std::vector<Uint32> a = Drawn(r, *composed);
                const TextCache::Entry* whole = cache.Get(text, style);
                ASSERT_NE(whole, nullptr);
                ASSERT_EQ(whole->width, w) << text << " " << size;
                ASSERT_EQ(whole->height, h) << text << " " << size;
                EXPECT_EQ(Drawn(r, *whole), a) << text << " at " << size << " outline " << outline;
            }
    EXPECT_GT(compared, 90) << "composed at nearly every size";
    EXPECT_EQ(cache.GetComposed("+4.5$", TextStyle{.pixelSize = 32, .outlinePixels = 2}), nullptr)
        << "a point";
    EXPECT_EQ(cache.GetComposed("+45$", TextStyle{.pixelSize = 32}), nullptr) << "no outline: a run";
}

// Amounts changing every frame, a few or very many on the screen at once, make no texture
// once the kept pictures are there, and each drawn amount is its own picture.
TEST_F(TextCacheTest, NewAmountsMakeNoTextureOnceThePicturesAreKept) {
    TextCache& cache = backend->text();
    const TextStyle style{
        .face = FontFace::Bold, .pixelSize = 34, .rgb = 0xF5C542, .outlinePixels = 2, .outlineRgb = 0x2D3436};
    for (int onScreen : {3, 60}) {
        auto frame = [&](int first) {
            std::vector<const TextCache::Entry*> drawn;
            for (int i = 0; i < onScreen; ++i) {
                const TextCache::Entry* e = cache.GetComposed("+" + std::to_string(first + i) + "$", style);
                ASSERT_NE(e, nullptr);
                if (onScreen <= static_cast<int>(TextCache::kComposedSlots)) {
                    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), e), 0) << "a picture of its own";
                }
                drawn.push_back(e);
            }
            cache.EndFrame();
        };
        frame(900);
        const uint64_t before = cache.texturesCreated();
        for (int f = 0; f < 200; ++f)
            frame(f * 7);
        EXPECT_EQ(cache.texturesCreated(), before) << onScreen << " at once";
    }
}

TEST_F(TextCacheTest, MissingFontFileIsReportedOnceAndDrawsNothing) {
    TextCache cache(backend->display().renderer(), "/nonexistent/DejaVuSans.ttf",
                    "/nonexistent/DejaVuSans-Bold.ttf");
    Engine::LogCapture log;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(cache.Get("hello", TextStyle{.pixelSize = 10 + i}), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

}  // namespace
