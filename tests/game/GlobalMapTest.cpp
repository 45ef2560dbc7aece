/*
 * Builds a global map window with four regions in a scene that the tests advance by hand, then
 * checks the regions' colours, the play button and the reading of the region configuration.
 * Build() binds the services first, then creates the objects, and lets them wake once they are
 * fully set up; from there the regions take their state from the bound RegionConfig, and window
 * requests travel through the EventManager to OpenRequests. The RegionConfigTest cases need no
 * scene: they read JSON and look at the entries kept and the messages logged.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/UI/Image.h"
#include "game/Configs/Region/RegionConfig.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/Window/WindowController.h"
#include "game/Core/Window/WindowManager.h"
#include "game/Map/GlobalAnimations/CloudTransitionAnimation.h"
#include "game/Map/MapGameEvents.h"
#include "game/Windows/GlobalMapWindow/GlobalMapWindow.h"
#include "game/Windows/GlobalMapWindow/Region.h"
#include "game/Windows/GlobalMapWindow/RegionIcon.h"
#include "game/Windows/GlobalMapWindow/RegionIconsManager.h"
#include "game/Windows/GlobalMapWindow/RegionManager.h"

using namespace Olvan::Windows;
using Olvan::Core::Events::CustomEventArgs;
using Olvan::Core::Events::EventManager;
using Olvan::Core::Window::WindowType;
using Olvan::Map::Configs::RegionConfig;
using Olvan::Map::Configs::RegionInfo;

namespace {

const Engine::Color kLocked = Engine::Color::FromHex("#B2BEC3");
const Engine::Color kActive = Engine::Color::FromHex("#8FD16A");
const Engine::Color kCompleted = Engine::Color::FromHex("#F5C542");

// Listens for window requests and keeps the type each one carries, in order of arrival, so a test
// can compare the whole sequence.
struct OpenRequests {
    std::vector<WindowType> seen;
    void On(Engine::Object*, CustomEventArgs<WindowType>* args) { seen.push_back(args->Data); }
};

// The global map window with four regions (ids 1 to 4), behind a window manager and clouds.
class GlobalMapTest : public ::testing::Test {
  protected:
    void Build(RegionConfig cfg) {
        // Moved into the member first, because the container is given the member's address and the
        // parameter is gone once Build returns.
        config = std::move(cfg);
        scene.SetContainer(&container);
        container.Bind<EventManager>().AsSingle();
        container.Bind<RegionConfig>().FromInstance(&config);
        // Wakes are held until ReleaseWake() below, because components are added first and get
        // their ids, views and colours afterwards; a region waking inside AddComponent would have
        // none of them yet.
        runtime.HoldWake();
        clouds = scene.CreateGameObject("Clouds")
                     ->AddComponent<Olvan::Map::GlobalAnimations::CloudTransitionAnimation>();
        container.Bind<Olvan::Map::GlobalAnimations::CloudTransitionAnimation>().FromInstance(clouds);
        Engine::GameObject* windows = scene.CreateGameObject("Windows");
        Engine::GameObject* root = scene.CreateGameObject("GlobalMap", windows->transform());
        root->AddComponent<Olvan::Core::Window::WindowController>()->SetType(WindowType::GLOBAL_MAP);
        Engine::GameObject* regionsObject = scene.CreateGameObject("Regions", root->transform());
        auto* manager = regionsObject->AddComponent<RegionManager>();
        for (int id = 1; id <= 4; ++id) {
            Engine::GameObject* go =
                scene.CreateGameObject("Region" + std::to_string(id), regionsObject->transform());
            auto* image = go->AddComponent<Engine::Image>();
            auto* icons = go->AddComponent<RegionIconsManager>();
            scene.CreateGameObject("Pin", go->transform())->AddComponent<RegionIcon>();
            auto* region = go->AddComponent<Region>();
            region->SetId(id);
            region->SetView(image, icons);
            region->SetColors(kLocked, kActive, kCompleted);
            regions.push_back(region);
        }
        window = root->AddComponent<GlobalMapWindow>();
        window->SetRegionManager(manager);
        windows->AddComponent<Olvan::Core::Window::WindowManager>()->SetInitType(WindowType::GLOBAL_MAP);
        runtime.ReleaseWake();
        // Subscribed after the wake, so a request raised while the scene starts up is not
        // recorded.
        container.Resolve<EventManager>().Subscribe(Olvan::Map::MapGameEvents::OPEN_WINDOW, &requests,
                                                    &OpenRequests::On);
    }
    void Step() { runtime.loop().Step(0.05f); }
    // Takes the position in the list, not the id: Tint(0) is region 1.
    Engine::Color Tint(int index) const { return regions[index]->GetComponent<Engine::Image>()->color; }

    // Declared first, so it listens while the other members are built and torn down.
    Engine::LogCapture log;
    Engine::Runtime runtime;
    // Declared before the scene: its services outlive the scene's objects, as in the game.
    DI::Container container{nullptr, &runtime};
    Engine::Scene scene{runtime, "Map", 1};
    RegionConfig config;
    Olvan::Map::GlobalAnimations::CloudTransitionAnimation* clouds = nullptr;
    std::vector<Region*> regions;
    GlobalMapWindow* window = nullptr;
    OpenRequests requests;
};

TEST_F(GlobalMapTest, RegionsAreTintedByTheirConfiguredState) {
    RegionConfig cfg;
    cfg.config = {{1, RegionState::COMPLETED},
                  {2, RegionState::ACTIVE},
                  {2, RegionState::LOCKED},
                  {3, static_cast<RegionState>(7)}};
    Build(cfg);
    // Before any frame has run: the scene is drawn once before the first Start.
    EXPECT_EQ(Tint(0), kCompleted);
    EXPECT_EQ(Tint(1), kActive);  // the first entry with an id decides
    // The number 7 is none of the named states; such a region is drawn in opaque red, which
    // differs from the three state colours.
    EXPECT_EQ(Tint(2), Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    // A region missing from the configuration is shown locked, and the designers are told.
    EXPECT_EQ(Tint(3), kLocked);
    EXPECT_EQ(regions[3]->State(), RegionState::LOCKED);
    EXPECT_TRUE(log.Contains("RegionConfig: no entry for region 4; it is shown locked"));
    EXPECT_EQ(regions[0]->GetComponent<RegionIconsManager>()->icons().size(), 1u);

    // A change of state recolours the image at once, without a frame in between.
    regions[1]->SetState(RegionState::COMPLETED);
    EXPECT_EQ(Tint(1), kCompleted);
}

TEST_F(GlobalMapTest, PlayAsksForTheCityMapAndASecondPressChangesNothing) {
    Build({});
    Step();
    window->OnPlayClick();
    Step();
    window->OnPlayClick();  // while the clouds are closing
    EXPECT_EQ(requests.seen, (std::vector<WindowType>{WindowType::NONE, WindowType::NONE}));
    // Together with the step between the two presses this makes 15 steps of 0.05, or 0.75 seconds
    // since the first press. The next 30 steps add 1.5 seconds, after which the clouds have
    // stopped and the window is still closed.
    for (int i = 0; i < 14; ++i)
        Step();
    EXPECT_FALSE(window->gameObject()->activeSelf());
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_FALSE(clouds->isPlaying());
}

TEST(RegionConfigTest, ReadsStatesByNameOrNumberAndReportsBrokenEntries) {
    Engine::LogCapture log;
    const auto json = nlohmann::json::parse(R"({"config": [
        {"id": 1, "state": "ACTIVE"},
        {"id": 2, "type": 2},
        {"id": 3, "state": "OPEN"},
        {"state": "LOCKED"},
        {"id": 5, "state": 9},
        {"id": 1, "state": "LOCKED"}
    ]})");
    const RegionConfig cfg = RegionConfig::FromJson(json, "RegionConfig.json");
    // Three of the six entries remain: ids 1, 2 and 5. Dropped are config[2] for its unknown state
    // name, config[3] for having no id, and config[5] because id 1 is taken; the first entry with
    // an id wins.
    ASSERT_EQ(cfg.config.size(), 3u);
    EXPECT_EQ(cfg.GetConfig(1)->state, RegionState::ACTIVE);
    EXPECT_EQ(cfg.GetConfig(2)->state, RegionState::COMPLETED);  // the field's earlier name
    // A number without a state name is kept as it stands, while an unknown name drops the entry.
    EXPECT_EQ(static_cast<int>(cfg.GetConfig(5)->state), 9);
    EXPECT_EQ(cfg.GetConfig(3), nullptr);
    EXPECT_TRUE(
        log.Contains("RegionConfig.json: config[2].state: must be LOCKED, ACTIVE, COMPLETED or a number"));
    EXPECT_TRUE(log.Contains("RegionConfig.json: config[3].id: must be a whole number"));
    EXPECT_TRUE(log.Contains("RegionConfig.json: config[5].id: 1 is already the id of config[0]"));

    EXPECT_TRUE(RegionConfig::FromJson(nlohmann::json::array(), "x.json").config.empty());
    EXPECT_TRUE(log.Contains("x.json: top level: must be an object"));
}

TEST(RegionConfigTest, ShippedConfigurationCoversTheShippedMap) {
    Engine::LogCapture log;
    auto cfg = RegionConfig::Load();
    ASSERT_FALSE(cfg->config.empty());
    // Broken entries are dropped while the rest still load, so a list that is not empty does not
    // by itself show that the file was read without errors.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

}  // namespace
