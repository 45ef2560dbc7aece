#pragma once

#include "engine/Core/Transform.h"
#include "engine/Math/Quaternion.h"
#include "engine/Pools/Factory.h"
#include "game/Map/Agent/AgentController.h"
#include "game/Map/Graphs/Pathfinders/PathPoint.h"

namespace Olvan::Map::Agent {

// Makes vehicles from the vehicle template: placed under `parent`, standing on the spawn
// point (whose road becomes the one it last drove on), turned by `rotation`.
class AgentFactory : public Engine::Factory<AgentController, const PathPoint&, const Engine::Quaternion&,
                                            Engine::Transform*> {
  public:
    AgentController* Create(const PathPoint& spawnPoint, const Engine::Quaternion& rotation,
                            Engine::Transform* parent) override;
};

}  // namespace Olvan::Map::Agent
