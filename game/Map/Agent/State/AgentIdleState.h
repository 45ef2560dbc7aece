#pragma once

#include "game/Map/Agent/State/AbstractAgentState.h"

namespace Olvan::Map::Agent {

// Standing free: the standing animation, no parcel. Never finishes.
class AgentIdleState final : public AbstractAgentState {
  public:
    using AbstractAgentState::AbstractAgentState;
    using AbstractAgentState::EnterState;

    AgentStates State() const override { return AgentStates::IDLE; }
    void EnterState() override;
    void UpdateState() override {}
    void Interrupt() override {}
};

}  // namespace Olvan::Map::Agent
