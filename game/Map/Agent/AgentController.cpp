/*
 * Forwards the fleet's calls on one vehicle to the components beside it on the same game object.
 * Orders, cancelling and the free state go to the task controller, and level-up effects to an
 * optional effects manager. Awake looks the components up, so calls made earlier find nothing and
 * have no effect.
 */
#include "game/Map/Agent/AgentController.h"

#include "engine/Core/GameObject.h"
#include "engine/DI/Container.h"
#include "game/Core/Fx/OneShotFXManager.h"
#include "game/Map/Agent/AgentNavigator.h"
#include "game/Map/Agent/AgentTaskController.h"

namespace Olvan::Map::Agent {

void AgentController::Inject(DI::Container& container) {
    // Effects are decoration: a scene without them still delivers.
    _oneShotFXManager = container.TryResolve<Core::Fx::OneShotFXManager>();
}

void AgentController::Awake() {
    _taskController = GetComponent<Task::AgentTaskController>();
    _navigator = GetComponent<AgentNavigator>();
}

// The id is the game object's and comes back even when no task controller took the order, so it is
// no proof that the order started.
int32_t AgentController::SetTask(Task::TaskVOPtr task) {
    if (Task::AgentTaskController* tasks = _taskController.Get())
        tasks->PerformTask(std::move(task));
    return gameObject()->GetInstanceID();
}

void AgentController::Interrupt() {
    if (Task::AgentTaskController* tasks = _taskController.Get())
        tasks->InterruptTask();
}

void AgentController::PlayLevelUp() {
    if (Core::Fx::OneShotFXManager* fx = _oneShotFXManager.Get())
        fx->PlayLevelUp(transform()->position());
}

void AgentController::SetOnFree(std::function<void()> onFree) {
    if (Task::AgentTaskController* tasks = _taskController.Get())
        tasks->SetOnFree(std::move(onFree));
}

bool AgentController::IsAgentFree() const {
    const Task::AgentTaskController* tasks = _taskController.Get();
    // A vehicle without a task controller counts as busy, so it is not offered work it could not
    // perform.
    return tasks && tasks->IsAgentFree();
}

std::optional<std::string_view> AgentController::TaskId() const {
    const Task::AgentTaskController* tasks = _taskController.Get();
    return tasks ? tasks->TaskId() : std::nullopt;
}

}  // namespace Olvan::Map::Agent
