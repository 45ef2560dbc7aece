/*
 * Binds the player state, then three factories, then two managers into one container. Each part is
 * checked on its own: a missing template or manager is logged as an error and left unbound here,
 * while the remaining bindings still go ahead.
 */
#include "game/DI/AgentInstaller.h"

#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "game/Map/Agent/AgentFactory.h"
#include "game/Map/Agent/AgentsManager.h"
#include "game/Map/AgentContainer/AgentContainerFXFactory.h"
#include "game/Map/Path/PathLineFactory.h"
#include "game/Map/Path/PathLinesManager.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Player/Config/PlayerSharedState.h"

namespace DI {

namespace {
namespace Agent = Olvan::Map::Agent;
namespace Containers = Olvan::Map::AgentContainer;
namespace Path = Olvan::Map::Path;
}  // namespace

// The two checks are separate, so a scene may bring its own config and still get a fresh shared
// state, or the other way round.
void AgentInstaller::BindPlayerState(Container& container) {
    using Olvan::Map::Player::PlayerConfig;
    using Olvan::Map::Player::PlayerSharedState;
    // The cast only satisfies the pointer type of FromInstance. Whoever resolves the config must
    // still not write to it, because the same object is shared.
    if (!container.HasBinding<PlayerConfig>())
        // The shipped asset is never changed while the game runs, so every scene may share it.
        container.Bind<PlayerConfig>().FromInstance(const_cast<PlayerConfig*>(&PlayerConfig::Shipped()));
    if (!container.HasBinding<PlayerSharedState>())
        container.Bind<PlayerSharedState>().AsSingle();
}

void AgentInstaller::Install(Container& container, const Parts& parts, const Templates& templates) {
    BindPlayerState(container);
    if (templates.vehicle.valid())
        container.BindFactory<Agent::AgentFactory>(templates.vehicle);
    else
        Engine::Log::Error("AgentInstaller: no vehicle template");
    if (templates.arrivalContainer.valid())
        container.BindFactory<Containers::AgentContainerFXFactory>(templates.arrivalContainer);
    else
        Engine::Log::Error("AgentInstaller: no arrival container template");
    if (templates.routeLine.valid())
        container.BindFactory<Path::PathLineFactory>(templates.routeLine);
    else
        Engine::Log::Error("AgentInstaller: no route line template");
    // The managers already live in the scene, so the container hands out these pointers instead of
    // creating objects.
    if (parts.pathLinesManager)
        container.Bind<Path::PathLinesManager>().FromInstance(parts.pathLinesManager);
    else
        Engine::Log::Error("AgentInstaller: the scene has no PathLinesManager");
    if (parts.agentsManager)
        container.Bind<Agent::AgentsManager>().FromInstance(parts.agentsManager);
    else
        Engine::Log::Error("AgentInstaller: the scene has no AgentsManager");
}

}  // namespace DI
