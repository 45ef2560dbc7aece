#pragma once

// A small headless map for the vehicle tests: a square of two-way roads (10 units a side) with
// the spawn road along the bottom, the vehicles' services bound in a scene container, the real
// vehicle, arrival container and route line templates, and a recorder of the bus events.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Random/Random.h"
#include "game/Core/Events/EventManager.h"
#include "game/DI/AgentInstaller.h"
#include "game/Map/Agent/AgentController.h"
#include "game/Map/Agent/AgentFactory.h"
#include "game/Map/Agent/AgentNavigator.h"
#include "game/Map/Agent/AgentStateManager.h"
#include "game/Map/Agent/AgentTaskController.h"
#include "game/Map/Agent/AgentsManager.h"
#include "game/Map/Agent/MovementController.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Graphs/WPManager.h"
#include "game/Map/MapGameEvents.h"
#include "game/Map/Path/PathLinesManager.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Player/Config/PlayerSharedState.h"
#include "game/Map/Storages/TaskStorage.h"
#include "game/Scenes/AgentScene.h"

namespace AgentTest {

using Engine::Vector3;
using Olvan::Map::PathPoint;

// Every event the vehicles publish, in order, with the order id where there is one.
class EventRecorder {
  public:
    using StringArgs = Olvan::Core::Events::CustomEventArgs<std::string>;
    struct Entry {
        std::string name;
        std::string id;
        bool operator==(const Entry&) const = default;
    };

    void Listen(Olvan::Core::Events::EventManager& bus) {
        using Olvan::Map::MapGameEvents;
        bus.Subscribe(MapGameEvents::TASK_ACTION_PROGRESS, this, &EventRecorder::OnProgress);
        bus.Subscribe(MapGameEvents::TASK_COMPLETED, this, &EventRecorder::OnCompleted);
        bus.Subscribe(MapGameEvents::AGENT_REFRESHED, this, &EventRecorder::OnRefreshed);
    }
    void OnProgress(Engine::Object* sender, StringArgs* args) { Add("TaskActionProgress", sender, args); }
    void OnCompleted(Engine::Object* sender, StringArgs* args) { Add("TaskCompleted", sender, args); }
    void OnRefreshed(Engine::Object* sender, Olvan::Core::Events::EventArgs*) {
        Add("AgentRefreshed", sender, nullptr);
    }

    std::vector<Entry> entries;
    std::vector<Engine::Object*> senders;

  private:
    void Add(const char* name, Engine::Object* sender, StringArgs* args) {
        entries.push_back({name, args ? args->Data : std::string()});
        senders.push_back(sender);
    }
};

class Scene {
  public:
    // The square's corners, counter-clockwise from the bottom left.
    static constexpr Vector3 kCorners[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

    explicit Scene(nlohmann::json vehicleValues = nlohmann::json::object(), uint32_t seed = 7)
        : _vehicleValues(std::move(vehicleValues)) {
        Engine::Random::InitState(seed);
        scene.SetContainer(&container);
        container.SetScene(&scene);
        config.InitBaseValue();
    }

    // Builds the roads and the managers, binds everything and wakes the lot.
    void Build(int initialAgents = 0) {
        runtime.HoldWake();
        Olvan::Map::RoadNetworkContent::Data data;
        const char* names[4] = {"SW", "SE", "NE", "NW"};
        for (int i = 0; i < 4; ++i)
            data.waypoints.push_back({names[i], {kCorners[i].x, kCorners[i].y}, true});
        using Dir = Olvan::Map::Link::Direction;
        data.links.push_back({0, 1, Dir::BI, true});
        data.links.push_back({1, 2, Dir::BI, false});
        data.links.push_back({2, 3, Dir::BI, false});
        data.links.push_back({3, 0, Dir::BI, false});
        wp = Olvan::Map::RoadNetworkContent::Build(data, scene);
        Scenes::AgentScene::Templates templates{
            Scenes::AgentScene::Vehicle(_vehicleValues, "test vehicle"),
            Scenes::AgentScene::ArrivalContainer(containerValues, "test container"),
            Scenes::AgentScene::RouteLine(nlohmann::json::object(), "test line")};
        Scenes::AgentScene::Parts parts = Scenes::AgentScene::Build(scene);
        parts.agentsManager->initialAgentCount = initialAgents;
        container.Bind<Olvan::Core::Events::EventManager>().AsSingle();
        container.Bind<Olvan::Map::Task::TaskStorage>().AsSingle();
        container.Bind<Olvan::Map::Player::PlayerConfig>().FromInstance(&config);
        container.Bind<Olvan::Map::WPManager>().FromInstance(wp);
        DI::AgentInstaller::Install(container, parts, templates);
        lines = parts.pathLinesManager;
        agents = parts.agentsManager;
        bus = &container.Resolve<Olvan::Core::Events::EventManager>();
        storage = &container.Resolve<Olvan::Map::Task::TaskStorage>();
        shared = &container.Resolve<Olvan::Map::Player::PlayerSharedState>();
        recorder.Listen(*bus);
        runtime.ReleaseWake();
    }

    // A vehicle standing on `point`, heading along +x.
    Olvan::Map::Agent::AgentController* SpawnVehicle(const PathPoint& point) {
        return container.Resolve<Olvan::Map::Agent::AgentFactory>().Create(
            point, Engine::Quaternion::identity(), nullptr);
    }
    Olvan::Map::Agent::AgentController* SpawnAtBase() { return SpawnVehicle(*wp->GetBasePoint()); }

    // The point `t` of the way along the road from corner a to corner b.
    PathPoint On(int a, int b, float t) const {
        using namespace Olvan::Map;
        const Graph& g = wp->graph();
        Node* from = nullptr;
        Node* to = nullptr;
        for (Node* n : g.GetNodes()) {
            if (n->GetPosition() == kCorners[a])
                from = n;
            if (n->GetPosition() == kCorners[b])
                to = n;
        }
        Edge* e = from->GetEdgeToNode(to);
        return PathPoint(Vector3::LerpUnclamped(kCorners[a], kCorners[b], t), to->Id(), e->Id);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime.loop().Step(dt);
    }
    // Steps until `done` holds (answers true) or `limit` frames have passed (false).
    template <class Pred>
    bool StepUntil(Pred done, int limit = 5000) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Step();
        }
        return done();
    }

    float dt = 0.05f;
    Engine::Runtime runtime;
    // Declared before the scene so that it outlives the scene's objects, as a scene's container does.
    DI::Container container{nullptr, &runtime};
    Engine::Scene scene{runtime, "Map"};
    Olvan::Map::Player::PlayerConfig config;
    nlohmann::json containerValues = nlohmann::json::object();
    Olvan::Map::WPManager* wp = nullptr;
    Olvan::Map::Path::PathLinesManager* lines = nullptr;
    Olvan::Map::Agent::AgentsManager* agents = nullptr;
    Olvan::Core::Events::EventManager* bus = nullptr;
    Olvan::Map::Task::TaskStorage* storage = nullptr;
    Olvan::Map::Player::PlayerSharedState* shared = nullptr;
    EventRecorder recorder;

  private:
    nlohmann::json _vehicleValues;
};

}  // namespace AgentTest
