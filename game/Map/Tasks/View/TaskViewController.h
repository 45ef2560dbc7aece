#pragma once

#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "engine/Routines/RoutineHandle.h"
#include "game/Map/Tasks/View/TaskViewState.h"

namespace Olvan::Core {
class AvatarLoader;
class ColorDestinationRadialProgressBar;
}  // namespace Olvan::Core

namespace Olvan::Map::Task {

class TaskAnimationController;
class TaskProgressQueueController;

// The look of an order marker: the customer's avatar, the radial waiting bar of a delivery
// that turns to low time near its end, the customer's reactions as the bar fills, and the
// closing animation after which the marker goes.
class TaskViewController : public Engine::Component {
  public:
    Engine::Ref<Core::AvatarLoader> _avatar;
    Engine::Ref<Core::ColorDestinationRadialProgressBar> _progressBar;
    Engine::Ref<TaskAnimationController> _animator;
    Engine::Ref<TaskProgressQueueController> taskProgressQueueController;
    float _lowHpBarActivationPercent = 0.8f;

    TaskAnimationController* AnimatorController() const { return _animator.Get(); }

    void Awake() override;
    void OnDestroy() override;

    void Init(float lifespan, const std::string& avatarPath);
    void SetState(TaskViewState state);
    void SetState();
    void UpdateBar();
    void ProcessDestroy(bool isTaskCompleted);
    void OnBarProgressDestination();
    static float EvaluateProgress(float current, float max) { return current / max; }

    TaskViewState viewState() const { return _viewState; }
    float progress() const { return _progress; }
    float lifespan() const { return _lifespan; }
    bool viewRoutinePaused() const { return _viewRoutine.IsPaused(); }

  private:
    Engine::Routine ViewRoutine();
    bool BarShown() const;

    TaskViewState _viewState = TaskViewState::IDLE;
    float _lifespan = 0.0f;
    Engine::RoutineHandle _viewRoutine;
    float _progress = 0.0f;
    int _tweenEndListener = 0;
};

}  // namespace Olvan::Map::Task
