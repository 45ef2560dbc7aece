/*
 * Checks the flat lists that scene and interface content are turned into before drawing. Each
 * Build refills a list whose items, in drawing order, carry a kind and an index into the array for
 * that kind; the tests follow that index to check positions, colours and sizes in screen pixels.
 * World content marked static is kept apart as a layer with a key that tells whether its picture
 * must change. The interface tests do the same for images and texts, whose sizes also depend on
 * the canvas scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/LineRenderer.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Render/RenderList.h"
#include "engine/Render/Screen.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/Render/TrailRenderer.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UISystem.h"

using namespace Engine;

namespace {

// A 540x960 screen seeing 100 pixels a unit, the world's origin at its centre (270, 480).
class RenderDrawList : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        camera = scene.CreateGameObject("Camera")->AddComponent<Camera>();
        // The size is half the visible height: 960 pixels over 9.6 units gives 100 pixels a unit.
        camera->orthographicSize = 4.8f;
        camera->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    }
    // Makes a one-unit square, 100 pixels wide on this screen, centred on the given point.
    SpriteRenderer* Tile(const char* name, Vector3 at, int order, bool isStatic) {
        auto* r = scene.CreateGameObject(name)->AddComponent<SpriteRenderer>();
        r->SetSprite(picture);
        r->SetSize({1.0f, 1.0f});
        r->SetSortingOrder(order);
        r->SetStatic(isStatic);
        r->transform()->SetPosition(at);
        return r;
    }
    // Makes a line of three evenly spaced points, so the middle one sits at exactly half the
    // length and should get the average width and colour.
    LineRenderer* Road(int order, bool isStatic) {
        auto* line = scene.CreateGameObject("Road")->AddComponent<LineRenderer>();
        const Vector3 points[] = {{-2.0f, -3.0f, 0.0f}, {0.0f, -3.0f, 0.0f}, {2.0f, -3.0f, 0.0f}};
        line->SetPositions(points);
        line->SetWidths(0.5f, 0.1f);
        line->SetColors(Color::white(), Color::black());
        line->SetSortingOrder(order);
        line->SetStatic(isStatic);
        return line;
    }
    // Refills the one shared list and returns it, so a reference from an earlier call shows the
    // new contents, and element references taken before must not be used afterwards.
    WorldDrawList& Build() {
        list.Build(runtime.Get<RenderList>(), *camera, 540, 960);
        return list;
    }

    Runtime runtime;
    Scene scene{runtime, "Test"};
    Camera* camera = nullptr;
    // The list stores a plain pointer to the sprite, so this owner has to outlive the drawing
    // data.
    std::shared_ptr<Sprite> picture = Sprite::Create("Tile", "tile.png", 100, 100);
    WorldDrawList list;
};

TEST_F(RenderDrawList, TheWorldIsListedInDrawingOrderInScreenPixels) {
    Tile("Ground", {0, 0, 0}, -10, true);
    Road(0, true);
    SpriteRenderer* van = Tile("Van", {1.0f, 2.0f, 0.0f}, 5, false);
    van->SetFlip(true, false);
    van->SetColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
    // Order 6 would put this tile between the van and the sparks if it were listed.
    Tile("Hidden", {0, 0, 0}, 6, false)->SetColor(Color(1, 1, 1, 0));
    LineRenderer* route = Road(3, false);
    auto* sparks = scene.CreateGameObject("Sparks")->AddComponent<ParticleSystem>();
    // With automatic emission off and no speed, the only particle is the one from Emit(1), and it
    // stays at the origin.
    sparks->playOnAwake = false;
    sparks->rateOverTime = 0.0f;
    sparks->startSpeed = {0.0f, 0.0f};
    sparks->startSize = {0.2f, 0.2f};
    sparks->startLifetime = {10.0f, 10.0f};
    sparks->SetSortingOrder(20);
    sparks->Emit(1);

    const WorldDrawList& d = Build();
    // The ground and the first road are counted here.
    EXPECT_EQ(d.staticLayerSize(), 2u);
    EXPECT_TRUE(d.staticItems().empty()) << "the ground is only listed when its picture is drawn";
    ASSERT_EQ(d.items().size(), 3u) << "the transparent tile draws nothing";
    // The route was created after the van but has order 3 against 5, so sorting order decides, not
    // creation order.
    EXPECT_EQ(d.items()[0].kind, WorldDrawList::Kind::Strip);
    EXPECT_EQ(d.items()[0].sortingOrder, 3);
    EXPECT_EQ(d.items()[1].kind, WorldDrawList::Kind::Sprite);
    EXPECT_EQ(d.items()[2].kind, WorldDrawList::Kind::Particles);

    // An index is only meaningful in the array that matches the item's kind.
    const WorldDrawList::SpriteDraw& s = d.sprites()[d.items()[1].index];
    EXPECT_EQ(s.sprite, picture.get());
    // Flipping is passed on as a flag; the corners checked below stay in their usual order.
    EXPECT_TRUE(s.flipX);
    EXPECT_FLOAT_EQ(s.color.a, 0.5f);
    // The unit square about (1, 2): bottom-left, top-left, top-right, bottom-right.
    const Vector2 corners[4] = {{320, 330}, {320, 230}, {420, 230}, {420, 330}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(s.corners[i].x, corners[i].x, 1e-3f) << i;
        EXPECT_NEAR(s.corners[i].y, corners[i].y, 1e-3f) << i;
    }

    // The route: three points along y = -3, half widths in pixels from 25 down to 5, colours
    // from white to black by length.
    const WorldDrawList::StripDraw& strip = d.strips()[d.items()[0].index];
    ASSERT_EQ(strip.count, 3);
    EXPECT_FALSE(strip.closed);
    // x = 270 - 2 * 100 = 70, and y = 480 + 3 * 100 = 780, since screen y grows downwards.
    EXPECT_NEAR(d.points()[strip.first].x, 70.0f, 1e-3f);
    EXPECT_NEAR(d.points()[strip.first + 2].y, 780.0f, 1e-3f);
    // Widths are full widths in world units: 0.5 * 100 / 2 = 25 at the start and 0.1 * 100 / 2 = 5
    // at the end.
    EXPECT_NEAR(d.halfWidths()[strip.first], 25.0f, 1e-3f);
    EXPECT_NEAR(d.halfWidths()[strip.first + 1], 15.0f, 1e-3f);
    EXPECT_NEAR(d.halfWidths()[strip.first + 2], 5.0f, 1e-3f);
    EXPECT_EQ(d.colors()[strip.first].r, 255);
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(d.colors()[strip.first + 1].r, 128);
    EXPECT_EQ(d.colors()[strip.first + 2].r, 0);
    route->SetLoop(true);
    // This refills the list behind d, so strip is not read again after it. The route is strip 0
    // because the static road is not among the strips yet.
    EXPECT_TRUE(Build().strips()[0].closed);

    const WorldDrawList::ParticleSet& set = d.particleSets()[d.items()[2].index];
    EXPECT_EQ(set.sprite, nullptr) << "the round dot";
    ASSERT_EQ(set.count, 1u);
    EXPECT_NEAR(d.particles()[set.first].centre.x, 270.0f, 1e-3f);
    // A size of 0.2 units is 20 pixels across, so half of it is 10.
    EXPECT_NEAR(d.particles()[set.first].half, 10.0f, 1e-3f);

    // No camera is passed here, so this has to follow a Build that took the view.
    list.BuildStaticLayer(runtime.Get<RenderList>());
    ASSERT_EQ(list.staticItems().size(), 2u);
    // The static items are sorted too: the ground at -10 comes before the road at 0.
    EXPECT_EQ(list.staticItems()[0].kind, WorldDrawList::Kind::Sprite);
    EXPECT_EQ(list.staticItems()[1].kind, WorldDrawList::Kind::Strip);
}

TEST_F(RenderDrawList, WhatIsOffTheScreenOrCannotBeDrawnIsLeftOut) {
    auto* sparks = scene.CreateGameObject("Sparks")->AddComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->rateOverTime = 0.0f;
    sparks->startSpeed = {0.0f, 0.0f};
    sparks->startSize = {0.2f, 0.2f};
    sparks->startLifetime = {10.0f, 10.0f};
    sparks->transform()->SetPosition({50.0f, 0.0f, 0.0f});  // far right of the screen
    // At 100 pixels a unit these particles are 5000 pixels right of the centre.
    sparks->Emit(3);
    Tile("NoPicture", {0, 0, 0}, 0, false)->SetSprite(nullptr);
    auto* single = scene.CreateGameObject("Dot")->AddComponent<LineRenderer>();
    // A single point has no length to draw.
    const Vector3 one[] = {{0, 0, 0}};
    single->SetPositions(one);
    auto* trail = scene.CreateGameObject("Trail")->AddComponent<TrailRenderer>();
    trail->time = 0.0f;

    const WorldDrawList& d = Build();
    // A particle set keeps its item even when all its particles are left out, so code that draws
    // the list has to accept a count of zero.
    ASSERT_EQ(d.items().size(), 1u) << "only the particle set, with nothing in it";
    EXPECT_EQ(d.particleSets()[0].count, 0u);
}

// The ground's key changes exactly when its picture would: not when something above it moves.
TEST_F(RenderDrawList, TheStaticLayerKeyFollowsTheGroundAndTheCameraOnly) {
    SpriteRenderer* ground = Tile("Ground", {0, 0, 0}, -10, true);
    SpriteRenderer* van = Tile("Van", {1, 1, 0}, 5, false);
    // The key is copied, not referenced, because the next Build refills the list it came from.
    const WorldDrawList::LayerKey first = Build().staticLayerKey();
    // The van is not static, so neither its place nor its colour may affect the key; otherwise the
    // layer would be redrawn whenever something moved over it.
    van->transform()->SetPosition({2, 1, 0});
    van->SetColor(Color(1, 0, 0, 1));
    EXPECT_TRUE(Build().staticLayerKey().Same(first));

    // Each entry alters one thing the static picture depends on. The changes add up, since none is
    // undone.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the ground's colour", [&] { ground->SetColor(Color(0, 1, 0, 1)); }},
        {"the ground moved",
         [&] {
             ground->transform()->SetPosition({0.5f, 0, 0});
         }},
        {"the camera panned",
         [&] {
             // A pan changes where the ground lands on the screen although the ground itself has
             // not moved.
             camera->transform()->SetPosition({1, 0, -10});
         }},
        {"the background", [&] { camera->backgroundColor = Color(0, 0, 1, 1); }},
        {"a second tile",
         [&] {
             Tile("More", {3, 3, 0}, -9, true);
         }},
    };
    WorldDrawList::LayerKey before = Build().staticLayerKey();
    for (const auto& [what, change] : changes) {
        change();
        const WorldDrawList::LayerKey after = Build().staticLayerKey();
        EXPECT_FALSE(after.Same(before)) << what;
        // Comparing with the key just before, not with the first one, keeps an earlier change from
        // hiding one that the key misses.
        before = after;
    }
}

// The interface at half its 1080x1920 reference size: a 200x200 element in the middle covers
// 220..320 x 430..530 on screen.
class RenderUIDrawList : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        canvasObject = scene.CreateGameObject<RectTransform>("Canvas");
        canvasObject->AddComponent<Canvas>();
    }
    // Makes an element centred on the canvas, with its size in reference units: 200 becomes 100
    // pixels. The cast is valid because the object is created with a RectTransform as its
    // transform.
    RectTransform* Element(const char* name, Vector2 size) {
        GameObject* go = scene.CreateGameObject<RectTransform>(name, canvasObject->transform());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta(size);
        return rt;
    }
    const UIDrawList& Build() {
        list.Build(runtime.Get<UISystem>());
        return list;
    }
    Runtime runtime;
    Scene scene{runtime, "Test"};
    GameObject* canvasObject = nullptr;
    UIDrawList list;
};

TEST_F(RenderUIDrawList, ImagesAndTextsAreListedInPixelsWithTheirLook) {
    auto* wide = Element("Wide", {200, 200})->gameObject()->AddComponent<Image>();
    // The picture is twice as wide as it is high, so in a 100x100 pixel square it becomes 100x50,
    // from y = 455 to 505.
    wide->sprite = Sprite::Create("Wide", "wide.png", 100, 50);
    wide->preserveAspect = true;
    auto* ring = Element("Ring", {200, 200})->gameObject()->AddComponent<Image>();
    ring->type = Image::Type::Filled;
    ring->SetFillAmount(0.25f);
    auto* empty = Element("Empty", {200, 200})->gameObject()->AddComponent<Image>();
    empty->type = Image::Type::Filled;
    empty->SetFillAmount(0.0f);
    auto* label = Element("Label", {400, 100})->gameObject()->AddComponent<Text>();
    label->SetText("Hello");
    label->SetFontSize(40);
    label->SetBold(true);
    label->SetOutline(true, Color::black(), 3.0f);
    label->alignment = TextAnchor::LowerRight;
    auto* hidden = Element("Hidden", {100, 100})->gameObject()->AddComponent<Text>();
    hidden->SetText("unseen");
    hidden->color = Color(1, 1, 1, 0);

    const UIDrawList& d = Build();
    // Items follow the order of creation under the canvas, so the indices below are Wide, Ring,
    // Empty, Label and Hidden.
    ASSERT_EQ(d.items().size(), 5u) << "the unseen text keeps its place, drawing nothing";
    EXPECT_EQ(d.items()[4].kind, UIDrawList::Kind::Nothing);
    EXPECT_FALSE(d.items()[0].worldSpace);

    const UIDrawList::ImageDraw& image = d.images()[d.items()[0].index];
    // Two shapes are kept: rect is the whole element, starting at y = 430, and corners is the
    // fitted picture, starting at y = 455.
    EXPECT_NEAR(image.rect[1].y, 430.0f, 1e-3f) << "the rectangle, for the picture's scale";
    EXPECT_NEAR(image.corners[1].x, 220.0f, 1e-3f) << "the picture keeps its shape in the middle";
    EXPECT_NEAR(image.corners[1].y, 455.0f, 1e-3f);
    EXPECT_NEAR(image.corners[3].y, 505.0f, 1e-3f);
    EXPECT_EQ(image.fill, UIDrawList::Fill::Whole);
    EXPECT_EQ(d.images()[d.items()[1].index].fill, UIDrawList::Fill::Radial);
    // A quarter of the full 360 degrees; the sign only tells the direction, so it is dropped here.
    EXPECT_FLOAT_EQ(std::fabs(d.images()[d.items()[1].index].sweep), 90.0f);
    // A fill of zero keeps its image entry and is marked as empty.
    EXPECT_EQ(d.images()[d.items()[2].index].fill, UIDrawList::Fill::Empty);

    const UIDrawList::TextDraw& text = d.texts()[d.items()[3].index];
    EXPECT_EQ(text.text, "Hello");
    EXPECT_TRUE(text.bold);
    // Font size 40 at the canvas scale of 0.5 gives 20 pixels; the outline of 3 gives 1.5, which
    // becomes 2 whole pixels.
    EXPECT_EQ(text.pixelSize, 20);
    EXPECT_EQ(text.outlinePixels, 2);
    // Columns count from the left and rows from the top, so 2 and 2 stand for the lower right.
    EXPECT_EQ(text.column, 2);
    EXPECT_EQ(text.row, 2);
    EXPECT_EQ(text.wrapWidth, 0);
    // The 400x100 label covers 200x50 pixels about (270, 480), so its left edge is at 170 and its
    // bottom at 505.
    EXPECT_NEAR(text.left, 170.0f, 1e-3f);
    EXPECT_NEAR(text.bottom, 505.0f, 1e-3f);
    label->SetWrap(true);
    // Zero means no wrapping; with wrapping on, the limit is the element's width in pixels, 400 *
    // 0.5 = 200.
    EXPECT_EQ(Build().texts()[0].wrapWidth, 200);
}

// A text popping in keeps the font size it settles at and is drawn scaled, whether its own
// scale or a parent's animates; a scale its picture would not stand is left to the font size.
TEST_F(RenderUIDrawList, APoppingTextKeepsItsSizeAtRestAndIsScaled) {
    RectTransform* pop = Element("Pop", {400, 100});
    // The label is a child of the popping element, so the two scales multiply.
    GameObject* labelObject = scene.CreateGameObject<RectTransform>("Label", pop);
    static_cast<RectTransform*>(labelObject->transform())->SetSizeDelta({400, 100});
    auto* label = labelObject->AddComponent<Text>();
    label->SetText("+45$");
    label->SetFontSize(64);
    label->SetOutline(true, Color::black(), 4.0f);
    struct Case {
        Vector3 parent, own;
        int pixelSize, outline;
        float scale;
    };
    // At rest the font is 64 * 0.5 = 32 pixels and the outline 4 * 0.5 = 2. Moderate even scales
    // go into the draw scale, such as 0.9 * 0.9 = 0.81. At 8 the font size takes over instead: 32
    // * 8 = 256 and 2 * 8 = 16, drawn at scale 1.
    const Case cases[] = {
        {{1, 1, 1}, {1, 1, 1}, 32, 2, 1.0f},
        {{0.8f, 0.8f, 1}, {1, 1, 1}, 32, 2, 0.8f},
        {{1, 1, 1}, {1.05f, 1.05f, 1}, 32, 2, 1.05f},
        {{0.5f, 0.5f, 1}, {2, 2, 1}, 32, 2, 1.0f},
        {{0.9f, 0.9f, 1}, {0.9f, 0.9f, 1}, 32, 2, 0.81f},
        {{0.1f, 0.1f, 1}, {1, 1, 1}, 32, 2, 0.1f},
        {{1, 0.5f, 1}, {1, 1, 1}, 32, 2, 1.0f},      // uneven: the font size alone, as before
        {{0.01f, 0.01f, 1}, {1, 1, 1}, 0, 0, 0.0f},  // too small to read: not drawn
        {{8, 8, 1}, {1, 1, 1}, 256, 16, 1.0f},
    };
    // One label is reused for all the cases, so each Build must also drop what the previous scale
    // left behind.
    for (const Case& c : cases) {
        pop->SetLocalScale(c.parent);
        labelObject->transform()->SetLocalScale(c.own);
        const UIDrawList& d = Build();
        // A pixel size of 0 in the table means that no text entry is expected.
        if (c.pixelSize == 0) {
            EXPECT_TRUE(d.texts().empty()) << c.parent.x;
            continue;
        }
        ASSERT_EQ(d.texts().size(), 1u) << c.parent.x << " " << c.own.x;
        const UIDrawList::TextDraw& t = d.texts()[0];
        EXPECT_EQ(t.pixelSize, c.pixelSize) << c.parent.x << " " << c.own.x;
        EXPECT_EQ(t.outlinePixels, c.outline) << c.parent.x << " " << c.own.x;
        EXPECT_NEAR(t.scale, c.scale, 1e-4f) << c.parent.x << " " << c.own.x;
    }
}

TEST_F(RenderUIDrawList, WorldCanvasesComeFirstWithTheirSortingOrder) {
    // Created before the world canvas on purpose: it must still come second in the list.
    Element("OnScreen", {100, 100})->gameObject()->AddComponent<Image>();
    GameObject* worldObject = scene.CreateGameObject<RectTransform>("WorldCanvas");
    auto* world = worldObject->AddComponent<Canvas>(CanvasRenderMode::WorldSpace);
    world->SetSortingOrder(30);
    static_cast<RectTransform*>(worldObject->transform())->SetSizeDelta({100, 100});
    GameObject* marker = scene.CreateGameObject<RectTransform>("Marker", worldObject->transform());
    static_cast<RectTransform*>(marker->transform())->SetSizeDelta({100, 100});
    marker->AddComponent<Image>();
    auto* camera = scene.CreateGameObject("Camera")->AddComponent<Camera>();
    camera->transform()->SetPosition({0, 0, -10});

    const UIDrawList& d = Build();
    ASSERT_EQ(d.items().size(), 2u);
    EXPECT_TRUE(d.items()[0].worldSpace);
    // The item carries its canvas's sorting order, which lets it be placed among the world's own
    // items.
    EXPECT_EQ(d.items()[0].sortingOrder, 30);
    EXPECT_FALSE(d.items()[1].worldSpace);
}

}  // namespace
