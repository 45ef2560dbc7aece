#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Map/Agent/State/AbstractAgentState.h"

namespace Olvan::Map {
class MovementController;
}

namespace Olvan::Map::Agent {

class AgentAnimatorController;
class AgentNavigator;
class AgentViewController;

// The vehicle's small state machine: one current state, entered with or without a payload,
// updated once per frame, interrupted on request. Switching never touches the state it
// leaves: whoever needs that state's work stopped interrupts it first.
class AgentStateManager : public Engine::Component {
  public:
    using SendEventDelegate = AbstractAgentState::SendEventDelegate;

    // Finds the vehicle's parts, makes the move, idle and await states (in that order), all
    // reporting to `callBack`, and enters IDLE. A second call starts over with fresh states.
    void Init(SendEventDelegate callBack);
    void SwitchState(AgentStates state);
    void SwitchState(AgentStates state, const StatePayload& payload);
    void InterruptState();

    void Update() override;

    AgentNavigator* Navigator() const { return _navigator.Get(); }
    AbstractAgentState* currentState() const { return _currentState; }
    const std::vector<std::unique_ptr<AbstractAgentState>>& States() const { return _states; }

  private:
    AbstractAgentState* Find(AgentStates state) const;
    // After entering MOVE: whether the drive is known to be under way, and so cannot have
    // ended until the movement says it may have.
    void LearnDrive();

    Engine::Ref<AgentAnimatorController> _animatorController;
    Engine::Ref<AgentViewController> _agentViewController;
    Engine::Ref<AgentNavigator> _navigator;
    AbstractAgentState* _currentState = nullptr;
    // A fleet of thousands drives most of the time: while the drive of the current MOVE state
    // is known to be under way, the frame's update asks nothing of the navigator and the
    // movement (the state would find them moving and do nothing). Any stop of the movement
    // clears this, and the state is asked again. Beside the current state, which the update
    // reads with them.
    AbstractAgentState* _moveState = nullptr;
    bool _driving = false;
    std::vector<std::unique_ptr<AbstractAgentState>> _states;
    Engine::Ref<MovementController> _watched;  // the movement that tells us it stopped
};

}  // namespace Olvan::Map::Agent
