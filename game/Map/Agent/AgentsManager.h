#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Map/Agent/AgentController.h"

namespace Olvan::Map {
class WPManager;
}
namespace Olvan::Map::AgentContainer {
class AgentContainerFX;
class AgentContainerFXFactory;
}  // namespace Olvan::Map::AgentContainer
namespace Olvan::Map::Player {
class PlayerConfig;
class PlayerSharedState;
}  // namespace Olvan::Map::Player
namespace Olvan::Map::Task {
class TaskStorage;
}

namespace Olvan::Map::Agent {

class AgentFactory;

// Owns the fleet: brings vehicles in, each out of its own arrival container on the spawn road;
// hands waiting orders to free vehicles (earliest vehicle, oldest order first); cancels the
// order of a vehicle when it expires; applies the vehicle and speed upgrades. The fleet only
// grows.
class AgentsManager : public Engine::Component {
  public:
    int32_t initialAgentCount = 2;

    void Inject(DI::Container& container) override;
    void Start() override;

    void CreateAgents();
    void SpawnMultipleAgentContainers(int32_t count);
    void SpawnAgentContainer();
    void OnContainerAppear(AgentContainer::AgentContainerFX* containerFX);
    void ProcessNextTask();
    // The earliest free vehicle; null when all are busy.
    AgentController* GetFreeAgent() const;
    void InterruptTaskCompletion(std::string_view taskId);
    void IncreaseAgentSpeed();
    void LogFreeAgents() const;

    // Every vehicle in the order it appeared.
    const std::vector<Engine::Ref<AgentController>>& agents() const { return _agents; }

  private:
    AgentFactory* _agentsFactory = nullptr;
    const Player::PlayerConfig* _playerConfig = nullptr;
    Player::PlayerSharedState* _playerSharedState = nullptr;
    Task::TaskStorage* _taskStorage = nullptr;
    Engine::Ref<WPManager> _wpManager;
    AgentContainer::AgentContainerFXFactory* _containerFXFactory = nullptr;
    void MarkFree(size_t index) const;

    std::vector<Engine::Ref<AgentController>> _agents;
    // The places in _agents of the vehicles that may be free, least on top: every free one is
    // in it (each tells us when it becomes free), and one found busy on top is dropped then.
    // So a big fleet with everyone busy answers at once rather than after a look at each.
    mutable std::vector<size_t> _maybeFree;
    mutable std::vector<bool> _inMaybeFree;
};

}  // namespace Olvan::Map::Agent
