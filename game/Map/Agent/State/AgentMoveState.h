#pragma once

#include "game/Map/Agent/State/AbstractAgentState.h"

namespace Olvan::Map::Agent {

class AgentNavigator;

// Driving to the payload's road point. Reports finish on every frame the vehicle stands still,
// until its owner moves on.
class AgentMoveState final : public AbstractAgentState {
  public:
    AgentMoveState(AgentAnimatorController* animatorController, AgentViewController* agentViewController,
                   AgentNavigator* navigator, SendEventDelegate callback);
    using AbstractAgentState::EnterState;

    AgentNavigator* navigator() const { return _navigator.Get(); }

    AgentStates State() const override { return AgentStates::MOVE; }
    void EnterState(const StatePayload& statePayload) override;
    void UpdateState() override;
    void Interrupt() override;

  private:
    const Engine::Ref<AgentNavigator> _navigator;
};

}  // namespace Olvan::Map::Agent
