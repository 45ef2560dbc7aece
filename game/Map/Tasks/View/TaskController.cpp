/*
 * Walks a marker through its order's steps and ends its life. Init stores the order, subscribes to
 * its id, starts the lifespan count and enters the first step; each progress message then moves
 * one step on. Completion or expiry only asks the view for its closing look, and the finish signal
 * hooked up in Awake destroys the object. Inject has to come before Init, or the marker hears
 * nothing from the bus.
 */
#include "game/Map/Tasks/View/TaskController.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/DI/Container.h"
#include "engine/Routines/WaitForSeconds.h"
#include "game/Core/Events/EventManager.h"
#include "game/Map/MapGameEvents.h"
#include "game/Map/Tasks/View/TaskAnimationController.h"
#include "game/Map/Tasks/View/TaskViewController.h"

namespace Olvan::Map::Task {

using Core::Events::TypedEventHandler;

void TaskController::Inject(DI::Container& container) {
    _eventManager = &container.Resolve<Core::Events::EventManager>();
}

// The finish signal is reached through the view, so without a view or its animation controller
// nothing here calls DestroyTask.
void TaskController::Awake() {
    _viewController = GetComponent<TaskViewController>();
    if (TaskViewController* view = _viewController.Get())
        if (TaskAnimationController* anim = view->AnimatorController())
            _finishListener =
                anim->finishAnimationEvent.AddListener([self = Engine::Ref<TaskController>(this)] {
                    if (TaskController* c = self.Get())
                        c->DestroyTask();
                });
}

void TaskController::ListenFor(const std::string* id) {
    if (!_eventManager)
        return;
    // The old pair is dropped under the stored copy of the id, not the current order's, because
    // Init has already replaced _data by the time it calls this.
    if (_listeningFor) {
        _eventManager->UnsubscribeFor(MapGameEvents::TASK_COMPLETED, *_listeningFor, this,
                                      &TaskController::OnTaskCompleted);
        _eventManager->UnsubscribeFor(MapGameEvents::TASK_ACTION_PROGRESS, *_listeningFor, this,
                                      &TaskController::OnTaskProgress);
        _listeningFor.reset();
    }
    if (id) {
        _eventManager->SubscribeFor(MapGameEvents::TASK_COMPLETED, *id, this,
                                    &TaskController::OnTaskCompleted);
        _eventManager->SubscribeFor(MapGameEvents::TASK_ACTION_PROGRESS, *id, this,
                                    &TaskController::OnTaskProgress);
        _listeningFor = *id;
    }
}

void TaskController::OnDestroy() {
    ListenFor(nullptr);
    if (TaskViewController* view = _viewController.Get())
        if (TaskAnimationController* anim = view->AnimatorController())
            anim->finishAnimationEvent.RemoveListener(_finishListener);
}

void TaskController::Init(const CreateTaskVO& data) {
    _data = data.task;
    ListenFor(_data ? &_data->id : nullptr);
    SetPosition(data.spawnPoint, data.parent);
    if (TaskViewController* view = _viewController.Get())
        view->Init(_data ? _data->lifespan : 0.0f, data.avatar);
    if (_data)
        _lifespanRoutine = StartRoutine(StartLifespan());
    // Raises the index from -1 to 0: there is no finished step yet (k = -1), and the first step's
    // own point, if it has one, replaces the spawn point.
    NextAction();
}

void TaskController::SetPosition(const PathPoint& point, Engine::Transform* parent) {
    _currentPoint = point;
    transform()->SetParent(parent, true);
    transform()->SetPosition(point.point);
}

Engine::Routine TaskController::StartLifespan() {
    co_await Engine::WaitForSeconds{_data->lifespan};
    // Taken before the publish, because a listener may destroy this marker during the call; no
    // member may be touched afterwards until the reference is checked.
    Engine::Ref<TaskController> self(this);
    if (_eventManager)
        _eventManager->Publish(MapGameEvents::TASK_EXPIRED, StringArgs(_data->id), this);
    // A listener may have taken the marker away already.
    if (!self)
        co_return;
    if (TaskViewController* view = _viewController.Get())
        view->ProcessDestroy(false);
}

void TaskController::NextAction() {
    // Stops at the top of the range, since overflowing a signed integer is undefined behaviour.
    if (_currentActionIndex < INT32_MAX)
        ++_currentActionIndex;
    ProcessCompletedAction();
    ProcessNextActionState();
}

void TaskController::ProcessCompletedAction() {
    // The index has already moved on, so the finished step is the one behind it: going from 0 to 1
    // looks at step 0, and a PICK_UP there stops the count.
    const int32_t k = _currentActionIndex - 1;
    if (k < 0 || !_data || static_cast<size_t>(k) >= _data->actions.size())
        return;
    // Once the goods are in the van the customer waits happily: no more expiry.
    if (_data->actions[static_cast<size_t>(k)].type == TaskActionType::PICK_UP)
        StopRoutine(_lifespanRoutine);
}

void TaskController::ProcessNextActionState() {
    const int32_t k = _currentActionIndex;
    if (!_data || k < 0 || static_cast<size_t>(k) >= _data->actions.size())
        return;
    const TaskAction& step = _data->actions[static_cast<size_t>(k)];
    // A step without a point leaves the marker as it is, both its place and its view state.
    if (!step.payload.point)
        return;
    SetPosition(*step.payload.point, transform()->parent());
    if (TaskViewController* view = _viewController.Get())
        view->SetState(ConvertActionTypeToViewState(step.type));
}

TaskViewState TaskController::ConvertActionTypeToViewState(TaskActionType type) {
    return type == TaskActionType::DELIVER ? TaskViewState::PROGRESS_BAR : TaskViewState::IDLE;
}

// Null arguments or a marker without an order never match, so both handlers can go on to use the
// order freely.
bool TaskController::IsMine(const StringArgs* args) const {
    return args && _data && args->Data == _data->id;
}

void TaskController::OnTaskProgress(Engine::Object*, StringArgs* args) {
    if (IsMine(args))
        NextAction();
}

void TaskController::OnTaskCompleted(Engine::Object*, StringArgs* args) {
    if (!IsMine(args))
        return;
    // Ends the count so that no expiry is published, and no failure look started, while the
    // success look is playing.
    StopRoutine(_lifespanRoutine);
    if (TaskViewController* view = _viewController.Get())
        view->ProcessDestroy(true);
}

void TaskController::DestroyTask() {
    Engine::Object::Destroy(gameObject());
}

}  // namespace Olvan::Map::Task
