#pragma once

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Random/Random.h"
#include "game/Core/Events/EventManager.h"
#include "game/DI/AgentInstaller.h"
#include "game/Map/Agent/AgentsManager.h"
#include "game/Map/Graphs/WPManager.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Storages/TaskStorage.h"
#include "game/Scenes/AgentScene.h"

namespace Bench {

// The map scene's vehicle side without the rest of the map scene: the vehicle benches build
// their road network into `scene`, then install the vehicles on it. The shipped player config,
// which a bench may change before installing.
struct VehicleSceneRig {
    Engine::Runtime runtime;
    DI::Container container{nullptr, &runtime};
    Engine::Scene scene{runtime, "Map"};
    Olvan::Map::Player::PlayerConfig config;
    Olvan::Map::WPManager* wp = nullptr;
    Olvan::Map::Agent::AgentsManager* agents = nullptr;
    Olvan::Map::Task::TaskStorage* storage = nullptr;

    VehicleSceneRig() {
        Engine::Random::InitState(3);
        scene.SetContainer(&container);
        container.SetScene(&scene);
        config = Olvan::Map::Player::PlayerConfig::Shipped();
    }

    // The agent scene with no vehicles of its own, on the road network in wp, with the services
    // it needs; the parts it made, for what else a bench wants of them.
    Scenes::AgentScene::Parts InstallVehicles() {
        auto parts = Scenes::AgentScene::Build(scene);
        parts.agentsManager->initialAgentCount = 0;
        container.Bind<Olvan::Core::Events::EventManager>().AsSingle();
        container.Bind<Olvan::Map::Task::TaskStorage>().AsSingle();
        container.Bind<Olvan::Map::Player::PlayerConfig>().FromInstance(&config);
        container.Bind<Olvan::Map::WPManager>().FromInstance(wp);
        DI::AgentInstaller::Install(container, parts, Scenes::AgentScene::ContentTemplates());
        agents = parts.agentsManager;
        storage = &container.Resolve<Olvan::Map::Task::TaskStorage>();
        return parts;
    }
};

}  // namespace Bench
