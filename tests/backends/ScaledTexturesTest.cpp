#include "engine/backends/sdl/ScaledTextures.h"

#include "engine/Render/Sprite.h"
#include "engine/backends/sdl/SpriteTextures.h"

#include <cmath>

#include "SdlFixture.h"

namespace {

using Engine::Sdl::ScaledTextures;
using Engine::Sdl::SpriteTextures;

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

TEST(ScaledTexturesTurn, StepsAndTurnedPictures) {
    constexpr int kSteps = ScaledTextures::kTurnSteps;
    const struct {
        double degrees;
        int turn;
    } cases[] = {{0.0, 0},   {90.0, kSteps / 4},         {-90.0, kSteps * 3 / 4}, {180.0, kSteps / 2},
                 {359.9, 0}, {720.0 + 45.0, kSteps / 8}, {std::nan(""), 0},       {1e30, 0}};
    for (const auto& c : cases) {
        int turn = ScaledTextures::TurnOf(c.degrees);
        EXPECT_GE(turn, 0) << c.degrees;
        EXPECT_LT(turn, kSteps) << c.degrees;
        if (std::isfinite(c.degrees) && std::fabs(c.degrees) < 1e6) {
            EXPECT_EQ(turn, c.turn) << c.degrees;
        }
    }
    // A wide red bar turned a quarter (clockwise on screen) stands up: red along the middle
    // column, clear at the left and right of the box, nothing darkened at the rim.
    SDL_Surface* bar = Solid(20, 6, 0xFFFF0000u);
    SDL_Surface* up = ScaledTextures::Turn(bar, kSteps / 4);
    ASSERT_NE(up, nullptr);
    EXPECT_GE(up->h, 20);
    EXPECT_LE(up->h, 24);
    EXPECT_LE(up->w, 10);
    EXPECT_EQ(At(up, up->w / 2, up->h / 2), 0xFFFF0000u);
    EXPECT_EQ(At(up, up->w / 2, 2), 0xFFFF0000u);
    EXPECT_EQ(At(up, 0, up->h / 2) >> 24, 0u);
    for (int y = 0; y < up->h; ++y)
        for (int x = 0; x < up->w; ++x) {
            Uint32 p = At(up, x, y);
            if (p >> 24) {
                EXPECT_EQ(p & 0xFFFFFFu, 0xFF0000u) << x << "," << y;
            }
        }
    SDL_FreeSurface(up);
    // Half a turn keeps the size.
    SDL_Surface* back = ScaledTextures::Turn(bar, kSteps / 2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(At(back, back->w / 2, back->h / 2), 0xFFFF0000u);
    EXPECT_LE(back->w, 24);
    SDL_FreeSurface(back);
    SDL_FreeSurface(bar);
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
        copy = cache.Get(src, all, 20, 20, {255, 255, 255, 255}).texture;
        cache.EndFrame();
        ++frames;
    }
    EXPECT_EQ(frames, ScaledTextures::kStableFrames);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(cache.Get(src, all, 20, 20, {255, 255, 255, 255}).texture, copy);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.texturesCreated(), 1u);
    // A fade changes alpha every frame: it never gets copies of its own.
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(cache.Get(src, all, 20, 20, {255, 255, 255, static_cast<Uint8>(i)}));
        cache.EndFrame();
    }
    EXPECT_EQ(cache.texturesCreated(), 1u);
    // Long unseen: the fade's bookkeeping goes; the copy stays while the copies are few, and
    // is found again.
    for (int i = 0; i < 200; ++i)
        cache.EndFrame();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.Get(src, all, 20, 20, {255, 255, 255, 255}).texture, copy);
    EXPECT_EQ(cache.texturesCreated(), 1u);
    SDL_FreeSurface(src);
}

TEST_F(ScaledTexturesTest, CopiesLongUnseenGoOldestFirstOnceTheyHoldMostOfTheBudget) {
    ScaledTextures cache(backend->display().renderer());
    int w = 0, h = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(backend->display().renderer(), &w, &h), 0);
    SDL_Surface* src = Solid(64, 64, 0xFF2E86DEu);
    SDL_Rect all{0, 0, 64, 64};
    // Four copies of about a screen each, made one after another and then no longer drawn.
    auto draw = [&](int i) {
        return cache.Get(src, all, w, h - i, {255, 255, 255, 255}, ScaledTextures::Form::Coded);
    };
    for (int i = 0; i < 4; ++i) {
        for (int f = 0; f < ScaledTextures::kStableFrames; ++f) {
            EXPECT_EQ(static_cast<bool>(draw(i)), f == ScaledTextures::kStableFrames - 1) << i;
            cache.EndFrame();
        }
    }
    ASSERT_EQ(cache.texturesCreated(), 4u);
    for (int i = 0; i < ScaledTextures::kEvictAfterFrames + 60; ++i)
        cache.EndFrame();
    // Four screens are more than the copies may keep unseen: the oldest made room.
    EXPECT_LE(cache.bytes(), cache.budget() / 4 * ScaledTextures::kKeepQuarters);
    EXPECT_FALSE(draw(0));
    EXPECT_TRUE(draw(3).surface);
    EXPECT_EQ(cache.texturesCreated(), 4u);
    SDL_FreeSurface(src);
}

TEST_F(ScaledTexturesTest, CopiesKeepToTheirBudgetAndMakeRoomFromCopiesNoLongerDrawn) {
    ScaledTextures cache(backend->display().renderer());
    int w = 0, h = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(backend->display().renderer(), &w, &h), 0);
    EXPECT_EQ(cache.budget(), static_cast<size_t>(w) * h * 4 * ScaledTextures::kBudgetScreens);
    SDL_Surface* src = Solid(64, 64, 0xFF2E86DEu);
    SDL_Rect all{0, 0, 64, 64};
    // Screen-sized copies, all drawn every frame: the budget holds as many, the next waits.
    const int fit = ScaledTextures::kBudgetScreens;
    auto drawAll = [&](int count, int first = 0) {
        int made = 0;
        for (int i = first; i < first + count; ++i)
            made += static_cast<bool>(cache.Get(src, all, w, h - i, {255, 255, 255, 255}));
        cache.EndFrame();
        return made;
    };
    for (int f = 0; f < ScaledTextures::kStableFrames + 2; ++f)
        drawAll(fit + 1);
    EXPECT_EQ(drawAll(fit + 1), fit);
    EXPECT_LE(cache.bytes(), cache.budget());
    // Once the first ones are no longer drawn, the waiting draw gets its copy.
    for (int f = 0; f < 3; ++f)
        drawAll(1, fit);
    EXPECT_EQ(drawAll(1, fit), 1);
    EXPECT_LE(cache.bytes(), cache.budget());
    cache.Clear();
    EXPECT_EQ(cache.bytes(), 0u);
    SDL_FreeSurface(src);
}

TEST(SpriteTexturesScale, RoundsUpToAnEighthAndNeverAboveTheWholePicture) {
    const std::pair<float, float> cases[] = {{0.0f, 0.125f},  {0.01f, 0.125f}, {0.5f, 0.5f},
                                             {0.51f, 0.625f}, {0.99f, 1.0f},   {1.0f, 1.0f},
                                             {3.0f, 1.0f},    {-2.0f, 0.125f}, {NAN, 1.0f}};
    for (const auto& [drawn, kept] : cases)
        EXPECT_EQ(SpriteTextures::ScaleFor(drawn), kept) << drawn;
}

TEST_F(ScaledTexturesTest, ASpriteTextureIsKeptAtItsDrawnSizeAndLoadedAgainWhenDrawnLarger) {
    SpriteTextures textures(backend->display().renderer());
    int replaced = 0;
    textures.OnReplace([&](const SpriteTextures::Texture& old) {
        ++replaced;
        EXPECT_EQ(old.width, 200);
    });
    // Opaque blue with a clear right half: shrinking must not darken the blue where they meet.
    std::vector<uint8_t> rgba(400 * 200 * 4, 0);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * 400 + x) * 4];
            p[0] = 0x2E, p[1] = 0x86, p[2] = 0xDE, p[3] = 255;
        }
    auto sprite = Engine::Sprite::CreateFromPixels("Half", 400, 200, std::move(rgba));

    const SpriteTextures::Texture* t = &textures.Get(*sprite, 0.5f);
    EXPECT_EQ(t->width, 200);
    EXPECT_EQ(t->height, 100);
    EXPECT_EQ(t->sourceWidth, 400);
    EXPECT_EQ(t->sourceHeight, 200);
    ASSERT_NE(t->surface, nullptr);
    for (int x = 0; x < t->width; ++x) {
        const Uint32 p = At(t->surface, x, 50);
        if (p >> 24) {
            EXPECT_EQ(p & 0xFFFFFFu, 0x2E86DEu) << x << ": " << std::hex << p;
        }
    }
    // A pop-in's overshoot stretches what is kept; drawn nearly whole, it is loaded again.
    EXPECT_EQ(textures.Get(*sprite, 0.55f).width, 200);
    EXPECT_EQ(replaced, 0);
    t = &textures.Get(*sprite, 0.9f);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(t->width, 400);
    EXPECT_EQ(t->scale, 1.0f);
    EXPECT_EQ(textures.Get(*sprite, 4.0f).width, 400);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(textures.size(), 1u);
}

}  // namespace
