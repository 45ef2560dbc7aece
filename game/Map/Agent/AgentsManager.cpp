/*
 * Brings vehicles in and pairs them with waiting orders. A vehicle arrives in two stages: a
 * container is created at the spawn point, and only when it reports that it has appeared is the
 * vehicle made, added to the fleet and offered work. Free vehicles are found through a heap of
 * fleet indices that may hold busy ones: MarkFree adds to it, and GetFreeAgent drops stale entries
 * as it meets them. Both keep _inMaybeFree in step with the heap, so an index is in it at most
 * once.
 */
#include "game/Map/Agent/AgentsManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Math/Quaternion.h"
#include "game/Map/Agent/AgentFactory.h"
#include "game/Map/AgentContainer/AgentContainerFX.h"
#include "game/Map/AgentContainer/AgentContainerFXFactory.h"
#include "game/Map/Graphs/WPManager.h"
#include "game/Map/Player/Config/PlayerConfig.h"
#include "game/Map/Player/Config/PlayerSharedState.h"
#include "game/Map/Storages/TaskStorage.h"

namespace Olvan::Map::Agent {

namespace {

// The whole number of vehicles a step stands for, the fraction dropped; a step beyond the
// 32-bit range counts as its largest value rather than as an undefined conversion.
int32_t WholeVehicles(float step) {
    // Written as a negated test so that NaN also gives 0, along with negative steps and those
    // below 1; 2.9 gives 2.
    if (!(step >= 1.0f))
        return 0;
    // As a float the limit rounds up to 2147483648, one more than an int32_t holds, so a step
    // equal to it must be caught too.
    if (step >= static_cast<float>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(step);
}

}  // namespace

void AgentsManager::Inject(DI::Container& container) {
    _agentsFactory = &container.Resolve<AgentFactory>();
    _playerConfig = &container.Resolve<Player::PlayerConfig>();
    _playerSharedState = &container.Resolve<Player::PlayerSharedState>();
    _taskStorage = &container.Resolve<Task::TaskStorage>();
    _wpManager = &container.Resolve<WPManager>();
    _containerFXFactory = &container.Resolve<AgentContainer::AgentContainerFXFactory>();
}

void AgentsManager::Start() {
    // Start rather than Awake: the road network builds its graph when it is created.
    for (int32_t i = 0; i < initialAgentCount; ++i)
        SpawnAgentContainer();
}

void AgentsManager::CreateAgents() {
    const Player::PlayerUpgradeConfig* vehicle =
        _playerConfig ? _playerConfig->FindUpgrade(UI::PlayerUpgradesType::VEHICLE) : nullptr;
    if (!vehicle) {
        Engine::Log::Error(
            "AgentsManager: the player configuration has no VEHICLE upgrade; no vehicle added");
        return;
    }
    SpawnMultipleAgentContainers(WholeVehicles(vehicle->upgradeStep));
}

void AgentsManager::SpawnMultipleAgentContainers(int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        SpawnAgentContainer();
}

void AgentsManager::SpawnAgentContainer() {
    WPManager* wp = _wpManager.Get();
    if (!wp || !_containerFXFactory)
        return;
    std::optional<PathPoint> spawn = wp->GetSpawnPoint();
    if (!spawn) {
        Engine::Log::Warning("AgentsManager: the road network has no spawn road; no vehicle can arrive");
        return;
    }
    AgentContainer::AgentContainerFX* container = _containerFXFactory->Create(*spawn, transform());
    if (!container)
        return;
    Engine::Ref<AgentsManager> self(this);
    // The vehicle joins the fleet when its container appears, so the fleet's order is that of
    // appearance, not of the requests.
    container->SubscribeOnAppear([self](AgentContainer::AgentContainerFX* fx) {
        if (AgentsManager* manager = self.Get())
            manager->OnContainerAppear(fx);
    });
}

void AgentsManager::OnContainerAppear(AgentContainer::AgentContainerFX* containerFX) {
    if (!containerFX || !_agentsFactory)
        return;
    containerFX->Trigger();
    // The box lands at a random turn, but the van drives out of it along its road: a van
    // lying across the road looks broken. Without a road to read, it keeps the box's turn.
    Engine::Quaternion rotation = containerFX->transform()->rotation();
    if (const WPManager* wp = _wpManager.Get())
        if (const std::optional<float> heading = wp->GetRoadHeading(containerFX->Point()))
            rotation = Engine::Quaternion::AngleAxis(*heading, {0.0f, 0.0f, 1.0f});
    AgentController* agent = _agentsFactory->Create(containerFX->Point(), rotation, transform());
    if (!agent)
        return;
    // Nothing is ever removed from _agents, so this index stays right for as long as the callback
    // holds it.
    const size_t index = _agents.size();
    _agents.push_back(agent);
    // Must grow together with _agents and before MarkFree, which ignores an index beyond its end.
    _inMaybeFree.push_back(false);
    Engine::Ref<AgentsManager> self(this);
    agent->SetOnFree([self, index] {
        if (const AgentsManager* manager = self.Get())
            manager->MarkFree(index);
    });
    // Entered by hand, since the callback reports only later changes; the call after it can then
    // give the newcomer a waiting order at once.
    MarkFree(index);
    ProcessNextTask();
}

// Pairs orders with vehicles until either runs out, so one call can start several vehicles.
void AgentsManager::ProcessNextTask() {
    if (!_taskStorage)
        return;
    for (;;) {
        Task::TaskVOPtr task = _taskStorage->GetTask();
        if (!task)
            return;
        AgentController* agent = GetFreeAgent();
        if (!agent)
            return;
        agent->SetTask(task);
        _taskStorage->ActivateTask(task->id);
    }
}

void AgentsManager::MarkFree(size_t index) const {
    // A vehicle already in the heap is not added again, even if it has been busy and free several
    // times since.
    if (index >= _inMaybeFree.size() || _inMaybeFree[index])
        return;
    _inMaybeFree[index] = true;
    _maybeFree.push_back(index);
    // With std::greater the smallest index comes to the front, which is the earliest vehicle.
    std::push_heap(_maybeFree.begin(), _maybeFree.end(), std::greater<>());
}

// Returns the vehicle on top without removing it; once it is busy, a later call drops it. With 0,
// 2 and 5 in the heap and 0 busy, 0 is dropped and 2 is returned but stays in.
AgentController* AgentsManager::GetFreeAgent() const {
    while (!_maybeFree.empty()) {
        const size_t index = _maybeFree.front();
        if (AgentController* agent = _agents[index].Get(); agent && agent->IsAgentFree())
            return agent;
        std::pop_heap(_maybeFree.begin(), _maybeFree.end(), std::greater<>());
        _maybeFree.pop_back();
        // Cleared with the removal; otherwise MarkFree would take the vehicle for listed and it
        // would not be found again.
        _inMaybeFree[index] = false;
    }
    return nullptr;
}

// Stops at the first vehicle serving the order, and does nothing when none is.
void AgentsManager::InterruptTaskCompletion(std::string_view taskId) {
    for (const auto& ref : _agents) {
        AgentController* agent = ref.Get();
        if (!agent)
            continue;
        if (std::optional<std::string_view> id = agent->TaskId(); id && *id == taskId) {
            agent->Interrupt();
            return;
        }
    }
}

void AgentsManager::IncreaseAgentSpeed() {
    const Player::PlayerUpgradeConfig* speed =
        _playerConfig ? _playerConfig->FindUpgrade(UI::PlayerUpgradesType::SPEED) : nullptr;
    if (!speed || !_playerSharedState) {
        Engine::Log::Error("AgentsManager: the player configuration has no SPEED upgrade; speed unchanged");
        return;
    }
    // Steps add up rather than multiply: from 1.0, two steps of 0.25 give 1.5. The value is
    // shared, so vehicles that arrive later drive at it too.
    _playerSharedState->SpeedMultiplier += speed->upgradeStep;
    for (const auto& ref : _agents)
        if (AgentController* agent = ref.Get())
            agent->PlayLevelUp();
}

void AgentsManager::LogFreeAgents() const {
    std::string line = "Free agents: ";
    // Looks through the fleet itself, because the heap may list busy vehicles.
    for (const auto& ref : _agents)
        if (const AgentController* agent = ref.Get(); agent && agent->IsAgentFree())
            line += std::to_string(agent->gameObject()->GetInstanceID()) + "; ";
    Engine::Log::Info(line);
}

}  // namespace Olvan::Map::Agent
