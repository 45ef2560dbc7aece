/*
 * Creates the box under its parent first, then places it; a failed creation is passed on as null.
 */
#include "game/Map/AgentContainer/AgentContainerFXFactory.h"

namespace Olvan::Map::AgentContainer {

AgentContainerFX* AgentContainerFXFactory::Create(const PathPoint& spawnPoint, Engine::Transform* parent) {
    AgentContainerFX* container = CreateUnder(parent);
    if (container)
        container->SetPoint(spawnPoint);
    return container;
}

}  // namespace Olvan::Map::AgentContainer
