/*
 * Keeps what the cursor needs between frames: the references found in Awake and the button state
 * that Update compares with. Without a camera or canvas the hand stays where it is.
 */
#pragma once

#include <cstdint>

#include "engine/Animation/Animator.h"
#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Render/Camera.h"
#include "engine/UI/Canvas.h"

namespace Olvan::Core {

// A hand that follows the pointer and plays its press and release animations.
class HandCursorController : public Engine::Component {
  public:
    static constexpr const char* PRESSED_KEY = "Pressed";
    static constexpr const char* RELEASED_KEY = "Released";

    void Awake() override;
    void Update() override;

  private:
    // Hashed once per instance; the names must match the triggers in the animator.
    const int32_t _pressedHash = Engine::Animator::StringToHash(PRESSED_KEY);
    const int32_t _releasedHash = Engine::Animator::StringToHash(RELEASED_KEY);
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<Engine::Camera> _camera;
    bool _isPressed = false;
};

}  // namespace Olvan::Core
