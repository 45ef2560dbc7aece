/*
 * Shared base of the vehicle states: it passes work on to the animator and view helpers and
 * reports a finished state to its owner. The owner learns which state finished from the value
 * State() gives. Both EnterState bodies here are fallbacks that only log, so a derived state
 * overrides the one it supports.
 */
#include "game/Map/Agent/State/AbstractAgentState.h"

#include <string>

#include "engine/Log/Log.h"
#include "game/Map/Agent/View/AgentAnimatorController.h"
#include "game/Map/Agent/View/AgentViewController.h"

namespace Olvan::Map::Agent {

AbstractAgentState::AbstractAgentState(AgentAnimatorController* animatorController,
                                       AgentViewController* agentViewController, SendEventDelegate callback)
    : _animatorController(animatorController),
      _agentViewController(agentViewController),
      _callback(std::move(callback)) {}

void AbstractAgentState::EnterState() {
    LogError(false);
}

void AbstractAgentState::EnterState(const StatePayload&) {
    LogError(true);
}

// An empty callback is allowed: the finish then goes unreported.
void AbstractAgentState::SendFinishEvent() {
    if (_callback)
        _callback(State());
}

void AbstractAgentState::PlayAwaitAnimation() {
    if (AgentAnimatorController* animator = _animatorController.Get())
        animator->Await();
}

void AbstractAgentState::PlayMoveAnimation() {
    if (AgentAnimatorController* animator = _animatorController.Get())
        animator->Move();
}

void AbstractAgentState::ShowItem(bool visible) {
    if (AgentViewController* view = _agentViewController.Get())
        view->InventoryItemAvailable(visible);
}

// Entering IDLE with a payload logs: Error: "IDLE" method "with payload" not implemented.
void AbstractAgentState::LogError(bool payload) const {
    Engine::Log::Error("Error: \"" + std::string(AgentStatesName(State())) + "\" method \"" +
                       (payload ? "with payload" : "") + "\" not implemented");
}

}  // namespace Olvan::Map::Agent
