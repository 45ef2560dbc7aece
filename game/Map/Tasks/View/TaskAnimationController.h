/*
 * Holds the animator's parameter names, their hashes and the signal through which the end of a
 * closing animation reaches its listeners. The setters work with the hashes, while the finish
 * event is registered by its name.
 */
#pragma once

#include <cstdint>

#include "engine/Animation/Animator.h"
#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/UI/Signal.h"

namespace Olvan::Map::Task {

// Drives the marker's animator. The closing animations end with the event
// "OnFinishAnimationTrigger", which tells the marker it may go.
class TaskAnimationController : public Engine::Component {
  public:
    static constexpr const char* IDLE = "Idle";
    static constexpr const char* BAR = "Bar";
    static constexpr const char* BAR_LOW_TIME = "BarLowTime";
    static constexpr const char* SUCCESS = "Success";
    static constexpr const char* FAIL = "Fail";
    static constexpr const char* kFinishEvent = "OnFinishAnimationTrigger";

    // May come before or after Awake: before it the animator is only stored, and Awake registers
    // the handler.
    void SetAnimator(Engine::Animator* animator);
    Engine::Animator* animator() const { return _animator.Get(); }

    void Awake() override;
    void OnDestroy() override;

    void SetIdle();
    void SetBar();
    void SetBarLowTime(bool value);
    void SetTaskSuccess();
    void SetTaskFail();
    void OnFinishAnimationTrigger();

    // Raised when a closing animation ends.
    Engine::Signal<> finishAnimationEvent;

  private:
    void Listen();

    Engine::Ref<Engine::Animator> _animator;
    const int32_t _idleHash = Engine::Animator::StringToHash(IDLE);
    const int32_t _barHash = Engine::Animator::StringToHash(BAR);
    const int32_t _barLowTimeHash = Engine::Animator::StringToHash(BAR_LOW_TIME);
    const int32_t _taskSuccess = Engine::Animator::StringToHash(SUCCESS);
    const int32_t _taskFail = Engine::Animator::StringToHash(FAIL);
    // True while the finish handler sits on the current animator; a swap clears it so that Listen
    // registers again.
    bool _listening = false;
};

}  // namespace Olvan::Map::Task
