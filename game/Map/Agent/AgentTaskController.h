#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "engine/Routines/RoutineHandle.h"
#include "game/Map/Agent/State/AgentStates.h"
#include "game/Map/Storages/vo/TaskActionType.h"
#include "game/Map/Storages/vo/TaskVO.h"

namespace Olvan::Core::Events {
class EventManager;
}
namespace Olvan::Map::Agent {
class AgentStateManager;
}

namespace Olvan::Map::Task {

// Serves one order at a time: each step becomes a state of the vehicle's state machine, each
// finished step is announced with "TaskActionProgress", the last with "TaskCompleted", and
// then the vehicle either drives back to the base ("AgentRefreshed" on arrival) or is free
// where it stands. The vehicle stays busy the whole way back.
class AgentTaskController : public Engine::Component {
  public:
    void Inject(DI::Container& container) override;

    void Awake() override;

    // Starts the order at once (its first step is entered before this returns); ignored while
    // the vehicle is busy, and for no order at all.
    void PerformTask(TaskVOPtr task);
    void PlayTask();
    // Drops the order being served and drives back to the base; nothing when free.
    void InterruptTask();
    void OnActionCompleted(Agent::AgentStates state);
    static Agent::AgentStates ConvertTaskStateToAgent(TaskActionType type);
    void SetDefaultState();

    bool IsAgentFree() const { return _currentTask == nullptr; }
    // Called each time the vehicle becomes free again, so the fleet's owner need not look
    // through the whole fleet for a free vehicle.
    void SetOnFree(std::function<void()> onFree) { _onFree = std::move(onFree); }
    // The id of the order being served; none while free.
    std::optional<std::string_view> TaskId() const;
    const TaskVOPtr& currentTask() const { return _currentTask; }
    int32_t actionIndex() const { return _actionIndex; }

  private:
    Engine::Routine PlayActions();
    Engine::Routine ReturnToBase();
    // Starts the routine that serves the order or drives home, as the one to wake.
    void StartStepRoutine(Engine::Routine routine);
    // Called by that routine just before it waits for its step to end: it sleeps (paused)
    // until the step reports, so a fleet of thousands is not asked every frame whether each
    // vehicle has arrived. Woken, it checks its wait in the routines phase as before.
    void SleepUntilStepEnds();
    void Publish(std::string_view eventName, const TaskVO& task);

    Engine::Ref<Agent::AgentStateManager> _stateManager;
    Core::Events::EventManager* _eventManager = nullptr;
    int32_t _actionIndex = -1;
    TaskVOPtr _currentTask;
    Engine::RoutineHandle _actionRoutine;
    // Bumped whenever the running routines are replaced, so a routine whose event handler
    // interrupted the order notices and goes instead of driving on.
    uint32_t _runSerial = 0;
    // The routine waiting for the current step, asleep until the step's end is reported.
    bool _sleeping = false;
    std::function<void()> _onFree;
};

}  // namespace Olvan::Map::Task
