#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Screen.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/ShrinkToFit.h"
#include "engine/UI/Text.h"
#include "engine/UI/UISystem.h"

using namespace Engine;

namespace {

void ExpectRect(Rect actual, Rect expected, float eps = 0.05f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.width, expected.width, eps);
    EXPECT_NEAR(actual.height, expected.height, eps);
}

class UICanvas : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        canvasObject = scene.CreateGameObject<RectTransform>("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    RectTransform* Element(const char* name, Transform* parent, Vector2 size) {
        GameObject* go =
            scene.CreateGameObject<RectTransform>(name, parent ? parent : canvasObject->transform());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta(size);
        return rt;
    }
    RectTransform* root() { return canvas->rectTransform(); }
    Runtime runtime;
    Scene scene{runtime, "Test"};
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UICanvas, ScalesTheReferenceScreenToFitTheWindow) {
    struct Case {
        int w, h;
        float scale;
        Vector2 canvasSize;
    };
    const Case cases[] = {
        {1080, 1920, 1.0f, {1080, 1920}},
        {540, 960, 0.5f, {1080, 1920}},
        {720, 1600, 0.6667f, {1080, 2400}},  // a tall phone: the width decides
        // Wider than the reference shape: the canvas gets shorter, down to its minimum height,
        // rather than shrinking text with the height; more room sideways.
        {600, 960, 0.5556f, {1080, 1728}},
        {1080, 1080, 0.75f, {1440, 1440}},
        {1000, 600, 0.4167f, {2400, 1440}},
        {2048, 1536, 1.0667f, {1920, 1440}},
        {3000, 400, 0.2778f, {10800, 1440}},  // a strip: at its minimum height, whatever the width
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        runtime.loop().Step(0.016f);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(root()->rect().width, c.canvasSize.x, 0.5f);
        EXPECT_NEAR(root()->rect().height, c.canvasSize.y, 0.5f);
        ExpectRect(root()->GetScreenRect(), {0, 0, float(c.w), float(c.h)});
    }
}

// A block laid out for the reference height shrinks evenly on a shorter canvas, and grows
// back to its own size, never beyond, when the canvas is tall again.
TEST_F(UICanvas, AShrinkToFitBlockStaysInsideAShorterCanvas) {
    RectTransform* block = Element("Islands", nullptr, {1080, 1300});
    auto* fit = block->gameObject()->AddComponent<ShrinkToFit>();
    fit->reserved = {0, 600};
    runtime.loop().Step(0.016f);
    EXPECT_FLOAT_EQ(block->localScale().x, 1.0f);  // 1920 tall: room for 1300 and 600
    Screen::SetSize(1000, 600);                    // a 1440-unit canvas
    runtime.loop().Step(0.016f);
    runtime.loop().Step(0.016f);
    EXPECT_NEAR(block->localScale().x, 840.0f / 1300.0f, 1e-4f);
    EXPECT_EQ(block->localScale().x, block->localScale().y);
    Screen::SetSize(540, 960);
    runtime.loop().Step(0.016f);
    runtime.loop().Step(0.016f);
    EXPECT_FLOAT_EQ(block->localScale().x, 1.0f);

    // Its texts can keep their size on screen while the block shrinks around them.
    RectTransform* name = Element("Name", block, {420, 70});
    name->gameObject()->AddComponent<Text>();
    fit->keepTextSize = true;
    Screen::SetSize(1000, 600);
    runtime.loop().Step(0.016f);
    runtime.loop().Step(0.016f);
    EXPECT_NEAR(block->localScale().x, 840.0f / 1300.0f, 1e-4f);
    EXPECT_NEAR(name->lossyScale().x, block->lossyScale().x / block->localScale().x, 1e-4f);

    EXPECT_FLOAT_EQ(ShrinkToFit::ScaleFor({100, 100}, {50, 400}, {0, 0}), 0.5f);     // the width decides
    EXPECT_FLOAT_EQ(ShrinkToFit::ScaleFor({100, 100}, {50, 50}, {100, 100}), 0.1f);  // no room at all
    EXPECT_FLOAT_EQ(ShrinkToFit::ScaleFor({0, 0}, {50, 50}, {0, 0}), 1.0f);
}

TEST_F(UICanvas, AnchoredElementsKeepTheirPlaceAcrossResizeAndSafeArea) {
    // A counter in the top-right corner, 20 reference pixels in from both edges.
    RectTransform* counter = Element("Counter", nullptr, {200, 100});
    counter->SetAnchors({1, 1}, {1, 1});
    counter->SetPivot({1, 1});
    counter->SetAnchoredPosition({-20, -20});
    ExpectRect(counter->GetScreenRect(), {540 - 110, 10, 100, 50});
    ExpectRect(counter->GetCanvasRect(), {540 - 220, 960 - 120, 200, 100});

    Screen::SetSize(1080, 1080);
    runtime.loop().Step(0.016f);
    const float s = 0.75f;  // a square window: at the canvas's minimum height
    ExpectRect(counter->GetScreenRect(), {1080 - 220 * s, 20 * s, 200 * s, 100 * s});
    EXPECT_EQ(counter->anchoredPosition(), (Vector2{-20, -20}));

    // A notch takes the top 90 pixels: the counter moves down with the safe area.
    Screen::SetSafeArea({0, 90, 1080, 990});
    runtime.loop().Step(0.016f);
    ExpectRect(counter->GetScreenRect(), {1080 - 220 * s, 90 + 20 * s, 200 * s, 100 * s});
    canvas->useSafeArea = false;
    canvas->UpdateLayout(true);
    ExpectRect(counter->GetScreenRect(), {1080 - 220 * s, 20 * s, 200 * s, 100 * s});
}

TEST_F(UICanvas, StretchedChildrenFollowTheirParentsSize) {
    RectTransform* bar = Element("Bar", nullptr, {600, 100});
    RectTransform* fill = Element("Fill", bar, {0, 0});
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({-20, -20});
    fill->SetAnchoredPosition({0, 0});
    EXPECT_EQ(fill->rect().size(), (Vector2{580, 80}));
    RectTransform* knob = Element("Knob", bar, {10, 10});
    knob->SetAnchors({1, 0.5f}, {1, 0.5f});
    knob->SetAnchoredPosition({0, 0});

    bar->SetSizeDelta({800, 100});
    EXPECT_EQ(fill->rect().size(), (Vector2{780, 80}));
    EXPECT_EQ(knob->anchoredPosition(), Vector2{});
    EXPECT_NEAR(knob->localPosition().x, 400.0f, 1e-3f) << "still on the right edge";

    RectTransform* panel = Element("Panel", nullptr, {1, 1});
    panel->Stretch();
    ExpectRect(panel->GetScreenRect(), {0, 0, 540, 960});
}

TEST_F(UICanvas, CanvasGroupAlphaMultipliesDownTheSubtree) {
    RectTransform* popup = Element("Popup", nullptr, {500, 500});
    popup->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* inner = Element("Inner", popup, {100, 100});
    inner->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* label = Element("Label", inner, {100, 100});
    RectTransform* badge = Element("Badge", inner, {100, 100});
    auto* own = badge->gameObject()->AddComponent<CanvasGroup>();
    own->alpha = 0.8f;
    own->ignoreParentGroups = true;
    Image* back = popup->gameObject()->AddComponent<Image>();
    Image* icon = label->gameObject()->AddComponent<Image>();
    Image* badgeImage = badge->gameObject()->AddComponent<Image>();

    const auto& list = runtime.Get<UISystem>().BuildDrawList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].graphic, back);
    EXPECT_FLOAT_EQ(list[0].alpha, 0.5f);
    EXPECT_EQ(list[1].graphic, icon);
    EXPECT_FLOAT_EQ(list[1].alpha, 0.25f);
    EXPECT_EQ(list[2].graphic, badgeImage);
    EXPECT_FLOAT_EQ(list[2].alpha, 0.8f);
    EXPECT_FLOAT_EQ(icon->DrawColor(list[1].alpha).a, 0.25f);

    // Locks travel down too: a button inside a locked group greys out.
    auto* ok = label->gameObject()->AddComponent<Button>();
    popup->gameObject()->GetComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(ok->IsInteractable());
    runtime.loop().Step(0.016f);
    EXPECT_EQ(icon->tint(), ok->colors.disabledColor);

    inner->gameObject()->SetActive(false);
    EXPECT_EQ(runtime.Get<UISystem>().BuildDrawList().size(), 1u);

    // A group takes in the graphics of its object whichever of them came first.
    RectTransform* late = Element("Late", nullptr, {100, 100});
    Image* lateImage = late->gameObject()->AddComponent<Image>();
    late->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.4f;
    const auto& again = runtime.Get<UISystem>().BuildDrawList();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].graphic, lateImage);
    EXPECT_EQ(again[1].rect, late);
    EXPECT_FLOAT_EQ(again[1].alpha, 0.4f);
}

TEST_F(UICanvas, RadialFillCoversTheRightPartOfTheDisc) {
    Image* bar = Element("Bar", nullptr, {100, 100})->gameObject()->AddComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->SetFillAmount(0.5f);
    // From the bottom, clockwise: the left half.
    EXPECT_TRUE(bar->IsFilledAt({0.25f, 0.5f}));
    EXPECT_FALSE(bar->IsFilledAt({0.75f, 0.5f}));
    bar->fillClockwise = false;
    EXPECT_FALSE(bar->IsFilledAt({0.25f, 0.5f}));
    EXPECT_TRUE(bar->IsFilledAt({0.75f, 0.5f}));
    EXPECT_FLOAT_EQ(bar->FillSweepDegrees(), 180.0f);

    bar->fillOrigin = Image::Origin360::Top;
    bar->SetFillAmount(0.25f);
    EXPECT_TRUE(bar->IsFilledAt({0.1f, 0.9f}));  // counter-clockwise from the top: upper left
    EXPECT_FALSE(bar->IsFilledAt({0.9f, 0.9f}));

    bar->SetFillAmount(3.0f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    bar->SetFillAmount(NAN);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    EXPECT_FALSE(bar->IsFilledAt({0.5f, 0.9f}));
}

TEST_F(UICanvas, NativeSizeCountsPixelsPerUnit) {
    Image* img = Element("Avatar", nullptr, {10, 10})->gameObject()->AddComponent<Image>();
    img->sprite = Sprite::Create("Avatar", "a.png", 256, 128);
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->rect().size(), (Vector2{256, 128}));
    img->sprite = Sprite::Create("Avatar", "a.png", 256, 128, 200.0f);
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->rect().size(), (Vector2{128, 64}));
}

TEST_F(UICanvas, TextMeasuresCharactersAndFitsItsBox) {
    Text* t = Element("Label", nullptr, {300, 60})->gameObject()->AddComponent<Text>();
    t->SetFontSize(40);
    t->SetText("Hello");
    EXPECT_FLOAT_EQ(t->preferredWidth(), 5 * 40 * 0.55f);
    t->SetText("Grüße\nab");  // characters, not bytes; the widest line counts
    EXPECT_FLOAT_EQ(t->preferredWidth(), 5 * 40 * 0.55f);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 2 * 48.0f);

    t->SetText("A long reward text");  // 18 characters
    t->SetBestFit(true, 10, 40);
    int size = t->resolvedFontSize();
    EXPECT_LE(18 * size * 0.55f, 300.0f);
    EXPECT_GT(18 * (size + 1) * 0.55f, 300.0f);
    t->SetText(std::string(400, 'x'));
    EXPECT_EQ(t->resolvedFontSize(), 10) << "never below the minimum";

    uint32_t before = t->revision();
    t->color = Color::red();
    EXPECT_EQ(t->revision(), before) << "colour is applied at draw time";
    t->SetText(std::string(400, 'x'));
    EXPECT_EQ(t->revision(), before) << "same text: no new texture";
    t->SetText("changed");
    EXPECT_NE(t->revision(), before);
}

// Root canvases come and go (pooled markers) and stay in draw order: world before screen, then
// sorting order, then creation order among equals, also after a key changed.
TEST_F(UICanvas, RootCanvasesKeepDrawOrderAsTheyComeAndGo) {
    auto make = [&](const char* name, int order,
                    CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay) {
        auto* c = scene.CreateGameObject<RectTransform>(name)->AddComponent<Canvas>(mode);
        c->SetSortingOrder(order);
        return c;
    };
    UISystem& ui = runtime.Get<UISystem>();
    Canvas* a = make("A", 1);
    Canvas* b = make("B", 0);
    Canvas* c = make("C", 1);
    Canvas* w = make("W", 5, CanvasRenderMode::WorldSpace);
    Canvas* d = make("D", 1);
    using List = std::vector<Canvas*>;
    EXPECT_EQ(ui.canvases(), (List{w, canvas, b, a, c, d}));
    c->gameObject()->SetActive(false);
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);  // back in its place, before d made after it
    EXPECT_EQ(ui.canvases(), (List{w, canvas, b, a, d}));
    c->gameObject()->SetActive(true);
    EXPECT_EQ(ui.canvases(), (List{w, canvas, b, a, c, d}));
    b->SetSortingOrder(2);  // a key changes while listed; the next arrival still finds its place
    d->gameObject()->SetActive(false);
    EXPECT_EQ(ui.canvases(), (List{w, canvas, a, c, b}));
    d->gameObject()->SetActive(true);
    canvas->gameObject()->SetActive(false);
    EXPECT_EQ(ui.canvases(), (List{w, a, c, d, b}));
}

// Many pooled canvases with tied sorting orders, leaving from the middle, coming back, changing
// keys and arriving anew, with the list walked every round or seldom (a frame's layout pass
// settles it too): the list is always exactly the listed canvases in draw order.
TEST_F(UICanvas, RootCanvasesKeepDrawOrderThroughChurn) {
    UISystem& ui = runtime.Get<UISystem>();
    std::vector<Canvas*> all{canvas};
    for (int i = 0; i < 40; ++i) {
        const auto mode = i % 3 == 0 ? CanvasRenderMode::ScreenSpaceOverlay : CanvasRenderMode::WorldSpace;
        all.push_back(scene.CreateGameObject<RectTransform>("C")->AddComponent<Canvas>(mode));
        all.back()->SetSortingOrder(i % 4);
    }
    auto expected = [&] {
        std::vector<Canvas*> out;
        for (Canvas* c : all)
            if (c->isActiveAndEnabled())
                out.push_back(c);
        // `all` is in creation order, so a stable sort leaves ties in it.
        std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
            const bool aWorld = a->renderMode() == CanvasRenderMode::WorldSpace;
            const bool bWorld = b->renderMode() == CanvasRenderMode::WorldSpace;
            return aWorld != bWorld ? aWorld : a->sortingOrder() < b->sortingOrder();
        });
        return out;
    };
    std::mt19937 random(11);
    for (const int readEvery : {1, 30}) {
        SCOPED_TRACE(readEvery);
        for (int round = 0; round < 300; ++round) {
            const int changes = static_cast<int>(random() % 8);
            for (int c = 0; c < changes; ++c) {
                Canvas* target = all[1 + random() % (all.size() - 1)];
                switch (random() % 5) {
                    case 0:
                    case 1:
                        target->gameObject()->SetActive(!target->gameObject()->activeSelf());
                        break;
                    case 2:
                        target->SetEnabled(!target->enabled());
                        break;
                    case 3:
                        target->SetSortingOrder(static_cast<int>(random() % 5) - 1);
                        break;
                    default:
                        target->SetRenderMode(target->renderMode() == CanvasRenderMode::WorldSpace
                                                  ? CanvasRenderMode::ScreenSpaceOverlay
                                                  : CanvasRenderMode::WorldSpace);
                        break;
                }
            }
            if (round % 7 == 0) {
                // The frame's layout pass reaches every screen canvas, wherever it sorts.
                Screen::SetSize(round % 2 ? 1080 : 540, round % 2 ? 1920 : 960);
                runtime.loop().Step(0.016f);
                for (Canvas* c : all)
                    if (c->isActiveAndEnabled() && c->renderMode() == CanvasRenderMode::ScreenSpaceOverlay) {
                        ASSERT_FLOAT_EQ(c->transform()->localScale().x, round % 2 ? 1.0f : 0.5f)
                            << "round " << round;
                    }
            }
            if (round % readEvery == readEvery - 1) {
                ASSERT_EQ(ui.canvases(), expected()) << "round " << round;
            }
        }
    }
}

TEST_F(UICanvas, WorldCanvasMovesAndZoomsWithTheCamera) {
    Camera* cam = scene.CreateGameObject("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    cam->orthographicSize = 4.8f;  // 100 pixels per unit on a 960-high screen
    GameObject* worldCanvas = scene.CreateGameObject<RectTransform>("Markers");
    worldCanvas->AddComponent<Canvas>(CanvasRenderMode::WorldSpace);
    auto* markerRoot = static_cast<RectTransform*>(worldCanvas->transform());
    markerRoot->SetSizeDelta({10, 10});
    markerRoot->SetLocalScale({0.01f, 0.01f, 1});  // 100 canvas units to a world unit
    RectTransform* marker = Element("Marker", markerRoot, {100, 100});
    marker->SetAnchoredPosition({100, 0});

    ExpectRect(marker->GetScreenRect(), {270 + 50, 480 - 50, 100, 100});
    cam->transform()->SetPosition({1, 0, -10});
    ExpectRect(marker->GetScreenRect(), {270 - 50, 480 - 50, 100, 100});
    cam->orthographicSize = 9.6f;
    ExpectRect(marker->GetScreenRect(), {270 - 25, 480 - 25, 50, 50});
    EXPECT_TRUE(marker->ContainsScreenPoint({270, 480}));
    EXPECT_FALSE(marker->ContainsScreenPoint({300, 480}));
}

}  // namespace
