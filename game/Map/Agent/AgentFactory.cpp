/*
 * Creates a vehicle and puts it on its spawn point, through its movement component where it has
 * one, otherwise by position alone.
 */
#include "game/Map/Agent/AgentFactory.h"

#include "engine/Core/GameObject.h"
#include "game/Map/Agent/MovementController.h"

namespace Olvan::Map::Agent {

AgentController* AgentFactory::Create(const PathPoint& spawnPoint, const Engine::Quaternion& rotation,
                                      Engine::Transform* parent) {
    AgentController* agent = CreateUnder(parent);
    if (!agent)
        return nullptr;
    if (MovementController* movement = agent->GetComponent<MovementController>())
        movement->SetSpawnPoint(spawnPoint);
    else
        agent->transform()->SetPosition(spawnPoint.point);
    // Rotation is set last, so it holds whatever the placement did to the transform.
    agent->transform()->SetRotation(rotation);
    return agent;
}

}  // namespace Olvan::Map::Agent
