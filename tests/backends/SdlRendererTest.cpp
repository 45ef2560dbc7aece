#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "SdlFixture.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Color.h"
#include "engine/Render/LineRenderer.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/backends/sdl/SdlRenderer.h"

using Engine::Color;
using Engine::Vector3;

namespace {

// The pixels of `area` on the screen as drawn so far.
std::vector<Uint32> ReadArea(SDL_Renderer* renderer, const SDL_Rect& area) {
    std::vector<Uint32> px(static_cast<size_t>(area.w * area.h));
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, px.data(), area.w * 4), 0);
    return px;
}

struct ClipCase {
    const char* what;
    SDL_Rect src;
    SDL_FRect dst;
    bool visible;
};

// A scaled copy handed to SDL reaches the screen by at most one texel, keeps its scale and
// still covers every pixel the whole copy would have covered.
TEST(ClipScaledCopy, KeepsOnlyTheTexelsThatReachTheScreen) {
    constexpr int kW = 540, kH = 960;
    const ClipCase cases[] = {
        {"inside the screen", {0, 0, 64, 64}, {100, 100, 128, 128}, true},
        {"a pin zoomed far past every edge", {0, 0, 256, 320}, {-2635, -8409, 6827, 8533}, true},
        {"over the left and top edges only", {10, 20, 100, 50}, {-333.3f, -77.7f, 700, 350}, true},
        {"shrunk, past the right edge", {0, 0, 2000, 1000}, {400, 10, 500, 250}, true},
        {"wholly above the screen", {0, 0, 256, 320}, {-2615, -9316, 6826, 8534}, false},
        {"wholly right of the screen", {0, 0, 32, 32}, {541, 0, 64, 64}, false},
        {"empty source", {0, 0, 0, 32}, {0, 0, 64, 64}, false},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Rect src = c.src;
        SDL_FRect dst = c.dst;
        ASSERT_EQ(Engine::Sdl::SdlRenderer::ClipScaledCopy(src, dst, kW, kH), c.visible);
        if (!c.visible)
            continue;
        const float texelW = c.dst.w / static_cast<float>(c.src.w),
                    texelH = c.dst.h / static_cast<float>(c.src.h);
        EXPECT_NEAR(dst.w / static_cast<float>(src.w), texelW, 1e-3f) << "the scale is kept";
        EXPECT_NEAR(dst.h / static_cast<float>(src.h), texelH, 1e-3f);
        EXPECT_GE(src.x, c.src.x);
        EXPECT_GE(src.y, c.src.y);
        EXPECT_LE(src.x + src.w, c.src.x + c.src.w);
        EXPECT_LE(src.y + src.h, c.src.y + c.src.h);
        // Texel edges stay where they were in the whole copy.
        const float shift = (dst.x - c.dst.x) / texelW;
        EXPECT_NEAR(shift, std::round(shift), 1e-3f);
        const float left = std::max(c.dst.x, 0.0f), top = std::max(c.dst.y, 0.0f);
        const float right = std::min(c.dst.x + c.dst.w, static_cast<float>(kW)),
                    bottom = std::min(c.dst.y + c.dst.h, static_cast<float>(kH));
        EXPECT_LE(dst.x, left + 1e-3f);
        EXPECT_LE(dst.y, top + 1e-3f);
        EXPECT_GE(dst.x + dst.w, right - 1e-3f);
        EXPECT_GE(dst.y + dst.h, bottom - 1e-3f);
        EXPECT_GE(dst.x, -texelW - 1e-3f) << "no more than a texel past the edge";
        EXPECT_GE(dst.y, -texelH - 1e-3f);
        EXPECT_LE(dst.x + dst.w, static_cast<float>(kW) + texelW + 1e-3f);
        EXPECT_LE(dst.y + dst.h, static_cast<float>(kH) + texelH + 1e-3f);
    }
}

// Corners mapped to the world in one step land where walking the parents puts them, for
// evenly scaled parents (the quick way) and for an unevenly scaled one (the long way).
TEST(ToWorld, PutsCornersWhereTheParentsPutThem) {
    struct Case {
        const char* what;
        Vector3 parentScale;
    };
    const Case cases[] = {{"even parents", {0.5f, 0.5f, 0.5f}}, {"an uneven parent", {2.0f, 0.5f, 1.0f}}};
    for (const Case& c : cases) {
        Engine::Runtime runtime;
        Engine::Scene scene(runtime, "Corners", 0);
        Engine::GameObject* root = scene.CreateGameObject("Root");
        root->transform()->SetPosition({3.0f, -2.0f, 0.0f});
        root->transform()->SetRotation(Engine::Quaternion::Euler(0.0f, 0.0f, 25.0f));
        root->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
        Engine::GameObject* mid = scene.CreateGameObject("Mid");
        mid->transform()->SetParent(root->transform(), false);
        mid->transform()->SetLocalPosition({1.0f, 2.0f, 0.0f});
        mid->transform()->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 0.0f, -70.0f));
        mid->transform()->SetLocalScale(c.parentScale);
        Engine::GameObject* leaf = scene.CreateGameObject("Leaf");
        leaf->transform()->SetParent(mid->transform(), false);
        leaf->transform()->SetLocalPosition({-0.5f, 0.25f, 0.0f});
        leaf->transform()->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 0.0f, 10.0f));
        leaf->transform()->SetLocalScale({2.0f, 3.0f, 1.0f});
        const Vector3 local[4] = {
            {-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}};
        Vector3 world[4];
        Engine::Sdl::SdlRenderer::ToWorld(*leaf->transform(), local, world);
        for (int i = 0; i < 4; ++i) {
            const Vector3 expected = leaf->transform()->TransformPoint(local[i]);
            EXPECT_NEAR(world[i].x, expected.x, 1e-4f) << c.what << ", corner " << i;
            EXPECT_NEAR(world[i].y, expected.y, 1e-4f) << c.what << ", corner " << i;
        }
    }
}

std::shared_ptr<Engine::Sprite> Square(uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 16 * 16; ++i)
        px.insert(px.end(), {r, g, b, 255});
    return Engine::Sprite::CreateFromPixels("square", 16, 16, std::move(px));
}

// A ground of static renderers (a red tile and a road) under a moving blue tile, drawn at
// 100 pixels to the world unit with the camera at the origin.
class StaticLayerTest : public SdlFixture {
  protected:
    void SetUp() override {
        SdlFixture::SetUp();
        if (HasFatalFailure())
            return;
        scene = std::make_unique<Engine::Scene>(runtime, "Layer", 0);
        Engine::GameObject* cam = scene->CreateGameObject("Camera");
        cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        camera = cam->AddComponent<Engine::Camera>();
        camera->orthographicSize = 4.8f;
        camera->backgroundColor = Color::FromBytes(0, 80, 0);

        ground = scene->CreateGameObject("Ground");
        auto* tile = ground->AddComponent<Engine::SpriteRenderer>();
        tile->SetSprite(Square(255, 0, 0));
        tile->SetSize({1.0f, 1.0f});
        tile->SetStatic(true);
        Engine::GameObject* roadObject = scene->CreateGameObject("Road");
        road = roadObject->AddComponent<Engine::LineRenderer>();
        road->SetWidths(0.5f, 0.5f);
        road->SetColor(Color::FromBytes(90, 97, 112));
        const Vector3 line[] = {{-2.0f, -3.0f, 0.0f}, {2.0f, -3.0f, 0.0f}};
        road->SetPositions(line);
        road->SetStatic(true);

        mover = scene->CreateGameObject("Mover");
        auto* blue = mover->AddComponent<Engine::SpriteRenderer>();
        blue->SetSprite(Square(0, 0, 255));
        blue->SetSize({0.5f, 0.5f});
        blue->SetSortingOrder(10);
        mover->transform()->SetPosition({2.0f, 2.0f, 0.0f});
        ASSERT_TRUE(backend->RunFixed(5));
    }
    void TearDown() override {
        scene.reset();
        SdlFixture::TearDown();
    }
    // The screen pixel of a world point.
    SDL_Color At(float x, float y) const {
        return Pixel(270 + static_cast<int>(std::lround(x * 100.0f)),
                     480 - static_cast<int>(std::lround(y * 100.0f)));
    }
    uint64_t Draws() const { return backend->renderer().staticLayerDraws(); }

    std::unique_ptr<Engine::Scene> scene;
    Engine::Camera* camera = nullptr;
    Engine::GameObject* ground = nullptr;
    Engine::GameObject* mover = nullptr;
    Engine::LineRenderer* road = nullptr;
};

TEST_F(StaticLayerTest, SteadyGroundIsDrawnOnceWhileWhatIsAboveItMoves) {
    const uint64_t before = Draws();
    for (int i = 0; i < 10; ++i) {
        mover->transform()->SetPosition({2.0f - 0.2f * static_cast<float>(i), 2.0f, 0.0f});
        ASSERT_TRUE(backend->RunFixed(1));
    }
    EXPECT_EQ(Draws(), before);
    EXPECT_EQ(Distance(At(0.2f, 2.0f), {0, 0, 255, 255}), 0) << "the mover is where it went";
    EXPECT_EQ(Distance(At(2.0f, 2.0f), {0, 80, 0, 255}), 0) << "and gone from where it was";
    EXPECT_EQ(Distance(At(0.0f, 0.0f), {255, 0, 0, 255}), 0);
    EXPECT_EQ(Distance(At(0.0f, -3.0f), {90, 97, 112, 255}), 0);
}

// A world canvas takes its place among the world's renderers by its sorting order: a
// reaction over a marker, a heart over a face, as the orders say.
TEST_F(StaticLayerTest, AWorldCanvasIsDrawnAmongTheRenderersByItsSortingOrder) {
    Engine::GameObject* canvasObject = scene->CreateGameObject<Engine::RectTransform>("WorldCanvas");
    auto* canvas = canvasObject->AddComponent<Engine::Canvas>(Engine::CanvasRenderMode::WorldSpace);
    canvas->SetSortingOrder(15);
    canvasObject->transform()->SetPosition({2.0f, 2.0f, 0.0f});
    canvasObject->transform()->SetLocalScale({0.01f, 0.01f, 1.0f});
    static_cast<Engine::RectTransform*>(canvasObject->transform())->SetSizeDelta({100.0f, 100.0f});
    Engine::GameObject* go =
        scene->CreateGameObject<Engine::RectTransform>("Green", canvasObject->transform());
    static_cast<Engine::RectTransform*>(go->transform())->SetSizeDelta({100.0f, 100.0f});
    go->AddComponent<Engine::Image>()->sprite = Square(0, 255, 0);
    auto* blue = mover->GetComponent<Engine::SpriteRenderer>();
    struct Case {
        int spriteOrder;
        SDL_Color seen;
    };
    for (const Case& c :
         {Case{10, {0, 255, 0, 255}}, Case{20, {0, 0, 255, 255}}, Case{15, {0, 255, 0, 255}}}) {
        blue->SetSortingOrder(c.spriteOrder);
        ASSERT_TRUE(backend->RunFixed(1));
        EXPECT_EQ(Distance(At(2.0f, 2.0f), c.seen), 0) << "sprite order " << c.spriteOrder;
    }
}

// A picture whose edge falls between whole pixels covers the pixel it mostly covers, also at
// the screen's edge: a cloud cover reaching past the right edge left its last column bare.
TEST_F(StaticLayerTest, APictureEndingBetweenPixelsCoversThePixelItMostlyCovers) {
    auto* blue = mover->GetComponent<Engine::SpriteRenderer>();
    blue->SetSize({0.894f, 0.894f});  // 89.4 pixels from 450.4 to 539.8: the screen's last column
    mover->transform()->SetPosition({2.251f, 2.0f, 0.0f});
    ASSERT_TRUE(backend->RunFixed(1));
    EXPECT_EQ(Distance(Pixel(539, 280), {0, 0, 255, 255}), 0);
    EXPECT_EQ(Distance(Pixel(450, 280), {0, 0, 255, 255}), 0);
    EXPECT_EQ(Distance(Pixel(449, 280), {0, 80, 0, 255}), 0);
}

// Whatever changes under the cached picture is seen in the very frame it changes.
TEST_F(StaticLayerTest, ChangesToTheGroundOrTheCameraAreSeenAtOnce) {
    ground->transform()->SetPosition({-2.0f, 0.0f, 0.0f});
    ASSERT_TRUE(backend->RunFixed(1));
    EXPECT_EQ(Distance(At(-2.0f, 0.0f), {255, 0, 0, 255}), 0) << "a static sprite moved";
    EXPECT_EQ(Distance(At(0.0f, 0.0f), {0, 80, 0, 255}), 0);

    road->SetColor(Color::FromBytes(255, 255, 0));
    ASSERT_TRUE(backend->RunFixed(1));
    EXPECT_EQ(Distance(At(0.0f, -3.0f), {255, 255, 0, 255}), 0) << "a static line changed colour";

    road->gameObject()->SetActive(false);
    ASSERT_TRUE(backend->RunFixed(1));
    EXPECT_EQ(Distance(At(0.0f, -3.0f), {0, 80, 0, 255}), 0) << "a static line switched off";

    // The tile, now at x = -2, seen from a camera at x = -1: one unit left of the centre.
    camera->transform()->SetPosition({-1.0f, 0.0f, -10.0f});
    ASSERT_TRUE(backend->RunFixed(1));
    EXPECT_EQ(Distance(At(-1.0f, 0.0f), {255, 0, 0, 255}), 0) << "the camera panned";
    EXPECT_EQ(Distance(At(-2.0f, 0.0f), {0, 80, 0, 255}), 0);

    camera->backgroundColor = Color::FromBytes(10, 20, 30);
    ASSERT_TRUE(backend->RunFixed(1));
    EXPECT_EQ(Distance(At(0.0f, 3.0f), {10, 20, 30, 255}), 0) << "the background colour changed";
}

// Every way a static renderer can change what it draws redraws the ground in that frame, and
// setting what is already there does not.
TEST_F(StaticLayerTest, EveryChangeToWhatAStaticRendererDrawsRedrawsTheGround) {
    auto* tile = ground->GetComponent<Engine::SpriteRenderer>();
    Engine::GameObject* holder = scene->CreateGameObject("Holder");
    const Vector3 bent[] = {{-2.0f, -3.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, {2.0f, -3.0f, 0.0f}};
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"sprite", [&] { tile->SetSprite(Square(0, 255, 255)); }},
        {"colour", [&] { tile->SetColor(Color(1.0f, 1.0f, 1.0f, 0.5f)); }},
        {"flip", [&] { tile->SetFlip(true, false); }},
        {"size",
         [&] {
             tile->SetSize({1.5f, 1.0f});
         }},
        {"sorting order", [&] { tile->SetSortingOrder(-3); }},
        {"position",
         [&] {
             ground->transform()->SetPosition({0.5f, 0.0f, 0.0f});
         }},
        {"turn",
         [&] {
             ground->transform()->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
         }},
        {"scale",
         [&] {
             ground->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
         }},
        {"new parent", [&] { ground->transform()->SetParent(holder->transform()); }},
        {"the parent moving",
         [&] {
             holder->transform()->SetPosition({0.0f, 0.5f, 0.0f});
         }},
        {"points", [&] { road->SetPositions(bent); }},
        {"one point",
         [&] {
             road->SetPosition(1, {0.0f, -2.5f, 0.0f});
         }},
        {"point count", [&] { road->SetPositionCount(2); }},
        {"widths", [&] { road->SetWidths(0.3f, 0.6f); }},
        {"width multiplier", [&] { road->SetWidthMultiplier(2.0f); }},
        {"line colours", [&] { road->SetColors(Color::FromBytes(255, 0, 255), Color::FromBytes(0, 0, 0)); }},
        {"loop", [&] { road->SetLoop(true); }},
        {"local space", [&] { road->SetUseWorldSpace(false); }},
        {"switched off", [&] { road->SetEnabled(false); }},
        {"switched on", [&] { road->SetEnabled(true); }},
        {"object off", [&] { ground->SetActive(false); }},
        {"object on", [&] { ground->SetActive(true); }},
        {"no longer static", [&] { road->SetStatic(false); }},
        {"static again", [&] { road->SetStatic(true); }},
    };
    for (const auto& [what, change] : changes) {
        // A new sprite's scaled copy may take a frame more; the ground is drawn again then.
        ASSERT_TRUE(backend->RunFixed(2));
        const uint64_t before = Draws();
        change();
        ASSERT_TRUE(backend->RunFixed(1));
        EXPECT_EQ(Draws(), before + 1) << what;
    }
    ASSERT_TRUE(backend->RunFixed(2));
    const uint64_t before = Draws();
    tile->SetColor(tile->color());
    road->SetWidths(road->startWidth(), road->endWidth());
    road->SetPositions(std::span<const Vector3>(road->positions()));
    ground->transform()->SetLocalPosition(ground->transform()->localPosition());
    ASSERT_TRUE(backend->RunFixed(2));
    EXPECT_EQ(Draws(), before) << "nothing really changed";
}

// Whatever switches a renderer off (its own switch, its object's, a parent's, destruction)
// takes it off the screen in the next frame, and switching it back on brings it back.
TEST_F(StaticLayerTest, SwitchedOffRenderersAreNotDrawn) {
    Engine::GameObject* parent = scene->CreateGameObject("Parent");
    mover->transform()->SetParent(parent->transform());
    auto* sprite = mover->GetComponent<Engine::SpriteRenderer>();
    const std::pair<const char*, std::function<void(bool)>> switches[] = {
        {"its own switch", [&](bool on) { sprite->SetEnabled(on); }},
        {"its object", [&](bool on) { mover->SetActive(on); }},
        {"a parent", [&](bool on) { parent->SetActive(on); }},
    };
    for (const auto& [what, turn] : switches) {
        turn(false);
        ASSERT_TRUE(backend->RunFixed(1));
        EXPECT_EQ(Distance(At(2.0f, 2.0f), {0, 80, 0, 255}), 0) << what << " off";
        turn(true);
        ASSERT_TRUE(backend->RunFixed(1));
        EXPECT_EQ(Distance(At(2.0f, 2.0f), {0, 0, 255, 255}), 0) << what << " on again";
    }
    Engine::Object::Destroy(mover);
    ASSERT_TRUE(backend->RunFixed(1));
    EXPECT_EQ(Distance(At(2.0f, 2.0f), {0, 80, 0, 255}), 0) << "destroyed";
}

// Particles are squares of their texture (a sprite, or the round dot when they have none)
// at their size and tint, centred where they are.
TEST_F(StaticLayerTest, ParticlesAreTintedSquaresWhereTheyAre) {
    struct Case {
        const char* what;
        bool sprite;
        float alpha;
        SDL_Color centre;  // over the green background
        bool corner;       // whether the square's corner is drawn
    };
    const Case cases[] = {{"sprite", true, 1.0f, {255, 128, 0, 255}, true},
                          {"sprite at half alpha", true, 0.5f, {128, 104, 0, 255}, true},
                          {"dot", false, 1.0f, {255, 128, 0, 255}, false}};
    for (const Case& k : cases) {
        Engine::GameObject* go = scene->CreateGameObject("Sparks");
        go->transform()->SetPosition({-1.0f, 1.5f, 0.0f});
        auto* sparks = go->AddComponent<Engine::ParticleSystem>();
        sparks->playOnAwake = false;
        sparks->rateOverTime = 0.0f;
        sparks->startSpeed = {0.0f, 0.0f};
        sparks->startSize = {0.6f, 0.6f};
        sparks->startLifetime = {10.0f, 10.0f};
        sparks->startColor = Color(1.0f, 0.5f, 0.0f, k.alpha);
        if (k.sprite)
            sparks->sprite = Square(255, 255, 255);
        sparks->SetSortingOrder(20);
        sparks->Emit(1);
        ASSERT_TRUE(backend->RunFixed(1));
        EXPECT_LE(Distance(At(-1.0f, 1.5f), k.centre), 6) << k.what;
        EXPECT_LE(Distance(At(-1.0f + 0.25f, 1.5f - 0.25f), k.corner ? k.centre : SDL_Color{0, 80, 0, 255}),
                  6)
            << k.what << ": the corner";
        EXPECT_EQ(Distance(At(-1.0f + 0.36f, 1.5f), {0, 80, 0, 255}), 0) << k.what << ": beside it";
        Engine::Object::DestroyImmediate(go);
    }
}

// A renderer that is not static keeps its place in the draw order: a plain sprite between the
// static tile and the static road ends the cached run there, so the road is still drawn over it.
TEST_F(StaticLayerTest, ANonStaticRendererBetweenStaticOnesKeepsTheOrder) {
    road->SetSortingOrder(2);
    Engine::GameObject* under = scene->CreateGameObject("Under");
    auto* green = under->AddComponent<Engine::SpriteRenderer>();
    green->SetSprite(Square(0, 255, 0));
    green->SetSize({1.0f, 1.0f});
    green->SetSortingOrder(1);
    under->transform()->SetPosition({0.0f, -3.0f, 0.0f});
    ASSERT_TRUE(backend->RunFixed(2));
    EXPECT_EQ(Distance(At(0.0f, -3.0f), {90, 97, 112, 255}), 0) << "the road is on top";
    EXPECT_EQ(Distance(At(0.0f, -3.4f), {0, 255, 0, 255}), 0) << "the green tile shows beside it";
}

// A moving line along the screen's axes (a route along the streets) fills its middle and its
// fades as rectangles; it covers the same pixels as the exact triangles the ground is drawn
// with, corners and a slanted last piece included, at the same colours but for rounding.
TEST_F(StaticLayerTest, MovingLinesCoverWhatTheExactTrianglesCover) {
    Engine::GameObject* go = scene->CreateGameObject("Route");
    auto* route = go->AddComponent<Engine::LineRenderer>();
    route->SetWidths(0.13f, 0.13f);
    route->SetColors(Color::FromHex("#2E86DED9"), Color::FromHex("#2E86DE80"));
    route->SetSortingOrder(5);
    const Vector3 points[] = {{-1.503f, 1.207f, 0.0f}, {0.0f, 1.207f, 0.0f},  {0.6f, 1.207f, 0.0f},
                              {0.6f, -0.394f, 0.0f},   {1.8f, -0.394f, 0.0f}, {1.8f, 0.5f, 0.0f},
                              {1.8f, 0.9f, 0.0f},      {0.9f, 0.9f, 0.0f},    {0.4f, 0.45f, 0.0f}};
    route->SetPositions(points);
    const SDL_Rect area{90, 320, 400, 240};
    auto frame = [&] { return ReadArea(backend->display().renderer(), area); };
    route->SetStatic(true);
    ASSERT_TRUE(backend->RunFixed(2));
    const std::vector<Uint32> exact = frame();
    route->SetStatic(false);
    ASSERT_TRUE(backend->RunFixed(1));
    const std::vector<Uint32> fast = frame();
    int worst = 0, touched = 0, off = 0;
    for (size_t i = 0; i < exact.size(); ++i) {
        auto channel = [](Uint32 p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
        int d = 0;
        for (int shift : {0, 8, 16})
            d += std::abs(channel(exact[i], shift) - channel(fast[i], shift));
        worst = std::max(worst, d);
        off += d > 24 ? 1 : 0;
        touched += exact[i] != 0xFF005000u ? 1 : 0;
    }
    EXPECT_GT(touched, 2000) << "the line is on the screen";
    // A pixel left out or filled twice would be off by a fade's worth (over 100) or more; the
    // outer pixel of each of the three right-angle corners is shaded a little differently.
    EXPECT_LE(worst, 96);
    EXPECT_LE(off, 3) << "only the corners' outer pixels differ by more than rounding";
}

// Copies of sprites blitted straight onto the software renderer's screen (turned vans, tinted
// panels) look as they do drawn through the renderer, as in the ground's picture, and keep
// their place in the draw order: a line drawn after them is still on top.
TEST_F(StaticLayerTest, CopiesBlittedOntoTheScreenLookAsDrawnThroughTheRenderer) {
    std::vector<uint8_t> px;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int edge = std::min({x, y, 15 - x, 15 - y});
            // Clear corners, a see-through rim, an opaque middle: a van seen from above.
            const uint8_t a = (x < 3 && y < 3) ? 0 : edge == 0 ? 128 : 255;
            px.insert(px.end(), {static_cast<uint8_t>(40 + 10 * x), 200, static_cast<uint8_t>(15 * y), a});
        }
    auto picture = Engine::Sprite::CreateFromPixels("van", 16, 16, std::move(px));
    std::vector<Engine::SpriteRenderer*> copies;
    for (int i = 0; i < 2; ++i) {
        Engine::GameObject* go = scene->CreateGameObject("Copy");
        auto* r = go->AddComponent<Engine::SpriteRenderer>();
        r->SetSprite(picture);
        r->SetSize({0.6f, 0.4f});
        r->SetColor(Color::FromBytes(255, 220, 200, i == 0 ? 255 : 200));
        r->SetSortingOrder(3);
        go->transform()->SetPosition({i == 0 ? -1.0f : 1.0f, 1.0f, 0.0f});
        // One turned by 30 degrees, one upright but tinted: both drawn from copies.
        go->transform()->SetRotation(Engine::Quaternion::Euler(0.0f, 0.0f, i == 0 ? 30.0f : 0.0f));
        copies.push_back(r);
    }
    Engine::GameObject* go = scene->CreateGameObject("Over");
    auto* over = go->AddComponent<Engine::LineRenderer>();
    over->SetWidths(0.1f, 0.1f);
    over->SetColor(Color::FromBytes(250, 250, 0));
    over->SetSortingOrder(4);
    const Vector3 across[] = {{-2.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f}};
    over->SetPositions(across);
    const SDL_Rect area{120, 360, 300, 120};
    auto frame = [&] { return ReadArea(backend->display().renderer(), area); };
    for (auto* r : copies)
        r->SetStatic(true);
    ASSERT_TRUE(backend->RunFixed(6));
    const std::vector<Uint32> throughRenderer = frame();
    for (auto* r : copies)
        r->SetStatic(false);
    ASSERT_TRUE(backend->RunFixed(6));
    const std::vector<Uint32> blitted = frame();
    int worst = 0, covered = 0;
    for (size_t i = 0; i < blitted.size(); ++i) {
        auto channel = [](Uint32 p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
        for (int shift : {0, 8, 16})
            worst =
                std::max(worst, std::abs(channel(throughRenderer[i], shift) - channel(blitted[i], shift)));
        covered += (blitted[i] & 0xFFFFFFu) != 0x005000u ? 1 : 0;
    }
    EXPECT_GT(covered, 3000) << "both copies are on the screen";
    EXPECT_LE(worst, 2) << "the same picture but for blending's rounding";
    EXPECT_EQ(Distance(At(-1.0f, 1.0f), {250, 250, 0, 255}), 0) << "the line stays on top";
    EXPECT_EQ(Distance(At(1.0f, 1.0f), {250, 250, 0, 255}), 0);
}

// Lines whose points all lie off the screen are still drawn where they cross it.
TEST_F(StaticLayerTest, ALineCrossingTheScreenFromOffItIsDrawn) {
    Engine::GameObject* go = scene->CreateGameObject("Across");
    auto* across = go->AddComponent<Engine::LineRenderer>();
    across->SetWidths(0.2f, 0.2f);
    across->SetColor(Color::FromBytes(250, 250, 0));
    across->SetSortingOrder(4);
    const Vector3 wide[] = {{-40.0f, 1.5f, 0.0f}, {40.0f, 1.5f, 0.0f}};
    across->SetPositions(wide);
    ASSERT_TRUE(backend->RunFixed(1));
    EXPECT_EQ(Distance(At(0.0f, 1.5f), {250, 250, 0, 255}), 0);
    const Vector3 tall[] = {{0.5f, -60.0f, 0.0f}, {0.5f, 60.0f, 0.0f}};
    across->SetPositions(tall);
    ASSERT_TRUE(backend->RunFixed(1));
    EXPECT_EQ(Distance(At(0.5f, 0.5f), {250, 250, 0, 255}), 0);
    const Vector3 away[] = {{-40.0f, 30.0f, 0.0f}, {40.0f, 30.0f, 0.0f}};
    across->SetPositions(away);
    ASSERT_TRUE(backend->RunFixed(1));
    EXPECT_EQ(Distance(At(0.0f, 1.5f), {0, 80, 0, 255}), 0) << "gone once it is off the screen";
}

}  // namespace

namespace {

// A radial fill on the screen canvas, drawn from a copy once it has been steady for a few
// frames, covers what its first frame (drawn as triangles) covered: a quarter mixed up or an
// edge turned the wrong way would leave a wedge of the ring out or fill one in.
class RadialFillTest : public SdlFixture {};

TEST_F(RadialFillTest, PiesFromCopiesCoverWhatTheTrianglesCover) {
    struct Case {
        Engine::Image::Origin360 origin;
        bool clockwise;
        float amount;
    };
    using O = Engine::Image::Origin360;
    const Case cases[] = {{O::Top, true, 0.1f},     {O::Top, false, 0.37f}, {O::Bottom, true, 0.62f},
                          {O::Right, false, 0.83f}, {O::Left, true, 0.55f}, {O::Bottom, false, 0.999f}};
    std::vector<uint8_t> px;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            px.insert(px.end(), {static_cast<uint8_t>(8 * x), static_cast<uint8_t>(8 * y), 200, 255});
    auto picture = Engine::Sprite::CreateFromPixels("ring", 32, 32, std::move(px));
    for (const Case& k : cases) {
        Engine::Scene scene(runtime, "Radial", 0);
        Engine::GameObject* canvas = scene.CreateGameObject<Engine::RectTransform>("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        Engine::GameObject* go = scene.CreateGameObject<Engine::RectTransform>("Fill", canvas->transform());
        auto* rt = static_cast<Engine::RectTransform*>(go->transform());
        rt->SetSizeDelta({401.0f, 300.0f});  // odd and uneven, in reference pixels
        auto* image = go->AddComponent<Engine::Image>();
        image->sprite = picture;
        image->type = Engine::Image::Type::Filled;
        image->fillOrigin = k.origin;
        image->fillClockwise = k.clockwise;
        image->SetFillAmount(k.amount);
        const Engine::Rect r = rt->GetScreenRect();
        const SDL_Rect area{static_cast<int>(r.x) - 2, static_cast<int>(r.y) - 2,
                            static_cast<int>(r.width) + 4, static_cast<int>(r.height) + 4};
        auto frame = [&] { return ReadArea(backend->display().renderer(), area); };
        ASSERT_TRUE(backend->RunFixed(1));
        const std::vector<Uint32> triangles = frame();
        ASSERT_TRUE(backend->RunFixed(5));
        const std::vector<Uint32> copies = frame();
        int filled = 0, differ = 0;
        for (size_t i = 0; i < copies.size(); ++i) {
            auto channel = [](Uint32 p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
            int d = 0;
            for (int shift : {0, 8, 16})
                d += std::abs(channel(triangles[i], shift) - channel(copies[i], shift));
            differ += d > 60 ? 1 : 0;
            filled += (copies[i] & 0xFF) == 200 ? 1 : 0;
        }
        const std::string what = "origin " + std::to_string(static_cast<int>(k.origin)) + " clockwise " +
                                 std::to_string(k.clockwise) + " amount " + std::to_string(k.amount);
        EXPECT_NEAR(filled, k.amount * r.width * r.height, 0.02f * r.width * r.height) << what;
        // Only pixels right along the pie's two edges may fall the other way.
        EXPECT_LE(differ, static_cast<int>(r.width + r.height)) << what;
    }
}

}  // namespace
