#pragma once

#include <cstdint>

#include "engine/Animation/Animator.h"
#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/UI/Signal.h"

namespace Core {

// The loading spinner. Its animator plays the appearance, the spin and the exit; the end of the
// exit animation calls OnSpinnerExit, which removes the spinner.
class SpinnerController : public Engine::Component {
  public:
    static constexpr const char* EXIT = "Exit";
    static constexpr const char* APPEAR = "Appear";

    void Awake() override;

    // Whether the spinner's appearance is animated.
    void ProcessEnter(bool animated);
    void ProcessExit();
    void OnSpinnerExit();

    // Runs when the exit animation has ended, just before the spinner goes.
    Engine::Signal<> spinnerDeleted;

  private:
    Engine::Ref<Engine::Animator> _animator;
    const int32_t _exit = Engine::Animator::StringToHash(EXIT);
    const int32_t _appear = Engine::Animator::StringToHash(APPEAR);
    bool _exited = false;
};

}  // namespace Core
