/*
 * Plays the start of the program through the real loading scene and checks where it leads: to the
 * map after the spinner, or to the consent page on a first start. GameStart wires the services
 * over a key-value store, loads the scene and steps the loop at 60 frames a second, while the
 * tests look at objects by path and tap them. The FirstLogin entry in the store links one start to
 * the next. A scripted SDK covers failure and hiding, and two smaller tests try the privacy policy
 * and the spinner without the whole game.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Pools/Template.h"
#include "engine/Scenes/SceneManager.h"
#include "engine/Storage/FileKeyValueStore.h"
#include "engine/Storage/MemoryKeyValueStore.h"
#include "engine/UI/Button.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Toggle.h"
#include "game/Core/SDK/ISocialSdk.h"
#include "game/Core/SDK/LocalSocialSdk.h"
#include "game/Core/Scene/SceneLoader.h"
#include "game/DI/Project/ProjectAssetInstaller.h"
#include "game/DI/Project/ProjectFactoryInstaller.h"
#include "game/Loading/View/LoadingSceneView.h"
#include "game/Loading/View/PrivacyPolicy.h"
#include "game/Loading/View/SpinnerController.h"
#include "game/Loading/View/SpinnerFactory.h"
#include "game/Scenes/LoadingScene.h"
#include "game/Scenes/SpinnerTemplate.h"

namespace {

constexpr const char* kPage = "Canvas/PrivacyPage";
constexpr const char* kPlay = "Canvas/PrivacyPage/Card/PlayButton";
constexpr const char* kConsent = "Canvas/PrivacyPage/Card/Consent";

// An SDK that does what it is told: fails to start, or hides the game.
class ScriptedSdk : public ::Core::ISocialSdk {
  public:
    bool startsInitialized = false;
    bool initSucceeds = true;
    int inits = 0;
    int activations = 0;
    HideCallback hide;

    bool IsInitialized() const override { return startsInitialized || (inits > 0 && initSucceeds); }
    // done runs before Init returns and carries no result, so the caller learns of a failure only
    // by asking IsInitialized again. hide is kept for the test to call later.
    void Init(InitCallback done, HideCallback onHide) override {
        ++inits;
        hide = std::move(onHide);
        done();
    }
    void ActivateApp() override { ++activations; }
};

// One run of the program from its start: the project-wide services over the given store, the
// real loading scene, and a stand-in map scene.
class GameStart {
  public:
    // Everything is bound before project.Start(), and the scenes are registered before scene 0 is
    // loaded. The store and the SDK are passed as plain pointers, so a test must keep them alive
    // longer than this object.
    explicit GameStart(Engine::KeyValueStore& store, ::Core::ISocialSdk* sdk = nullptr) {
        DI::Container& project = scenes.projectContainer();
        project.Bind<Engine::KeyValueStore>().FromInstance(&store);
        if (sdk)
            project.Bind<::Core::ISocialSdk>().FromInstance(sdk);
        DI::ProjectAssetInstaller{}.InstallBindings(project);
        DI::ProjectFactoryInstaller factories;
        factories.spinner = Scenes::SpinnerTemplate::Make();
        factories.InstallBindings(project);
        project.Start();
        scenes.RegisterScene(0, "Loading", Scenes::BuildLoadingScene);
        scenes.RegisterScene(1, "Map", [](Engine::Scene& s) { s.CreateGameObject("City"); });
        scenes.LoadScene(0);
    }
    // The time scale is static and outlives this object, so a test that stopped it must not slow
    // the next one.
    ~GameStart() { Engine::Time::SetTimeScale(1.0f); }

    // Steps a 60th of a second at a time. The small margin keeps rounding from adding a step:
    // Run(0.1f) makes six, as t is then about 0.1 and no longer below 0.0999. The page's alpha is
    // sampled after each step, so even a brief showing is caught.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) {
            runtime.loop().Step(1.0f / 60.0f);
            if (Engine::GameObject* page = Find(kPage))
                highestPageAlpha =
                    std::max(highestPageAlpha, page->GetComponent<Engine::CanvasGroup>()->alpha);
        }
    }
    std::string Active() const { return scenes.activeScene() ? scenes.activeScene()->name() : ""; }
    Engine::GameObject* Find(const char* path) const {
        return scenes.activeScene() ? scenes.activeScene()->Find(path) : nullptr;
    }
    // Like Play, Consent and View, usable only while the loading scene is active; after that Find
    // returns null.
    float PageAlpha() const { return Find(kPage)->GetComponent<Engine::CanvasGroup>()->alpha; }
    Engine::Button* Play() const { return Find(kPlay)->GetComponent<Engine::Button>(); }
    Engine::Toggle* Consent() const { return Find(kConsent)->GetComponent<Engine::Toggle>(); }
    Olvan::Loading::LoadingSceneView* View() const {
        return Find("LoadingScene")->GetComponent<Olvan::Loading::LoadingSceneView>();
    }
    bool Tap(const char* path) { return runtime.Get<Engine::EventSystem>().TapObject(path); }

    Engine::Runtime runtime;
    Engine::SceneManager& scenes = runtime.Get<Engine::SceneManager>();
    float highestPageAlpha = 0.0f;
};

TEST(LoadingSceneTest, LaterStartGoesFromTheSpinnerStraightToTheMap) {
    Engine::MemoryKeyValueStore store;
    store.SetInt("FirstLogin", 1);
    GameStart game(store);
    game.Run(4.9f);
    EXPECT_EQ(game.Active(), "Loading");
    EXPECT_NE(game.View()->spinner(), nullptr);
    EXPECT_FALSE(game.Find(kPage)->GetComponent<Engine::CanvasGroup>()->blocksRaycasts);
    game.Run(0.8f);  // announced after five seconds, then the spinner's exit
    EXPECT_EQ(game.Active(), "Map");
    EXPECT_EQ(game.highestPageAlpha, 0.0f);
}

TEST(LoadingSceneTest, FirstStartShowsTheConsentPageAndPlayNeedsConsent) {
    Engine::MemoryKeyValueStore store;
    GameStart game(store);
    game.Run(6.0f);
    ASSERT_EQ(game.Active(), "Loading");
    EXPECT_EQ(game.View()->spinner(), nullptr);
    EXPECT_FLOAT_EQ(game.PageAlpha(), 1.0f);
    EXPECT_FALSE(game.Play()->interactable());

    EXPECT_TRUE(game.Tap(kPlay));  // tapped, but locked: nothing happens
    game.Run(0.5f);
    EXPECT_EQ(game.Active(), "Loading");
    EXPECT_EQ(store.GetInt("FirstLogin"), 0);

    // Three taps turn consent on, off and on again, so the lock must follow the toggle both ways.
    game.Tap(kConsent);
    EXPECT_TRUE(game.Play()->interactable());
    game.Tap(kConsent);
    EXPECT_FALSE(game.Play()->interactable());
    game.Tap(kConsent);
    game.Tap(kPlay);
    // The entry must be written by the tap itself, as no step has run since.
    EXPECT_EQ(store.GetInt("FirstLogin"), 1);
    game.Run(0.1f);
    EXPECT_EQ(game.Active(), "Map");
}

TEST(LoadingSceneTest, ConsentIsRememberedAcrossARestart) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("parcel-loading-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    {
        Engine::FileKeyValueStore store(folder);
        GameStart first(store);
        first.Run(6.0f);
        ASSERT_FLOAT_EQ(first.PageAlpha(), 1.0f);
        first.Tap(kConsent);
        first.Tap(kPlay);
        first.Run(0.1f);
        EXPECT_EQ(first.Active(), "Map");
    }
    {
        // A fresh store over the same folder: the first one is already gone, so the value can only
        // come from disk.
        Engine::FileKeyValueStore store(folder);
        EXPECT_EQ(store.GetInt("FirstLogin"), 1);
        GameStart second(store);
        second.Run(5.7f);
        EXPECT_EQ(second.Active(), "Map");
        EXPECT_EQ(second.highestPageAlpha, 0.0f);
    }
    std::filesystem::remove_all(folder);
}

TEST(LoadingSceneTest, SdkIsStartedOnceAndActivationReported) {
    Engine::MemoryKeyValueStore store;
    {
        ::Core::LocalSocialSdk local;
        GameStart game(store, &local);
        game.Run(0.1f);
        EXPECT_TRUE(local.IsInitialized());
        EXPECT_EQ(local.activations(), 1);
    }
    {
        ScriptedSdk ready;
        ready.startsInitialized = true;
        GameStart game(store, &ready);
        game.Run(0.1f);
        EXPECT_EQ(ready.inits, 0);
        EXPECT_EQ(ready.activations, 1);
    }
    {
        Engine::LogCapture log;
        ScriptedSdk failing;
        failing.initSucceeds = false;
        GameStart game(store, &failing);
        game.Run(0.1f);
        EXPECT_EQ(failing.activations, 0);
        EXPECT_TRUE(log.Contains("Failed to Initialize the Facebook SDK"));
        // The game goes on without it.
        store.SetInt("FirstLogin", 1);
        // The flag was set 0.1 seconds into the run and still opens the way to the map, so it is
        // read after that and not at the start.
        game.Run(6.0f);
        EXPECT_EQ(game.Active(), "Map");
    }
}

TEST(LoadingSceneTest, SdkCoveringTheGameStopsGameTimeAndTheWait) {
    Engine::MemoryKeyValueStore store;
    store.SetInt("FirstLogin", 1);
    ScriptedSdk sdk;
    GameStart game(store, &sdk);
    game.Run(1.0f);
    ASSERT_TRUE(sdk.hide);
    // The argument tells whether the game is shown: false stops the time scale, true sets it back
    // to 1.
    sdk.hide(false);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    game.Run(10.0f);
    EXPECT_EQ(game.Active(), "Loading");
    sdk.hide(true);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // Only 1.0 + 4.8 = 5.8 seconds count towards the five-second wait and the spinner's exit; the
    // 10 hidden ones do not.
    game.Run(4.8f);
    EXPECT_EQ(game.Active(), "Map");
}

TEST(PrivacyPolicyTest, ToggleOnFromTheStartEnablesPlayAndLinkOpensOnlyWebAddresses) {
    Engine::Runtime runtime;
    Engine::Scene scene(runtime, "Loading", 0);
    // Holds back waking until the toggle and the button are set, so the policy wakes with both in
    // place.
    runtime.HoldWake();
    auto* toggle = scene.CreateGameObject("Toggle")->AddComponent<Engine::Toggle>();
    // Sets the state without a change event, so Play can be enabled only if the policy looks at
    // the toggle itself.
    toggle->SetIsOnWithoutNotify(true);
    auto* play = scene.CreateGameObject("Play")->AddComponent<Engine::Button>();
    play->SetInteractable(false);
    auto* policy = scene.CreateGameObject("Page")->AddComponent<Olvan::Loading::PrivacyPolicy>();
    policy->SetToggle(toggle);
    policy->SetButtons({play});
    runtime.ReleaseWake();
    EXPECT_TRUE(play->interactable());

    std::vector<std::string> opened;
    // The opener is shared by the whole program. This one refers to the local vector, so the
    // previous opener goes back before the test ends.
    auto previous = Engine::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Engine::LogCapture log;
    policy->SetLink("https://parcelcity.example/privacy");
    policy->OpenLink();
    policy->SetLink("file:///etc/passwd");
    policy->OpenLink();
    policy->SetLink("javascript:alert(1)");
    policy->OpenLink();
    Engine::Application::SetUrlOpener(previous);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://parcelcity.example/privacy"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);
}

TEST(SpinnerTest, SpinnerWithoutItsAnimationLeavesAtOnce) {
    Engine::Runtime runtime;
    Engine::Scene scene(runtime, "Loading", 0);
    DI::Container container(nullptr, &runtime);
    container.SetScene(&scene);
    container.BindFactory<::Core::SpinnerFactory>(Engine::Template(
        "Bare", [](Engine::GameObject& root) { root.AddComponent<::Core::SpinnerController>(); }));
    Engine::GameObject* holder = scene.CreateGameObject("Holder");
    auto* spinner = container.Resolve<::Core::SpinnerFactory>().Create(holder->transform(), true);
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->transform()->parent(), holder->transform());
    int deleted = 0;
    spinner->spinnerDeleted.AddListener([&] { ++deleted; });
    // No animation means no later event to wait for, so the end comes inside this call; the
    // explicit second end must not raise spinnerDeleted again.
    spinner->ProcessExit();
    spinner->OnSpinnerExit();  // a second end changes nothing
    EXPECT_EQ(deleted, 1);
    // A step of no time is enough to take the spinner off its holder.
    runtime.loop().Step(0.0f);
    EXPECT_EQ(holder->transform()->childCount(), 0);
}

}  // namespace
