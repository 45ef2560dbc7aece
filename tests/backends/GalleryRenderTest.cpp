/*
 * Draws the gallery scene through the SDL backend and checks the resulting pixels, the texture
 * count and the saved screenshot. The fixture builds the scene and runs a few frames; the tests
 * then find objects by path, turn their screen rectangles into sample points and compare colours
 * within a tolerance. A separate test needs no drawing: it compares the triangles made for radial
 * fills with the image's own answer about which points are filled.
 */
#include <SDL_image.h>

#include <cstdio>
#include <vector>

#include "SdlFixture.h"
#include "app/Gallery/GalleryScene.h"
#include "engine/Core/Scene.h"
#include "engine/Math/Vector2.h"
#include "engine/Render/Color.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/backends/sdl/SdlRenderer.h"

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;

namespace {

SDL_Color Hex(const char* hex) {
    Color c = Color::FromHex(hex);
    return {c.r8(), c.g8(), c.b8(), 255};
}

class GalleryRenderTest : public SdlFixture {
  protected:
    void SetUp() override {
        SdlFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before its runtime and backend are used.
        if (HasFatalFailure())
            return;
        scene = std::make_unique<Engine::Scene>(runtime, "Gallery", 0);
        App::GalleryScene::Build(*scene);
        // Pixels can be read only once the scene has been drawn, so some frames run before any
        // test body.
        ASSERT_TRUE(backend->RunFixed(10));
    }
    void TearDown() override {
        // The scene was built on the fixture's runtime, so it goes first, while that is still up.
        scene.reset();
        SdlFixture::TearDown();
    }

    Rect ScreenRect(const char* path) const {
        Engine::GameObject* go = scene->Find(path);
        // ASSERT cannot be used in a function that returns a value, so a missing object is
        // recorded as a failure and an empty rectangle is returned instead of following a null
        // pointer.
        EXPECT_NE(go, nullptr) << path;
        if (!go)
            return {};
        return static_cast<Engine::RectTransform*>(go->transform())->GetScreenRect();
    }
    // A point on the ring of a radial bar, `dx` of its half-width left (-) or right (+) of
    // the centre: between the white face and the outer edge.
    SDL_Color RingPixel(const char* path, float side) const {
        // With side at +1 or -1 and a bar 100 wide, the sample lies 42 from the centre, 8 short of
        // the outer edge.
        Rect r = ScreenRect(path);
        Vector2 c = r.center();
        return Pixel(static_cast<int>(c.x + side * r.width * 0.42f), static_cast<int>(c.y));
    }

    std::unique_ptr<Engine::Scene> scene;
};

TEST_F(GalleryRenderTest, RadialBarsFillTheirShareOfTheRing) {
    const SDL_Color orange = Hex("#F39C12"), red = Hex("#E74C3C");
    // Half full, from the top, clockwise: the right half is filled and the left is not.
    SDL_Color halfRight = RingPixel(App::GalleryScene::kRadialHalf, +1.0f);
    SDL_Color halfLeft = RingPixel(App::GalleryScene::kRadialHalf, -1.0f);
    // The tolerance allows for small differences in blending, while the far larger distance asked
    // of the left side rules out a partly orange track.
    EXPECT_LT(Distance(halfRight, orange), 30);
    EXPECT_GT(Distance(halfLeft, orange), 150);
    // Empty: neither side; full: both sides, all in the bar's colour.
    SDL_Color emptyLeft = RingPixel(App::GalleryScene::kRadialEmpty, -1.0f);
    SDL_Color emptyRight = RingPixel(App::GalleryScene::kRadialEmpty, +1.0f);
    EXPECT_LT(Distance(emptyLeft, emptyRight), 6);
    EXPECT_LT(Distance(emptyLeft, halfLeft), 6) << "the unfilled track looks the same on every bar";
    EXPECT_LT(Distance(RingPixel(App::GalleryScene::kRadialFull, -1.0f), red), 30);
    EXPECT_LT(Distance(RingPixel(App::GalleryScene::kRadialFull, +1.0f), red), 30);
}

TEST_F(GalleryRenderTest, GreyedButtonLooksGreyedAndTheNormalOneDoesNot) {
    // Both buttons are sampled at the same relative spot, so a difference in colour comes from
    // their state and not from the position.
    auto face = [&](const char* path) {
        Rect r = ScreenRect(path);
        // Left of the label, inside the rounded face.
        return Pixel(static_cast<int>(r.x + r.width * 0.1f), static_cast<int>(r.center().y));
    };
    SDL_Color normal = face(App::GalleryScene::kButtonNormal);
    SDL_Color greyed = face(App::GalleryScene::kButtonGreyed);
    EXPECT_LT(Distance(normal, Hex("#2E86DE")), 24);
    EXPECT_LT(Distance(greyed, Hex("#B2BEC3")), 24);
    EXPECT_GT(Distance(normal, greyed), 100);
}

TEST_F(GalleryRenderTest, CanvasGroupAtHalfAlphaBlendsItsSubtreeHalfway) {
    Rect r = ScreenRect(App::GalleryScene::kHalfAlphaGroup);
    // Right end of the bar, past its label: the dark bar at half alpha over the white card.
    SDL_Color seen = Pixel(static_cast<int>(r.x + r.width * 0.97f - 12), static_cast<int>(r.center().y));
    SDL_Color dark = Hex("#2D3436");
    // Half of the dark colour plus half of white: #2D3436 is (45, 52, 54), which gives (150, 153,
    // 154) after integer division.
    SDL_Color expected{static_cast<Uint8>((dark.r + 255) / 2), static_cast<Uint8>((dark.g + 255) / 2),
                       static_cast<Uint8>((dark.b + 255) / 2), 255};
    EXPECT_LT(Distance(seen, expected), 12);
}

TEST_F(GalleryRenderTest, SteadyFramesMakeNoTextures) {
    // Warm up: text, sprites and the steady scaled copies are made in the first frames.
    ASSERT_TRUE(backend->RunFixed(60));
    // Taken after the warm-up, so the 120 frames that follow must not add even one texture.
    uint64_t before = backend->renderer().texturesCreated();
    ASSERT_TRUE(backend->RunFixed(120));
    EXPECT_EQ(backend->renderer().texturesCreated(), before);
}

TEST_F(GalleryRenderTest, ScreenshotIsTheFrameAsDrawn) {
    std::string path = ::testing::TempDir() + "gallery_shot.png";
    std::string error;
    ASSERT_TRUE(backend->SaveScreenshot(path, error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader chooses the pixel format to suit the file. Converting to ARGB8888 makes each
    // pixel one 32-bit value with alpha in the top byte, as the shifts below expect. The result is
    // a new surface, so the loaded one can be freed at once.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    Rect r = ScreenRect(App::GalleryScene::kButtonNormal);
    int x = static_cast<int>(r.x + r.width * 0.1f), y = static_cast<int>(r.center().y);
    // The pitch is the length of a row in bytes and may include padding, so the row offset comes
    // from it and not from the width; dividing by 4 turns bytes into pixels.
    Uint32 argb = static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x];
    SDL_Color inFile{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                     255};
    EXPECT_EQ(argb >> 24, 0xFFu) << "screenshots are opaque";
    // PNG loses nothing, so the match has to be exact, with no tolerance.
    EXPECT_EQ(Distance(inFile, Pixel(x, y)), 0);
    SDL_FreeSurface(shot);
    std::remove(path.c_str());
}

// ---- the radial fan against the model's own rule for what a fill covers

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // The sign of each cross product tells on which side of an edge p lies. Mixed signs mean
    // outside; a zero, on an edge, counts as inside, and either winding works. For (0,0), (1,0),
    // (0,1), the point (0.2, 0.2) gives 0.2, 0.6, 0.2 and is inside, while (1, 1) gives 1, -1, 1
    // and is outside.
    auto cross = [](Vector2 o, Vector2 u, Vector2 v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

TEST(RadialFan, CoversExactlyWhatTheImageSaysIsFilled) {
    struct Case {
        Engine::Image::Origin360 origin;
        bool clockwise;
        float amount;
    };
    using O = Engine::Image::Origin360;
    // Between them the cases use all four origins and both directions, with amounts from a thin
    // slice to just short of full.
    const Case cases[] = {{O::Bottom, true, 0.1f}, {O::Top, true, 0.5f},    {O::Top, false, 0.5f},
                          {O::Right, true, 0.37f}, {O::Left, false, 0.63f}, {O::Bottom, false, 0.875f},
                          {O::Top, true, 0.999f},  {O::Right, false, 0.25f}};
    for (const Case& k : cases) {
        Engine::Runtime runtime;
        Engine::Scene scene(runtime);
        auto* image = scene.CreateGameObject<Engine::RectTransform>("I")->AddComponent<Engine::Image>();
        image->type = Engine::Image::Type::Filled;
        image->fillOrigin = k.origin;
        image->fillClockwise = k.clockwise;
        image->SetFillAmount(k.amount);
        std::vector<Vector2> fan;
        Engine::Sdl::SdlRenderer::RadialFanPoints(image->FillStartDegrees(), image->FillSweepDegrees(), fan);
        ASSERT_GE(fan.size(), 3u);
        // Counts disagreements in either direction over 40 x 40 = 1600 samples of the unit square.
        int wrong = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                // Off-centre samples, so no row of them lies exactly along a diagonal edge.
                Vector2 p{(static_cast<float>(x) + 0.37f) / 40.0f, (static_cast<float>(y) + 0.61f) / 40.0f};
                bool drawn = false;
                // Every triangle shares fan[0]: five points make (0,1,2), (0,2,3) and (0,3,4). The
                // bound i + 1 keeps the last corner inside the list.
                for (size_t i = 1; i + 1 < fan.size() && !drawn; ++i)
                    drawn = InTriangle(p, fan[0], fan[i], fan[i + 1]);
                if (drawn != image->IsFilledAt(p))
                    ++wrong;
            }
        // Points right on the pie's edge may fall either way.
        EXPECT_LE(wrong, 3) << "origin " << static_cast<int>(k.origin) << " clockwise " << k.clockwise
                            << " amount " << k.amount;
    }
}

}  // namespace
