#pragma once

#include "game/Map/Agent/State/AbstractAgentState.h"

namespace Olvan::Map::Agent {

// Waiting where the vehicle stands for the payload's time, then finishing once.
class AgentAwaitState final : public AbstractAgentState {
  public:
    // No countdown running.
    static constexpr float kNoDelay = -1.0f;

    using AbstractAgentState::AbstractAgentState;
    using AbstractAgentState::EnterState;

    float Delay() const { return _delay; }
    void SetDelay(float delay) { _delay = delay; }

    AgentStates State() const override { return AgentStates::AWAIT; }
    void EnterState(const StatePayload& statePayload) override;
    void UpdateState() override;
    void Interrupt() override;

  private:
    float _delay = kNoDelay;
};

}  // namespace Olvan::Map::Agent
