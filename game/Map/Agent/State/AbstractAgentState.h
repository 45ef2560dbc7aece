#pragma once

#include <functional>

#include "engine/Core/Ref.h"
#include "game/Map/Agent/State/AgentStates.h"
#include "game/Map/Agent/State/StatePayload.h"

namespace Olvan::Map::Agent {

class AgentAnimatorController;
class AgentViewController;

// One thing a vehicle can be doing. The state machine enters it (with or without a payload),
// updates it once per frame while it is current and interrupts it on request; the state calls
// back when its work is done.
class AbstractAgentState {
  public:
    using SendEventDelegate = std::function<void(AgentStates)>;

    AbstractAgentState(AgentAnimatorController* animatorController, AgentViewController* agentViewController,
                       SendEventDelegate callback);
    virtual ~AbstractAgentState() = default;
    AbstractAgentState(const AbstractAgentState&) = delete;
    AbstractAgentState& operator=(const AbstractAgentState&) = delete;

    virtual AgentStates State() const = 0;
    // Each state implements one of the two; the other writes the "not implemented" error line
    // and does nothing else.
    virtual void EnterState();
    virtual void EnterState(const StatePayload& statePayload);
    virtual void UpdateState() = 0;
    virtual void Interrupt() = 0;

  protected:
    void SendFinishEvent();
    // Null-safe views of the vehicle's presentation: a vehicle without one still works.
    void PlayAwaitAnimation();
    void PlayMoveAnimation();
    void ShowItem(bool visible);

    Engine::Ref<AgentAnimatorController> _animatorController;
    Engine::Ref<AgentViewController> _agentViewController;

  private:
    void LogError(bool payload) const;

    SendEventDelegate _callback;
};

}  // namespace Olvan::Map::Agent
