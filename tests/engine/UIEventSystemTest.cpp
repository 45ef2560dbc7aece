/*
 * Checks how a touch finds its receiver: UI first, then a collider in the world, and otherwise it
 * is left to the camera. The fixture builds a small scene with one camera and one screen canvas,
 * and its helpers place buttons by screen pixel and tappable objects by world position. Apart from
 * the test that taps by object path, the tests push touches into the input system and step the
 * loop, since a pushed touch takes effect in a step. They then read click counters, tints, or what
 * the event system and the input system report.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Input/InputSystem.h"
#include "engine/Log/Log.h"
#include "engine/Render/Camera.h"
#include "engine/Render/CircleCollider2D.h"
#include "engine/Render/Screen.h"
#include "engine/Render/SpriteRenderer.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/IPointerClickHandler.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"

using namespace Engine;

namespace {

// A tip on the map: counts taps.
class TapCounter : public Component, public IPointerClickHandler {
  public:
    void OnPointerClick(const PointerEventData&) override { ++taps; }
    int taps = 0;
};

// Screen 540x960, camera of size 4.8 at the origin: 100 pixels per world unit, the world
// origin at the screen centre (270, 480).
class UIEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        auto* cam = scene.CreateGameObject("Camera")->AddComponent<Camera>();
        // The camera sees 2 * 4.8 = 9.6 world units over 960 pixels, which gives the 100 pixels
        // per unit that the positions below are built on.
        cam->orthographicSize = 4.8f;
        cam->transform()->SetPosition({0, 0, -10});
        canvas = MakeCanvas("Canvas", 0);
    }
    Transform* MakeCanvas(const char* name, int order) {
        GameObject* go = scene.CreateGameObject<RectTransform>(name);
        go->AddComponent<Canvas>()->SetSortingOrder(order);
        return go->transform();
    }
    // A square image centred at a screen point (canvas units are 2 pixels here).
    GameObject* Square(const char* name, Vector2 screenCentre, float pixels, Transform* parent = nullptr) {
        GameObject* go = scene.CreateGameObject<RectTransform>(name, parent ? parent : canvas);
        auto* rt = static_cast<RectTransform*>(go->transform());
        // At this window size the canvas scale is 0.5, so a square of 100 pixels needs a size of
        // 200 canvas units.
        rt->SetSizeDelta({pixels * 2, pixels * 2});
        // Screen y grows downwards and canvas y upwards, hence the swapped subtraction: (270, 180)
        // becomes (0, 600). With a parent given, screenCentre is ignored and the square keeps its
        // default place in that parent.
        if (!parent)
            rt->SetAnchoredPosition({(screenCentre.x - 270) * 2, (480 - screenCentre.y) * 2});
        go->AddComponent<Image>();
        return go;
    }
    Button* MakeButton(const char* name, Vector2 at, int* clicks, Transform* parent = nullptr) {
        // Square has already added the Image when the Button arrives, and the tests read
        // targetGraphic without setting it.
        auto* b = Square(name, at, 100, parent)->AddComponent<Button>();
        // The listener keeps a pointer to a local of the test body, which is gone before the scene
        // is, so no click may arrive after the body ends.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    TapCounter* Tip(const char* name, Vector2 world) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform()->SetPosition({world.x, world.y, 0});
        go->AddComponent<CircleCollider2D>()->radius = 0.5f;
        return go->AddComponent<TapCounter>();
    }
    InputSystem& input() { return runtime.Get<InputSystem>(); }
    // One step per call puts a press and its release in separate frames. Calling it again with
    // down still true moves the finger that is already held.
    void Touch(int id, Vector2 at, bool down) {
        input().PushTouch(id, at, down);
        runtime.loop().Step(0.016f);
    }
    void TapAt(Vector2 at) {
        Touch(1, at, true);
        Touch(1, at, false);
    }

    // The scene is built from the runtime, so the runtime has to be declared first; it is then
    // also destroyed last.
    Runtime runtime;
    Scene scene{runtime, "Test"};
    Transform* canvas = nullptr;
};

TEST_F(UIEvents, TapGoesToUIThenWorldThenCamera) {
    int clicks = 0;
    MakeButton("Ok", {270, 480}, &clicks);
    TapCounter* under = Tip("Under", {0, 0});    // hidden by the button
    TapCounter* beside = Tip("Beside", {0, 3});  // screen (270, 180)

    TapAt({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(under->taps, 0);

    TapAt({270, 180});
    EXPECT_EQ(beside->taps, 1);
    EXPECT_EQ(clicks, 1);

    // Nothing there: the finger is the camera's.
    Touch(2, {50, 900}, true);
    EXPECT_FALSE(runtime.Get<EventSystem>().IsFingerOverUI(2));
    std::vector<const Finger*> free;
    input().GetFingers(free);
    EXPECT_EQ(free.size(), 1u);
    Touch(2, {50, 900}, false);

    // A finger that starts on the button is kept away from camera gestures.
    Touch(3, {270, 480}, true);
    EXPECT_TRUE(runtime.Get<EventSystem>().IsFingerOverUI(3));
    // The vector still holds the finger from the earlier call, so an empty result also needs
    // GetFingers to replace the content instead of adding to it.
    input().GetFingers(free);
    EXPECT_TRUE(free.empty());
}

TEST_F(UIEvents, HitOrderFollowsCanvasOrderThenLaterSiblings) {
    int first = 0, second = 0, top = 0;
    MakeButton("First", {270, 480}, &first);
    MakeButton("Second", {270, 480}, &second);
    EXPECT_EQ(runtime.Get<EventSystem>().RaycastUI({270, 480})->name, "Second");

    // A canvas made earlier but sorted higher is on top.
    Transform* popups = MakeCanvas("Popups", 10);
    popups->SetAsFirstSibling();
    // Without a parent the button lands in the fixture's canvas, which is why the next line looks
    // for it under Canvas before moving it.
    MakeButton("Popup", {270, 480}, &top, nullptr);
    scene.Find("Canvas/Popup")->transform()->SetParent(popups, false);
    TapAt({270, 480});
    EXPECT_EQ(top, 1);
    EXPECT_EQ(first + second, 0);

    // Decoration and groups that let taps through do not catch them.
    scene.Find("Popups/Popup")->GetComponent<Image>()->raycastTarget = false;
    TapAt({270, 480});
    EXPECT_EQ(second, 1);
    // The popup's image already ignores taps, so blocking the group that holds First and Second
    // leaves nothing to hit.
    scene.Find("Canvas")->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(runtime.Get<EventSystem>().RaycastUI({270, 480}), nullptr);
}

TEST_F(UIEvents, ScreenCanvasesCoverWorldCanvases) {
    int screen = 0, world = 0;
    GameObject* markers = scene.CreateGameObject<RectTransform>("Markers");
    markers->AddComponent<Canvas>(CanvasRenderMode::WorldSpace);
    // Far above the screen canvas's order of 0, so the second tap shows that the kind of canvas
    // counts before the sorting order.
    markers->GetComponent<Canvas>()->SetSortingOrder(100);
    markers->transform()->SetLocalScale({0.01f, 0.01f, 1});
    // Square sets 200 units, which the 0.01 scale turns into 2 world units, or 200 pixels around
    // the screen centre.
    auto* marker = Square("Marker", {}, 100, markers->transform())->AddComponent<Button>();
    marker->onClick.AddListener([&] { ++world; });
    TapAt({270, 480});
    EXPECT_EQ(world, 1);
    MakeButton("Bar", {270, 480}, &screen);
    TapAt({270, 480});
    EXPECT_EQ(screen, 1);
    EXPECT_EQ(world, 1);
}

TEST_F(UIEvents, ButtonTintsAndTapsOnlyWhenInteractable) {
    int clicks = 0;
    Button* b = MakeButton("Buy", {270, 480}, &clicks);
    Graphic* g = b->targetGraphic.Get();
    ASSERT_NE(g, nullptr);
    Touch(1, {270, 480}, true);
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(g->tint(), b->colors.pressedColor);
    // The finger has moved by (5, -10) pixels but is still inside the 100-pixel button, so the
    // release counts as a click.
    Touch(1, {275, 470}, false);
    EXPECT_EQ(g->tint(), b->colors.normalColor);
    EXPECT_EQ(clicks, 1);

    // Down on the button, up elsewhere: no tap.
    Touch(1, {270, 480}, true);
    Touch(1, {20, 20}, false);
    EXPECT_EQ(clicks, 1);

    b->SetInteractable(false);
    // The tint changes within SetInteractable, with no step of the loop in between.
    EXPECT_EQ(g->tint(), b->colors.disabledColor);
    TapAt({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->isPressed());
}

// Disabled reads as disabled whatever the button's colour: a green button draws in the greyed
// UI colour (not a darker green), keeping its own alpha so an invisible hit area stays invisible;
// pressed still only darkens; enabled again it is green again.
TEST_F(UIEvents, ADisabledButtonDrawsGreyWhateverItsColour) {
    int clicks = 0;
    Button* b = MakeButton("Play", {270, 480}, &clicks);
    Graphic* g = b->targetGraphic.Get();
    const Color green = Color::FromHex("#27AE60");
    g->color = green.WithAlpha(0.5f);
    Touch(1, {270, 480}, true);
    EXPECT_EQ(g->DrawColor(1.0f), (green * b->colors.pressedColor).WithAlpha(0.5f));
    Touch(1, {270, 480}, false);

    b->SetInteractable(false);
    // The graphic's own alpha of 0.5 times the 0.5 passed in gives 0.25.
    EXPECT_EQ(g->DrawColor(0.5f), Color::FromHex("#B2BEC3").WithAlpha(0.25f));
    b->SetInteractable(true);
    EXPECT_EQ(g->DrawColor(1.0f), green.WithAlpha(0.5f));
}

TEST_F(UIEvents, TapOnALabelReachesItsButtonAndToggleFlips) {
    int clicks = 0;
    Button* b = MakeButton("Play", {270, 480}, &clicks);
    GameObject* label = scene.CreateGameObject<RectTransform>("Label", b->transform());
    label->AddComponent<Text>()->SetText("Play");
    // Stretched over the whole button, the label is what the tap hits first, so the click has to
    // travel up to the parent.
    static_cast<RectTransform*>(label->transform())->Stretch();
    TapAt({270, 480});
    EXPECT_EQ(clicks, 1);

    GameObject* sw = Square("Sound", {270, 200}, 50);
    GameObject* check = Square("Check", {}, 40, sw->transform());
    auto* toggle = sw->AddComponent<Toggle>();
    toggle->graphic = check->GetComponent<Image>();
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    TapAt({270, 200});
    TapAt({270, 200});
    // The toggle starts on, so the first tap reports false. That tap lands on the check mark; with
    // the mark hidden, the second lands on the square itself.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->GetComponent<Image>()->enabled());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(UIEvents, DraggingFromAWorldObjectPansInsteadOfTapping) {
    TapCounter* tip = Tip("Tip", {0, 0});
    Touch(1, {270, 480}, true);
    EXPECT_FALSE(runtime.Get<EventSystem>().IsFingerOverUI(1)) << "the camera may still pan";
    Touch(1, {270 + 40, 480}, true);  // well past the slop
    // The finger returns to where it started, so it is the movement during the press that cancels
    // the tap, not the distance at release.
    Touch(1, {270, 480}, false);
    EXPECT_EQ(tip->taps, 0);
    Touch(1, {270, 480}, true);
    Touch(1, {274, 482}, false);
    EXPECT_EQ(tip->taps, 1);
}

TEST_F(UIEvents, QuickTapBetweenFramesIsNotLost) {
    int clicks = 0;
    MakeButton("Ok", {270, 480}, &clicks);
    // Pushed directly because Touch would step the loop in between. Both events reach the same
    // frame, at whose end the finger is already up.
    input().PushTouch(4, {270, 480}, true);
    input().PushTouch(4, {270, 480}, false);
    runtime.loop().Step(0.016f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIEvents, TapObjectByPath) {
    int clicks = 0;
    MakeButton("Ok", {270, 480}, &clicks);
    EventSystem& events = runtime.Get<EventSystem>();
    EXPECT_TRUE(events.TapObject("Canvas/Ok"));
    EXPECT_EQ(clicks, 1);
    // Tap and TapObject deliver the click before they return, without a step of the loop.
    EXPECT_TRUE(events.Tap({270, 480}));
    EXPECT_EQ(clicks, 2);

    LogCapture log;
    EXPECT_FALSE(events.TapObject("Canvas/Missing"));
    scene.Find("Canvas/Ok")->SetActive(false);
    EXPECT_FALSE(events.TapObject("Canvas/Ok"));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{"TapObject: no object at 'Canvas/Missing'",
                                        "TapObject: 'Canvas/Ok' is inactive"}));
}

TEST_F(UIEvents, HandlerThatDestroysItsObjectIsSafe) {
    int clicks = 0;
    Button* b = MakeButton("Close", {270, 480}, &clicks);
    // Runs second, after the counting listener from MakeButton, and destroys the button while its
    // own onClick is still calling listeners.
    b->onClick.AddListener([b] { Object::DestroyImmediate(b->gameObject()); });
    b->onClick.AddListener([&] { ++clicks; });
    TapAt({270, 480});
    EXPECT_EQ(clicks, 1) << "the listeners after the one that destroyed the button are skipped";
    EXPECT_EQ(scene.Find("Canvas/Close"), nullptr);
    // The same spot is tapped again to show that nothing still refers to the destroyed button.
    TapAt({270, 480});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
