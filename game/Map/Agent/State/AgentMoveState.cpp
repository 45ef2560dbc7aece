/*
 * Hands the payload's point to the navigator, then asks it each frame whether the vehicle is still
 * moving. Arrival is not signalled here but read from IsMoving(), so a stop for another reason
 * also counts as a finish.
 */
#include "game/Map/Agent/State/AgentMoveState.h"

#include "engine/Log/Log.h"
#include "game/Map/Agent/AgentNavigator.h"

namespace Olvan::Map::Agent {

AgentMoveState::AgentMoveState(AgentAnimatorController* animatorController,
                               AgentViewController* agentViewController, AgentNavigator* navigator,
                               SendEventDelegate callback)
    : AbstractAgentState(animatorController, agentViewController, std::move(callback)),
      _navigator(navigator) {}

void AgentMoveState::EnterState(const StatePayload& statePayload) {
    PlayMoveAnimation();
    AgentNavigator* nav = _navigator.Get();
    if (nav && statePayload.actionPayload.point)
        nav->Move(*statePayload.actionPayload.point);
    else if (nav)
        // A step without a place: stay put, so the step ends on the next frame.
        Engine::Log::Warning("A vehicle was sent to drive without a target point; it stays where it is");
    ShowItem(statePayload.isItemVisible);
}

void AgentMoveState::UpdateState() {
    AgentNavigator* nav = _navigator.Get();
    // A missing navigator counts as standing still; otherwise the step would never end.
    if (!nav || !nav->IsMoving())
        SendFinishEvent();
}

// Reports no finish itself; the interrupting owner decides what follows.
void AgentMoveState::Interrupt() {
    if (AgentNavigator* nav = _navigator.Get())
        nav->StopMovement();
}

}  // namespace Olvan::Map::Agent
