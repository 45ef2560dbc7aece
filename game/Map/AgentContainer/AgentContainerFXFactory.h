#pragma once

#include "engine/Core/Transform.h"
#include "engine/Pools/Factory.h"
#include "game/Map/AgentContainer/AgentContainerFX.h"
#include "game/Map/Graphs/Pathfinders/PathPoint.h"

namespace Olvan::Map::AgentContainer {

// Makes arrival containers from their template, standing on the spawn point under `parent`.
class AgentContainerFXFactory
    : public Engine::Factory<AgentContainerFX, const PathPoint&, Engine::Transform*> {
  public:
    AgentContainerFX* Create(const PathPoint& spawnPoint, Engine::Transform* parent) override;
};

}  // namespace Olvan::Map::AgentContainer
