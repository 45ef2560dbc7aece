/*
 * Tests the pooled one-shot effects and the life of popups in the built scene, from creation and
 * payload through stacking to closing by backdrop, call or Back. The popup tests pass their own
 * content templates to BuildScene, and a recording content writes its steps into a list owned by
 * the fixture. Animations advance only as frames are stepped, so the step counts are chosen to
 * land before, inside or after an entrance or exit.
 */
#include <any>
#include <string>
#include <vector>

#include "CoreSceneFixture.h"
#include "engine/Input/InputSystem.h"
#include "engine/Input/KeyCode.h"
#include "engine/Log/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Pools/Template.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Render/Rect.h"
#include "engine/UI/Button.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "game/Core/Fx/FloatingMessageFX.h"
#include "game/Core/Fx/MoneyExplosionFX.h"
#include "game/Core/Fx/MoneySpreadFX.h"
#include "game/Core/Fx/OneShotFXManager.h"
#include "game/Core/Popup/AbstractPopupContent.h"
#include "game/Core/Popup/PopupManager.h"

using namespace Olvan::Core;
using Olvan::Core::Popup::PopupType;

namespace {

// Contents are created from a template during ShowPopup, where a test cannot hand them a pointer,
// so they find the list through this global. While it is null, notes are dropped.
std::vector<std::string>* gSteps = nullptr;

// A content that records when each of its steps runs and what it could see then.
class RecordingContent : public Popup::AbstractPopupContent {
  public:
    void Awake() override { Note("Awake root=" + std::string(PopupRoot ? "set" : "none")); }
    void Start() override { Note("Start"); }
    void HandlePayload(const std::any& payload) override {
        const bool inRoot = transform()->parent() && transform()->parent()->gameObject()->name == "Content";
        // A payload, if there is one, must hold an int; any_cast throws for another type.
        Note("HandlePayload " +
             (payload.has_value() ? std::to_string(std::any_cast<int>(payload)) : std::string("-")) +
             (inRoot ? " in root" : " loose") + (PopupRoot ? " root=set" : " root=none"));
    }
    void Note(const std::string& s) {
        if (gSteps)
            gSteps->push_back(s);
    }
};

Engine::Template ContentTemplate() {
    return Engine::Template("RecordingContent",
                            [](Engine::GameObject& root) { root.AddComponent<RecordingContent>(); });
}

class FxAndPopups : public CoreSceneFixture {
  protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        gSteps = &steps;
    }
    void TearDown() override {
        // Cleared before the scene is torn down, because steps is destroyed earlier than the base
        // fixture's scene and a late note would write into a dead vector.
        gSteps = nullptr;
        CoreSceneFixture::TearDown();
    }
    // Each popup is a child of the manager until its exit has ended, so one that is still closing
    // counts too.
    int PopupCount() const { return parts.popupManager->transform()->childCount(); }
    std::vector<std::string> steps;
};

// The pool starts with two messages, so a third one at the same time has to grow it to 3. After 60
// steps, or 1.2 s, all are back, and three more must fit without growing it again.
TEST_F(FxAndPopups, ThirdFloatingMessageGrowsThePoolAndAllComeBack) {
    BuildScene();
    auto& pool = container.Resolve<Fx::FloatingMessageFXPool>();
    ASSERT_EQ(pool.NumTotal(), 2);
    for (int i = 0; i < 3; ++i)
        parts.oneShotFXManager->PlayFloatingMessage({float(i), 0, 0}, "+1$");
    EXPECT_EQ(pool.NumActive(), 3);
    EXPECT_EQ(pool.NumTotal(), 3);
    Steps(60, 0.02f);
    EXPECT_EQ(pool.NumActive(), 0);
    EXPECT_EQ(pool.NumInactive(), 3);
    for (int i = 0; i < 3; ++i)
        parts.oneShotFXManager->PlayFloatingMessage({0, 0, 0}, "+2$");
    EXPECT_EQ(pool.NumTotal(), 3) << "reused";
}

TEST_F(FxAndPopups, ParticleEffectsTakeTheLayerOfTheirParentAndReturnWhenStopped) {
    BuildScene();
    // Set after the build, so an effect that kept a layer fixed during the build would not match.
    parts.bottomUIFXContent->gameObject()->layer = 5;
    parts.oneShotFXManager->PlayMoneyExplosion({1.0f, 2.0f, -40.0f});
    parts.oneShotFXManager->PlayMoneySpread({1.0f, 2.0f, 0.0f});
    auto* explosion = parts.bottomUIFXContent->gameObject()->GetComponentInChildren<Fx::MoneyExplosionFX>();
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->gameObject()->layer, 5);
    // The requested depth is not taken over.
    EXPECT_NE(explosion->transform()->position().z, -40.0f);
    EXPECT_TRUE(explosion->particleSystem()->isPlaying());
    auto& spreads = container.Resolve<Fx::MoneySpreadFXPool>();
    EXPECT_EQ(spreads.NumActive(), 1);
    Steps(150, 0.02f);  // past the longest particle life
    EXPECT_EQ(container.Resolve<Fx::MoneyExplosionFXPool>().NumActive(), 0);
    EXPECT_EQ(spreads.NumActive(), 0);
}

TEST_F(FxAndPopups, EffectWithoutAPoolDestroysItself) {
    BuildScene();
    auto* fx = scene.CreateGameObject("Loose")->AddComponent<Fx::MoneySpreadFX>();
    // The component was added by hand and belongs to no pool, so Despawn has nowhere to return it.
    // A frame is stepped before looking for the object, as its removal need not be immediate.
    fx->Despawn();
    Steps(1, 0.02f);
    EXPECT_EQ(scene.Find("Loose"), nullptr);
}

// The popup root is not yet set in the content's Awake but is by the time the payload arrives,
// when the content also sits under its parent. Code that needs the root therefore belongs in
// HandlePayload or later. Start follows with the first step.
TEST_F(FxAndPopups, FactoryBuildsRootThenContentThenHandsThePayloadBeforeTheFirstFrame) {
    BuildScene({{PopupType::District, ContentTemplate()}});
    Popup::PopupRoot* root = parts.popupManager->ShowPopup(PopupType::District, 3);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(steps, (std::vector<std::string>{"Awake root=none", "HandlePayload 3 in root root=set"}));
    Steps(1, 0.02f);
    EXPECT_EQ(steps.back(), "Start");
    auto* content = root->gameObject()->GetComponentInChildren<RecordingContent>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->Type, PopupType::District);
    EXPECT_EQ(content->PopupRoot, root);
}

TEST_F(FxAndPopups, PopupsStackAndTheBackdropClosesOnlyWhenAllowed) {
    BuildScene({{PopupType::District, ContentTemplate()}});
    Popup::PopupRoot* first = parts.popupManager->ShowPopup(PopupType::District, 1);
    Popup::PopupRoot* second = parts.popupManager->ShowPopup(PopupType::District, 2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(PopupCount(), 2);
    EXPECT_EQ(second->transform()->GetSiblingIndex(), 1) << "the later one on top";

    auto* backdrop = second->transform()->Find("Backdrop")->gameObject()->GetComponent<Engine::Button>();
    Steps(20, 0.02f);  // entered
    backdrop->Click();
    // At 0.6 s this is well past the 0.25 s exit, so a popup that had wrongly begun to close would
    // be gone.
    Steps(30, 0.02f);
    EXPECT_EQ(PopupCount(), 2) << "the content did not allow a backdrop exit";

    second->SetBackdropExitAvailable(true);
    backdrop->Click();
    // 0.1 s into the exit the popup must still exist; the 20 steps after it bring the total to 0.5
    // s.
    Steps(5, 0.02f);
    EXPECT_EQ(PopupCount(), 2) << "still playing its exit";
    Steps(20, 0.02f);
    EXPECT_EQ(PopupCount(), 1);
    EXPECT_TRUE(first->transform()->parent() == parts.popupManager->transform());
}

// Any popup, whatever its content: from the moment it starts closing its buttons take no taps
// (the taps stop on the popup instead of reaching what is under it), and closing it again
// neither restarts nor stretches the exit.
TEST_F(FxAndPopups, AClosingPopupTakesNoTapsAndClosesOnce) {
    int clicks = 0;
    BuildScene({{PopupType::District, Engine::Template("OkContent", [&clicks](Engine::GameObject& root) {
                     root.AddComponent<RecordingContent>();
                     Engine::GameObject* ok =
                         root.scene()->CreateGameObject<Engine::RectTransform>("Ok", root.transform());
                     // Gives the button an area whose middle is tapped below.
                     static_cast<Engine::RectTransform*>(ok->transform())->SetSizeDelta({300.0f, 150.0f});
                     ok->AddComponent<Engine::Image>();
                     ok->AddComponent<Engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });
                 })}});
    Popup::PopupRoot* root = parts.popupManager->ShowPopup(PopupType::District, 1);
    ASSERT_NE(root, nullptr);
    root->SetBackdropExitAvailable(true);
    Steps(20, 0.02f);  // entered
    // Measured after the entrance, so that the point tapped belongs to the settled popup.
    const Engine::Rect r = root->transform()
                               ->Find("Frame/Content/OkContent/Ok")
                               ->gameObject()
                               ->GetComponent<Engine::RectTransform>()
                               ->GetScreenRect();
    const Engine::Vector2 middle{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    auto& events = runtime.Get<Engine::EventSystem>();
    EXPECT_TRUE(events.Tap(middle));
    EXPECT_EQ(clicks, 1);

    root->ClosePopup();
    EXPECT_TRUE(root->IsClosing());
    Steps(5, 0.02f);
    EXPECT_TRUE(events.Tap(middle)) << "the tap stops on the popup";
    EXPECT_EQ(clicks, 1);
    // Both repeated closes come 0.1 s into the exit. If either restarted it, the popup would last
    // until 0.35 s and still be there at the check at 0.3 s.
    root->transform()->Find("Backdrop")->gameObject()->GetComponent<Engine::Button>()->Click();
    root->ClosePopup();
    Steps(10, 0.02f);  // 0.3 s since the first close: past the 0.25 s exit
    EXPECT_EQ(PopupCount(), 0);
    EXPECT_EQ(clicks, 1);
}

// Back (Escape; the phone's back button arrives as Escape too) closes the top popup as its
// close button would, one popup per press, and with none open does nothing at all.
TEST_F(FxAndPopups, BackClosesTheTopPopupAndWithNoneDoesNothing) {
    BuildScene({{PopupType::District, ContentTemplate()}});
    auto back = [&] {
        auto& input = runtime.Get<Engine::InputSystem>();
        // Press and release are queued together, so one step takes in a whole press and no key
        // stays down for the next call.
        input.PushKey(Engine::KeyCode::Escape, true);
        input.PushKey(Engine::KeyCode::Escape, false);
        Steps(1, 0.02f);
    };
    // The quit request is shared by the process, so one left by an earlier test would spoil the
    // check.
    Engine::Application::ClearQuitRequest();
    back();
    EXPECT_EQ(PopupCount(), 0);
    EXPECT_FALSE(Engine::Application::quitRequested()) << "back with no popup never quits";

    Popup::PopupRoot* first = parts.popupManager->ShowPopup(PopupType::District, 1);
    Popup::PopupRoot* second = parts.popupManager->ShowPopup(PopupType::District, 2);
    Steps(20, 0.02f);
    back();
    EXPECT_TRUE(second->IsClosing());
    EXPECT_FALSE(first->IsClosing());
    back();  // the top one is on its way out: the next press is for the one below
    EXPECT_TRUE(first->IsClosing());
    // 0.4 s covers the exits of both popups, which overlap because the second press did not wait
    // for the first popup to go.
    Steps(20, 0.02f);
    EXPECT_EQ(PopupCount(), 0);
    back();
    EXPECT_FALSE(Engine::Application::quitRequested());
}

TEST_F(FxAndPopups, UnregisteredPopupTypeShowsNothing) {
    BuildScene({{PopupType::District, ContentTemplate()}});
    // Created after the build, so messages logged while building are not compared with the single
    // expected line.
    Engine::LogCapture log;
    EXPECT_EQ(parts.popupManager->ShowPopup(PopupType::Question), nullptr);
    EXPECT_EQ(PopupCount(), 0);
    EXPECT_EQ(log.Lines(Engine::LogLevel::Error),
              std::vector<std::string>{"PopupFactory: no content registered for popup Question"});
}

}  // namespace
