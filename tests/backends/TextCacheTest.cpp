#include "engine/backends/sdl/TextCache.h"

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

TEST_F(TextCacheTest, TextNoLongerDrawnIsReleased) {
    TextCache& cache = backend->text();
    TextStyle style{.pixelSize = 20};
    // A counter ticking every frame: each value is drawn once, then never again.
    for (int value = 0; value < 1000; ++value) {
        cache.Get(std::to_string(value), style);
        cache.EndFrame();
    }
    EXPECT_LE(cache.size(), static_cast<size_t>(TextCache::kEvictAfterFrames + 31));
    // What is still drawn stays.
    const TextCache::Entry* kept = cache.Get("kept", style);
    for (int frame = 0; frame < 400; ++frame) {
        ASSERT_EQ(cache.Get("kept", style), kept);
        cache.EndFrame();
    }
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

TEST_F(TextCacheTest, MissingFontFileIsReportedOnceAndDrawsNothing) {
    TextCache cache(backend->display().renderer(), "/nonexistent/DejaVuSans.ttf",
                    "/nonexistent/DejaVuSans-Bold.ttf");
    Engine::LogCapture log;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(cache.Get("hello", TextStyle{.pixelSize = 10 + i}), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

}  // namespace
