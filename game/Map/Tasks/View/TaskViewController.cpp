/*
 * Shows an order's waiting time and its ending. A state change picks the animation, resets the bar
 * if it is shown and resumes a per-frame routine, which feeds one progress value to the bar, the
 * low time flag and the customer's reactions. ProcessDestroy pauses that routine and starts the
 * closing look: failure at once, success after the bar has filled. Awake must run before the first
 * state change, as it creates the routine.
 */
#include "game/Map/Tasks/View/TaskViewController.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Routines/NextFrame.h"
#include "game/Core/AvatarLoader.h"
#include "game/Core/ColorDestinationRadialProgressBar.h"
#include "game/Map/TaskFXs/TaskProgressQueueController.h"
#include "game/Map/Tasks/View/TaskAnimationController.h"

namespace Olvan::Map::Task {

void TaskViewController::Awake() {
    // One routine for the marker's whole life, paused and resumed: time spent paused (while
    // the customer waits for a pick-up) never counts towards the bar.
    _viewRoutine = StartRoutine(ViewRoutine());
    _viewRoutine.Pause();
    if (Core::ColorDestinationRadialProgressBar* bar = _progressBar.Get())
        _tweenEndListener = bar->onTweenEnd.AddListener([self = Engine::Ref<TaskViewController>(this)] {
            if (TaskViewController* v = self.Get())
                v->OnBarProgressDestination();
        });
}

void TaskViewController::OnDestroy() {
    if (Core::ColorDestinationRadialProgressBar* bar = _progressBar.Get())
        bar->onTweenEnd.RemoveListener(_tweenEndListener);
}

void TaskViewController::Init(float lifespan, const std::string& avatarPath) {
    _lifespan = lifespan;
    if (Core::AvatarLoader* avatar = _avatar.Get())
        avatar->LoadAvatar(avatarPath);
}

void TaskViewController::SetState(TaskViewState state) {
    // A new marker is already IDLE, so asking for IDLE returns here with the routine still paused;
    // the first PROGRESS_BAR sets it going.
    if (state == _viewState)
        return;
    _viewRoutine.Pause();
    _viewState = state;
    SetState();
    UpdateBar();
    _viewRoutine.Resume();
}

void TaskViewController::SetState() {
    TaskAnimationController* anim = _animator.Get();
    if (!anim)
        return;
    if (_viewState == TaskViewState::PROGRESS_BAR)
        anim->SetBar();
    else
        anim->SetIdle();
}

bool TaskViewController::BarShown() const {
    const Core::ColorDestinationRadialProgressBar* bar = _progressBar.Get();
    return bar && bar->isActiveAndEnabled();
}

void TaskViewController::UpdateBar() {
    if (BarShown())
        _progressBar->Init();
}

void TaskViewController::ProcessDestroy(bool isTaskCompleted) {
    // Paused first, so that the next frame does not write its own progress over the fill
    // animation.
    _viewRoutine.Pause();
    TaskProgressQueueController* effects = taskProgressQueueController.Get();
    if (isTaskCompleted) {
        if (Core::ColorDestinationRadialProgressBar* bar = _progressBar.Get())
            bar->PlayFillAnimation();
        else
            OnBarProgressDestination();  // no bar to wait for: go straight to the success look
        if (effects)
            effects->TryPlayPostActions(true);
    } else {
        if (TaskAnimationController* anim = _animator.Get())
            anim->SetTaskFail();
        if (effects)
            effects->TryPlayPostActions(false);
    }
}

// Called by the bar's tween end, or directly by ProcessDestroy when there is no bar.
void TaskViewController::OnBarProgressDestination() {
    if (TaskAnimationController* anim = _animator.Get())
        anim->SetTaskSuccess();
}

Engine::Routine TaskViewController::ViewRoutine() {
    // Parked here until the first state change resumes it.
    co_await Engine::NextFrame{};
    float elapsed = 0.0f;
    for (;;) {
        // Adds up only the frames in which the routine runs, but does so even while the bar is
        // hidden, so a bar shown later starts with that time already counted.
        elapsed += Engine::Time::deltaTime();
        if (BarShown()) {
            // An order without a lifespan is out of time at once (and never divides by zero).
            _progress = _lifespan > 0.0f ? EvaluateProgress(elapsed, _lifespan) : 1.0f;
            _progressBar->UpdateBar(_progress);
            // With a lifespan of 40 and 36 seconds elapsed, progress is 0.9, which is past the
            // default 0.8 and turns low time on. Progress is not capped here: 50 seconds would
            // give 1.25.
            if (TaskAnimationController* anim = _animator.Get())
                anim->SetBarLowTime(_progress >= _lowHpBarActivationPercent);
            if (TaskProgressQueueController* effects = taskProgressQueueController.Get())
                effects->SetProgress(_progress);
        }
        co_await Engine::NextFrame{};
    }
}

}  // namespace Olvan::Map::Task
