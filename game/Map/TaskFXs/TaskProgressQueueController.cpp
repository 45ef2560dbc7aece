/*
 * Decides in advance which reactions a customer will show, then plays them as progress is
 * reported. DrawPlan fills the queue and picks one ending for success and one for failure,
 * SetProgress releases the head of the queue, and TryPlayPostActions plays the ending. The config
 * has to be set before Awake, or no plan is drawn.
 */
#include "game/Map/TaskFXs/TaskProgressQueueController.h"

#include "engine/Core/Transform.h"
#include "engine/DI/Container.h"
#include "game/Core/Utils/RandomUtils.h"
#include "game/Map/TaskFXs/TaskProgressFXController.h"
#include "game/Map/TaskFXs/TaskProgressFXSpawner.h"

namespace Olvan::Map::Task {

using Configs::ProgressActionTypeFX;
using Core::Utils::RandomUtils;

void TaskProgressQueueController::Inject(DI::Container& container) {
    _taskProgressFXSpawner = container.TryResolve<TaskProgressFXSpawner>();
}

void TaskProgressQueueController::SetSpawner(TaskProgressFXSpawner* spawner) {
    _taskProgressFXSpawner = spawner;
}

void TaskProgressQueueController::Awake() {
    DrawPlan();
}

void TaskProgressQueueController::DrawPlan() {
    if (!_config)
        return;
    for (const Configs::RandomProgressTriggerFX& trigger : _config->fxList) {
        // The first missed chance ends the walk: a customer who stays calm at one threshold
        // shows nothing at the later ones either.
        if (!RandomUtils::GetRandomChance(trigger.probability))
            break;
        const Configs::ProgressActionFX* action = RandomUtils::RandomWeight(trigger.actionList);
        // An entry without an action is queued as NONE: it still holds its place and, once
        // reached, uses up its turn without showing anything.
        _actionsQueue.push_back(
            {action ? action->Type() : ProgressActionTypeFX::NONE, trigger.progressTrigger});
    }
    // Both endings are drawn even when the walk above stopped early, so a customer who stayed calm
    // while waiting can still react at the end.
    _successfulEndAction = DrawEnding(_config->postActionSuccess);
    _failEndAction = DrawEnding(_config->postActionFail);
}

ProgressActionTypeFX TaskProgressQueueController::DrawEnding(const Configs::RandomProgressFX& choice) {
    if (!RandomUtils::GetRandomChance(choice.probability))
        return ProgressActionTypeFX::NONE;
    const Configs::ProgressActionFX* action = RandomUtils::RandomWeight(choice.actionList);
    return action ? action->Type() : ProgressActionTypeFX::NONE;
}

void TaskProgressQueueController::SetProgress(float progress) {
    if (_actionsQueue.empty())
        return;
    _progress = progress;
    TryPlayAction();
}

void TaskProgressQueueController::TryPlayAction() {
    if (_actionsQueue.empty())
        return;
    const TaskProgressFXVO head = _actionsQueue.front();
    // With entries at 0.3 and 0.6, a jump to 0.7 plays the first one now and the second on the
    // next call.
    if (head.progressTrigger <= _progress) {
        // Removed before it is played, so a reaction that cannot be spawned is dropped and not
        // tried again.
        _actionsQueue.pop_front();
        PlayAction(head.type);
    }
}

void TaskProgressQueueController::PlayAction(ProgressActionTypeFX type) {
    if (type == ProgressActionTypeFX::NONE)
        return;
    TaskProgressFXSpawner* spawner = _taskProgressFXSpawner.Get();
    if (!spawner)
        return;
    if (TaskProgressFXController* fx = spawner->Spawn(transform()->position()))
        fx->TryPlayAction(type);
}

void TaskProgressQueueController::TryPlayPostActions(bool isSuccess) {
    // With the queue empty, later SetProgress calls return at once and no waiting reaction can
    // follow the ending.
    _actionsQueue.clear();
    PlayAction(isSuccess ? _successfulEndAction : _failEndAction);
}

}  // namespace Olvan::Map::Task
