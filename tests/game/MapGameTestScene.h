#pragma once

// A headless map-game scene: a bus, a wallet, the shared player state and a four-quarter road
// grid whose district outlines split it into FIRST..FOURTH, with whatever the test adds.

#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Random/Random.h"
#include "game/Configs/District/DistrictConfig.h"
#include "game/Configs/Tips/TipsConfig.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/Popup/IPopupRoot.h"
#include "game/Core/SFX/SFXManager.h"
#include "game/Core/Score/ScoreController.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Graphs/WPManager.h"
#include "game/Map/MapGameEvents.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Player/Config/PlayerSharedState.h"
#include "game/Map/Storages/TaskStorage.h"

namespace MapGameTest {

using Olvan::Core::Score::GoodsRewardVO;
using Olvan::Core::Score::GoodsType;

// Counts publications of the names it listens to.
class EventCounter {
  public:
    void Listen(Olvan::Core::Events::EventManager& bus, std::string_view name) {
        _names.emplace_back(name);
        bus.Subscribe(name, this, &EventCounter::On);
    }
    void On(Engine::Object*, Olvan::Core::Events::EventArgs*) { ++count; }
    int count = 0;

  private:
    std::vector<std::string> _names;
};

// Stands in for a popup's frame.
class FakePopupRoot : public Olvan::Core::Popup::IPopupRoot {
  public:
    bool IsBackdropExitAvailable() const override { return backdrop; }
    void SetBackdropExitAvailable(bool value) override { backdrop = value; }
    void ClosePopup() override { ++closes; }
    bool IsClosing() const override { return closes > 0; }
    // What the real root does on a backdrop tap.
    void TapBackdrop() {
        if (backdrop)
            ClosePopup();
    }
    bool backdrop = false;
    int closes = 0;
};

inline GoodsRewardVO Coins(int32_t value) {
    return GoodsRewardVO(GoodsType::STANDART_CURRENCY, value);
}

class Scene {
  public:
    Scene() {
        Engine::Random::InitState(11);
        scene.SetContainer(&container);
        container.SetScene(&scene);
        playerConfig.InitBaseValue();
        districts.CreateDefaultData();
        districts.config[0].IsInitDistrict = true;
        for (size_t i = 1; i < districts.config.size(); ++i)
            districts.config[i].price = Coins(100 * static_cast<int32_t>(i));
    }

    // The road grid: a 3x3 lattice of waypoints 10 apart around the origin, two-way roads,
    // the spawn road along the bottom left. Quarters meet at the origin.
    static Olvan::Map::RoadNetworkContent::Data Roads() {
        Olvan::Map::RoadNetworkContent::Data data;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                data.waypoints.push_back(
                    {"W" + std::to_string(x + 1) + std::to_string(y + 1), {10.0f * x, 10.0f * y}, true});
        using Dir = Olvan::Map::Link::Direction;
        auto at = [](int x, int y) { return static_cast<size_t>((y + 1) * 3 + (x + 1)); };
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x) {
                if (x < 1)
                    data.links.push_back({at(x, y), at(x + 1, y), Dir::BI, x == -1 && y == -1});
                if (y < 1)
                    data.links.push_back({at(x, y), at(x, y + 1), Dir::BI, false});
            }
        using Olvan::Map::Districts::DistrictType;
        auto quarter = [](DistrictType type, float x0, float y0) {
            // Slightly larger than the quarter, so the shared lines belong to both.
            return Olvan::Map::RoadNetworkContent::District{
                type, {{x0 - 1, y0 - 1}, {x0 + 11, y0 - 1}, {x0 + 11, y0 + 11}, {x0 - 1, y0 + 11}}};
        };
        data.districts = {quarter(DistrictType::FIRST, -10, -10), quarter(DistrictType::SECOND, 0, -10),
                          quarter(DistrictType::THIRD, -10, 0), quarter(DistrictType::FOURTH, 0, 0)};
        return data;
    }

    // Binds the common services and the roads; `build` adds the test's objects while waking is
    // held, then everything is injected and woken and one frame runs (Start).
    template <class F>
    void Build(F&& build) {
        runtime.HoldWake();
        roads = Roads();
        wp = Olvan::Map::RoadNetworkContent::Build(roads, scene);
        score =
            scene.CreateGameObject("ScoreController")->AddComponent<Olvan::Core::Score::ScoreController>();
        container.Bind<Olvan::Core::Events::EventManager>().AsSingle();
        container.Bind<Olvan::Map::Task::TaskStorage>().AsSingle();
        container.Bind<Olvan::Map::Player::PlayerConfig>().FromInstance(&playerConfig);
        container.Bind<Olvan::Map::Player::PlayerSharedState>().AsSingle();
        container.Bind<Olvan::Map::Configs::DistrictConfig>().FromInstance(&districts);
        container.Bind<Olvan::Map::Configs::TipsConfig>().FromInstance(&tips);
        container.Bind<Olvan::Map::WPManager>().FromInstance(wp);
        container.Bind<Olvan::Core::Score::ScoreController>().FromInstance(score);
        container.Bind<Olvan::Core::SFX::SFXManager>().FromInstance(&sfx);
        build();
        container.Start();
        container.InjectScene(scene);
        bus = &container.Resolve<Olvan::Core::Events::EventManager>();
        shared = &container.Resolve<Olvan::Map::Player::PlayerSharedState>();
        storage = &container.Resolve<Olvan::Map::Task::TaskStorage>();
        runtime.ReleaseWake();
        Step();
    }
    void Build() {
        Build([] {});
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime.loop().Step(dt);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / dt + 0.5f)); }
    // Steps until `done` holds (true) or `limit` frames have passed (false).
    template <class Pred>
    bool StepUntil(Pred done, int limit = 2000) {
        for (int i = 0; i < limit && !done(); ++i)
            Step();
        return done();
    }

    int32_t Balance() const { return score->GetGoods(GoodsType::STANDART_CURRENCY); }
    size_t OpenEdges() const {
        size_t n = 0;
        for (Olvan::Map::Edge* e : wp->graph().GetEdges())
            n += wp->HasAvailableEdge(e->Id);
        return n;
    }

    float dt = 0.05f;
    Engine::Runtime runtime;
    // The container outlives the scene, as in the game, so components leave a live bus.
    DI::Container container{nullptr, &runtime};
    Engine::Scene scene{runtime, "Map"};
    Olvan::Core::SFX::SFXManager sfx{nullptr, nullptr};  // silent
    Olvan::Map::Player::PlayerConfig playerConfig;
    Olvan::Map::Configs::DistrictConfig districts;
    Olvan::Map::Configs::TipsConfig tips;
    Olvan::Map::RoadNetworkContent::Data roads;
    Olvan::Map::WPManager* wp = nullptr;
    Olvan::Core::Score::ScoreController* score = nullptr;
    Olvan::Core::Events::EventManager* bus = nullptr;
    Olvan::Map::Player::PlayerSharedState* shared = nullptr;
    Olvan::Map::Task::TaskStorage* storage = nullptr;
};

}  // namespace MapGameTest
