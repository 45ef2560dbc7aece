/*
 * Counts the payload's timeout down by frame time and reports the finish once.
 */
#include "game/Map/Agent/State/AgentAwaitState.h"

#include "engine/Core/Time.h"

namespace Olvan::Map::Agent {

void AgentAwaitState::EnterState(const StatePayload& statePayload) {
    _delay = statePayload.actionPayload.timeout;
    PlayAwaitAnimation();
    ShowItem(statePayload.isItemVisible);
}

void AgentAwaitState::UpdateState() {
    if (_delay == kNoDelay)
        return;
    _delay -= Engine::Time::deltaTime();
    if (_delay <= 0.0f) {
        // Cleared before reporting, so a callback that enters this state again keeps its new
        // delay.
        _delay = kNoDelay;
        SendFinishEvent();
    }
}

void AgentAwaitState::Interrupt() {
    _delay = kNoDelay;
}

}  // namespace Olvan::Map::Agent
