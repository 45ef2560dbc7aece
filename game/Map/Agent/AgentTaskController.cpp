/*
 * Serves an order as a routine that enters one vehicle state per action and waits for that state
 * to report its end. The two sides meet in _actionIndex: OnActionCompleted raises it, and the
 * routine goes past a step once the index is greater than the step's own number. While it waits
 * the routine is paused, and the report resumes it. An interruption changes _runSerial, which
 * tells an older routine to leave, and starts the drive home in its place.
 */
#include "game/Map/Agent/AgentTaskController.h"

#include <string>

#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Routines/WaitUntil.h"
#include "game/Core/Events/CustomEventArgs.h"
#include "game/Core/Events/EventManager.h"
#include "game/Map/Agent/AgentNavigator.h"
#include "game/Map/Agent/AgentStateManager.h"
#include "game/Map/MapGameEvents.h"

namespace Olvan::Map::Task {

using Agent::AgentStates;
using Agent::StatePayload;

void AgentTaskController::Inject(DI::Container& container) {
    _eventManager = &container.Resolve<Core::Events::EventManager>();
}

void AgentTaskController::Awake() {
    _stateManager = GetComponent<Agent::AgentStateManager>();
    if (Agent::AgentStateManager* states = _stateManager.Get()) {
        Engine::Ref<AgentTaskController> self(this);
        states->Init([self](AgentStates state) {
            if (AgentTaskController* owner = self.Get())
                owner->OnActionCompleted(state);
        });
    }
}

std::optional<std::string_view> AgentTaskController::TaskId() const {
    if (!_currentTask)
        return std::nullopt;
    return std::string_view(_currentTask->id);
}

void AgentTaskController::PerformTask(TaskVOPtr task) {
    if (_currentTask || !task)
        return;
    _currentTask = std::move(task);
    // Set before the routine starts: its first step runs at once, and an end reported there has to
    // count from zero.
    _actionIndex = 0;
    PlayTask();
}

void AgentTaskController::PlayTask() {
    ++_runSerial;
    StartStepRoutine(PlayActions());
}

void AgentTaskController::StartStepRoutine(Engine::Routine routine) {
    // Its first step runs inside StartRoutine, before the handle is known: a wait begun there
    // is put to sleep once it is.
    _sleeping = false;
    // Emptied first, so that a sleep asked for during the first step cannot pause the routine that
    // was here before.
    _actionRoutine.Reset();
    _actionRoutine = StartRoutine(std::move(routine));
    if (_sleeping)
        _actionRoutine.Pause();
}

void AgentTaskController::SleepUntilStepEnds() {
    _sleeping = true;
    _actionRoutine.Pause();  // nothing while the handle is not known yet
}

// The order stays in _currentTask until the vehicle is home, so interrupting during the drive back
// starts that drive again.
void AgentTaskController::InterruptTask() {
    if (!_currentTask)
        return;
    ++_runSerial;
    // Stopped before the state is interrupted, so an end reported by the interruption cannot carry
    // the old order on.
    StopAllRoutines();
    if (Agent::AgentStateManager* states = _stateManager.Get())
        states->InterruptState();
    StartStepRoutine(ReturnToBase());
}

void AgentTaskController::OnActionCompleted(AgentStates) {
    // Counted even when nothing sleeps. If step 0 ends while its state is still being entered, the
    // index is already 1, so the routine neither sleeps nor waits for a second report.
    ++_actionIndex;
    if (_sleeping) {
        _sleeping = false;
        _actionRoutine.Resume();
    }
}

AgentStates AgentTaskController::ConvertTaskStateToAgent(TaskActionType type) {
    switch (type) {
        case TaskActionType::PICK_UP:
        case TaskActionType::DELIVER:
            // Both are plain drives here; PlayActions marks a delivery through the flag in the
            // payload.
            return AgentStates::MOVE;
        case TaskActionType::AWAIT:
            return AgentStates::AWAIT;
        default:
            return AgentStates::IDLE;
    }
}

void AgentTaskController::SetDefaultState() {
    const bool wasBusy = _currentTask != nullptr;
    // Cleared before _onFree is called, so the listener finds the vehicle free and PerformTask
    // would accept a new order.
    _currentTask = nullptr;
    _actionIndex = -1;
    if (Agent::AgentStateManager* states = _stateManager.Get())
        states->SwitchState(AgentStates::IDLE);
    if (wasBusy && _onFree)
        _onFree();
}

void AgentTaskController::Publish(std::string_view eventName, const TaskVO& task) {
    if (_eventManager)
        _eventManager->Publish(eventName, Core::Events::CustomEventArgs<std::string>(task.id), this);
}

Engine::Routine AgentTaskController::PlayActions() {
    const uint32_t serial = _runSerial;
    // Our own hold on the order: it stays readable whatever the listeners do with theirs.
    const TaskVOPtr task = _currentTask;
    if (!task)
        co_return;
    for (size_t i = 0; i < task->actions.size(); ++i) {
        const TaskAction& action = task->actions[i];
        if (Agent::AgentStateManager* states = _stateManager.Get())
            states->SwitchState(ConvertTaskStateToAgent(action.type),
                                StatePayload(action.payload, action.type == TaskActionType::DELIVER));
        if (static_cast<int64_t>(i) >= _actionIndex)
            SleepUntilStepEnds();  // only a reported end can make the wait below come true
        // Step 2, for example, waits while the index is 2 and goes on when the report makes it 3.
        co_await Engine::WaitUntil([this, &i] { return static_cast<int64_t>(i) < _actionIndex; });
        Publish(MapGameEvents::TASK_ACTION_PROGRESS, *task);
        if (serial != _runSerial)
            co_return;  // a listener interrupted the order
    }
    Publish(MapGameEvents::TASK_COMPLETED, *task);
    if (serial != _runSerial)
        co_return;
    if (task->backToSpawn) {
        ++_runSerial;
        StartStepRoutine(ReturnToBase());
    } else {
        SetDefaultState();
    }
}

Engine::Routine AgentTaskController::ReturnToBase() {
    const uint32_t serial = _runSerial;
    // The drive home is a single step with its own count, so reports left from the order are wiped
    // before MOVE is entered.
    _actionIndex = 0;
    Agent::AgentStateManager* states = _stateManager.Get();
    Agent::AgentNavigator* navigator = states ? states->Navigator() : nullptr;
    std::optional<PathPoint> base = navigator ? navigator->GetBasePoint() : std::nullopt;
    if (states && base) {
        TaskActionPayload payload;
        payload.point = std::move(base);
        payload.timeout = 0.0f;
        states->SwitchState(AgentStates::MOVE, StatePayload(std::move(payload), false));
        if (_actionIndex < 1)
            SleepUntilStepEnds();
        co_await Engine::WaitUntil([this] { return _actionIndex >= 1; });
        if (serial != _runSerial)
            co_return;
    } else {
        Engine::Log::Warning("A vehicle has no base to return to; it is free where it stands");
    }
    // Frees the vehicle before the event goes out, so listeners to AGENT_REFRESHED hear of it
    // after _onFree has run.
    SetDefaultState();
    if (_eventManager)
        _eventManager->Publish(MapGameEvents::AGENT_REFRESHED, this);
}

}  // namespace Olvan::Map::Task
