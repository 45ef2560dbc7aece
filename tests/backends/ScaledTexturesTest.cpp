#include "engine/backends/sdl/ScaledTextures.h"

#include "SdlFixture.h"

namespace {

using Engine::Sdl::ScaledTextures;

SDL_Surface* Solid(int w, int h, Uint32 argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    return s;
}

Uint32 At(SDL_Surface* s, int x, int y) {
    return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
}

TEST(ScaledTexturesMake, ScalesAndMultipliesByTheTint) {
    SDL_Surface* src = Solid(64, 32, 0xFFFFFFFFu);
    SDL_Surface* out = ScaledTextures::Make(src, {0, 0, 64, 32}, 10, 5, {255, 128, 0, 128});
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->w, 10);
    EXPECT_EQ(out->h, 5);
    EXPECT_EQ(At(out, 5, 2), 0x80FF8000u);
    SDL_FreeSurface(out);
    // Big reductions go in halving steps and still land on the exact size.
    out = ScaledTextures::Make(src, {0, 0, 64, 32}, 3, 1, {255, 255, 255, 255});
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->w, 3);
    EXPECT_EQ(out->h, 1);
    SDL_FreeSurface(out);
    // A source rectangle outside the picture makes nothing.
    EXPECT_EQ(ScaledTextures::Make(src, {100, 100, 10, 10}, 5, 5, {255, 255, 255, 255}), nullptr);
    SDL_FreeSurface(src);
}

class ScaledTexturesTest : public SdlFixture {};

TEST_F(ScaledTexturesTest, OnlySteadyDrawsGetACopy) {
    ScaledTextures cache(backend->display().renderer());
    SDL_Surface* src = Solid(32, 32, 0xFF2E86DEu);
    SDL_Rect all{0, 0, 32, 32};
    // Drawn the same way frame after frame: a copy after a few frames, then always that one.
    SDL_Texture* copy = nullptr;
    int frames = 0;
    while (!copy && frames < 10) {
        copy = cache.Get(src, all, 20, 20, {255, 255, 255, 255});
        cache.EndFrame();
        ++frames;
    }
    EXPECT_EQ(frames, ScaledTextures::kStableFrames);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(cache.Get(src, all, 20, 20, {255, 255, 255, 255}), copy);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.texturesCreated(), 1u);
    // A fade changes alpha every frame: it never gets copies of its own.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(cache.Get(src, all, 20, 20, {255, 255, 255, static_cast<Uint8>(i)}), nullptr);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.texturesCreated(), 1u);
    // Old entries, the fade's and the copy no longer drawn, are released.
    for (int i = 0; i < 200; ++i)
        cache.EndFrame();
    EXPECT_EQ(cache.size(), 0u);
    SDL_FreeSurface(src);
}

}  // namespace
