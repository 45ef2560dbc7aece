#include "game/Map/Agent/AgentStateManager.h"

#include "engine/Core/GameObject.h"
#include "game/Map/Agent/AgentNavigator.h"
#include "game/Map/Agent/State/AgentAwaitState.h"
#include "game/Map/Agent/State/AgentIdleState.h"
#include "game/Map/Agent/State/AgentMoveState.h"
#include "game/Map/Agent/View/AgentAnimatorController.h"
#include "game/Map/Agent/View/AgentViewController.h"

namespace Olvan::Map::Agent {

void AgentStateManager::Init(SendEventDelegate callBack) {
    _animatorController = GetComponentInChildren<AgentAnimatorController>(true);
    _agentViewController = GetComponentInChildren<AgentViewController>(true);
    _navigator = GetComponent<AgentNavigator>();
    _currentState = nullptr;
    _states.clear();
    AgentAnimatorController* animator = _animatorController.Get();
    AgentViewController* view = _agentViewController.Get();
    _states.push_back(std::make_unique<AgentMoveState>(animator, view, _navigator.Get(), callBack));
    _states.push_back(std::make_unique<AgentIdleState>(animator, view, callBack));
    _states.push_back(std::make_unique<AgentAwaitState>(animator, view, callBack));
    SwitchState(AgentStates::IDLE);
}

AbstractAgentState* AgentStateManager::Find(AgentStates state) const {
    for (const auto& s : _states)
        if (s->State() == state)
            return s.get();
    return nullptr;
}

void AgentStateManager::SwitchState(AgentStates state) {
    AbstractAgentState* next = Find(state);
    if (!next)
        return;
    _currentState = next;
    next->EnterState();
}

void AgentStateManager::SwitchState(AgentStates state, const StatePayload& payload) {
    AbstractAgentState* next = Find(state);
    if (!next)
        return;
    _currentState = next;
    next->EnterState(payload);
}

void AgentStateManager::InterruptState() {
    if (_currentState)
        _currentState->Interrupt();
}

void AgentStateManager::Update() {
    if (_currentState)
        _currentState->UpdateState();
}

}  // namespace Olvan::Map::Agent
