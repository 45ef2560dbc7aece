#include <gtest/gtest.h>

#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/Window/WindowController.h"
#include "game/Core/Window/WindowManager.h"
#include "game/Map/GlobalAnimations/CloudAnimatorController.h"
#include "game/Map/GlobalAnimations/CloudTransitionAnimation.h"
#include "game/Map/MapGameEvents.h"

using namespace Olvan::Core::Window;
using Olvan::Core::Events::CustomEventArgs;
using Olvan::Core::Events::EventManager;
using Olvan::Map::GlobalAnimations::CloudTransitionAnimation;

namespace {

// A window layer with the global map shown at start and a second window, over the clouds.
class WindowManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.SetContainer(&container);
        runtime.HoldWake();
        container.Bind<EventManager>().AsSingle();
        Engine::GameObject* cloudObject = scene.CreateGameObject("Clouds");
        clouds = cloudObject->AddComponent<CloudTransitionAnimation>();
        container.Bind<CloudTransitionAnimation>().FromInstance(clouds);
        Engine::GameObject* windows = scene.CreateGameObject("Windows");
        globalMap = AddWindow(windows, "GlobalMap", WindowType::GLOBAL_MAP);
        other = AddWindow(windows, "Other", static_cast<WindowType>(2));
        Engine::GameObject* hidden = scene.CreateGameObject("Hidden", windows->transform());
        hidden->AddComponent<WindowController>()->SetType(WindowType::NONE);
        hidden->SetActive(false);  // inactive when the manager is made: not managed
        manager = windows->AddComponent<WindowManager>();
        manager->SetInitType(WindowType::GLOBAL_MAP);
        runtime.ReleaseWake();
        bus = &container.Resolve<EventManager>();
        clouds->OnCloudTransitionComplete.AddListener([this] { ++covered; });
        runtime.loop().Step(0.0f);
    }

    WindowController* AddWindow(Engine::GameObject* parent, const char* name, WindowType type) {
        Engine::GameObject* go = scene.CreateGameObject(name, parent->transform());
        auto* window = go->AddComponent<WindowController>();
        window->SetType(type);
        return window;
    }
    void Request(WindowType type) {
        bus->Publish(Olvan::Map::MapGameEvents::OPEN_WINDOW, CustomEventArgs<WindowType>(type), nullptr);
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            runtime.loop().Step(0.05f);
    }
    std::vector<bool> Shown() const {
        return {globalMap->gameObject()->activeSelf(), other->gameObject()->activeSelf()};
    }

    Engine::Runtime runtime;
    // Declared before the scene: its services outlive the scene's objects, as in the game.
    DI::Container container{nullptr, &runtime};
    Engine::Scene scene{runtime, "Map", 1};
    EventManager* bus = nullptr;
    CloudTransitionAnimation* clouds = nullptr;
    WindowController* globalMap = nullptr;
    WindowController* other = nullptr;
    WindowManager* manager = nullptr;
    int covered = 0;
};

TEST_F(WindowManagerTest, StartsWithTheInitialWindowOnly) {
    EXPECT_EQ(manager->windows().size(), 2u);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(globalMap->IsActive());
}

// Windows change only once the cover has closed, then the cover opens again; this holds even
// when the requested window is the one already shown.
TEST_F(WindowManagerTest, SwitchesWindowsWhileCovered) {
    struct Case {
        WindowType request;
        std::vector<bool> shownAfter;
    };
    for (const Case& c : {Case{WindowType::NONE, {false, false}}, Case{WindowType::GLOBAL_MAP, {true, false}},
                          Case{static_cast<WindowType>(2), {false, true}}}) {
        SCOPED_TRACE(static_cast<int>(c.request));
        const int coveredBefore = covered;
        const std::vector<bool> before = Shown();
        Request(c.request);
        EXPECT_EQ(manager->activeWindow(), c.request);
        Run(0.5f);
        EXPECT_EQ(Shown(), before);  // still covering
        Run(0.2f);
        EXPECT_EQ(covered, coveredBefore + 1);
        EXPECT_EQ(Shown(), c.shownAfter);
        EXPECT_TRUE(clouds->isPlaying());  // the cover opens
        Run(0.7f);
        EXPECT_FALSE(clouds->isPlaying());
    }
}

TEST_F(WindowManagerTest, RequestDuringCoverIsAppliedWhenItCloses) {
    Request(static_cast<WindowType>(2));
    Run(0.2f);
    Request(WindowType::NONE);  // the running cover ignores the new start, but the type is kept
    Run(0.5f);
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));
    Run(1.0f);
    EXPECT_EQ(covered, 1);
}

TEST_F(WindowManagerTest, DestroyedManagerStopsListening) {
    Engine::Object::DestroyImmediate(manager->gameObject());
    EXPECT_FALSE(bus->HasEvent(Olvan::Map::MapGameEvents::OPEN_WINDOW));
    clouds->Play(true);
    Run(0.7f);  // the announcement reaches nobody that is gone
    EXPECT_EQ(covered, 1);
}

}  // namespace
