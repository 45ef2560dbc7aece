/*
 * Keeps one vehicle's current state running and lets the per-frame update sleep during a drive.
 * Init must come first, since until then there are no states to find and a switch does nothing. A
 * switch makes the new state current, wakes the update and enters the state; entering MOVE with a
 * payload also asks the navigator whether the drive is under way. If it is, Update puts itself to
 * sleep until a switch, the movement's stopped callback or the navigator's destroyed callback
 * wakes it.
 */
#include "game/Map/Agent/AgentStateManager.h"

#include "engine/Core/GameObject.h"
#include "game/Map/Agent/AgentNavigator.h"
#include "game/Map/Agent/MovementController.h"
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
    SetUpdateAsleep(false);
    if (AgentNavigator* nav = _navigator.Get()) {
        Engine::Ref<AgentStateManager> self(this);
        nav->SetDestroyedCallback([self] {
            if (AgentStateManager* states = self.Get())
                states->SetUpdateAsleep(false);
        });
    }
    // Both pointers lead into _states, so they are cleared before the states they point to are
    // destroyed.
    _currentState = nullptr;
    _moveState = nullptr;
    _driving = false;
    _states.clear();
    AgentAnimatorController* animator = _animatorController.Get();
    AgentViewController* view = _agentViewController.Get();
    _states.push_back(std::make_unique<AgentMoveState>(animator, view, _navigator.Get(), callBack));
    _moveState = _states.back().get();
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
    // Set before entering, so a switch made from inside EnterState is the one that lasts.
    _currentState = next;
    SetUpdateAsleep(false);
    next->EnterState();
}

void AgentStateManager::SwitchState(AgentStates state, const StatePayload& payload) {
    AbstractAgentState* next = Find(state);
    if (!next)
        return;
    _currentState = next;
    SetUpdateAsleep(false);
    next->EnterState(payload);
    if (next == _moveState)
        LearnDrive();
}

void AgentStateManager::LearnDrive() {
    // Starts as false, so without a navigator or a movement the state is simply asked every frame.
    _driving = false;
    AgentNavigator* nav = _navigator.Get();
    MovementController* mc = nav ? nav->movementController() : nullptr;
    if (!mc)
        return;
    // Subscribes once per movement controller; later drives on the same one reuse the callback.
    if (_watched.Get() != mc) {
        Engine::Ref<AgentStateManager> self(this);
        mc->SetStoppedCallback([self] {
            if (AgentStateManager* states = self.Get()) {
                states->_driving = false;
                states->SetUpdateAsleep(false);
            }
        });
        _watched = mc;
    }
    // The same test the state makes, once: moving now, it stays moving until told otherwise.
    _driving = nav->IsMoving();
}

void AgentStateManager::InterruptState() {
    if (_currentState)
        _currentState->Interrupt();
}

void AgentStateManager::Update() {
    if (!_currentState)
        return;
    // _driving can still be true after a switch to another state, so the current state is compared
    // as well.
    if (_driving && _currentState == _moveState && _navigator) {
        // Still under way: the state would find it moving and do nothing, and will until the
        // movement stops, the state changes or the navigator goes, each of which wakes us.
        SetUpdateAsleep(true);
        return;
    }
    _currentState->UpdateState();
}

}  // namespace Olvan::Map::Agent
