/*
 * Moves the hand towards the pointer in every Update and fires an animator trigger when the left
 * button changes state. Awake finds the animator, canvas and camera that Update then relies on.
 */
#include "game/Core/HandCursorController.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Input/Input.h"

namespace Olvan::Core {

void HandCursorController::Awake() {
    _animator = GetComponent<Engine::Animator>();
    // The walk starts at this object and goes upwards, so the nearest canvas wins.
    for (Engine::GameObject* go = gameObject(); go; go = go->parentObject())
        if (auto* canvas = go->GetComponent<Engine::Canvas>()) {
            _canvas = canvas;
            break;
        }
    if (Engine::Canvas* canvas = _canvas.Get())
        _camera = canvas->worldCamera;
}

void HandCursorController::Update() {
    const Engine::Vector2 pointer = Engine::Input::mousePosition();
    // A canvas without a camera (one drawn straight over the screen) still knows where the
    // pointer is in its own space.
    bool hasTarget = true;
    Engine::Vector3 world;
    if (Engine::Camera* camera = _camera.Get())
        world = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0.0f});
    else if (Engine::Canvas* canvas = _canvas.Get())
        world = canvas->ScreenToWorldPoint(pointer);
    else
        hasTarget = false;
    if (hasTarget) {
        const Engine::Vector3 target = world + Engine::Vector3{0.0f, 0.0f, 30.0f};
        // Each Update covers 70% of the remaining distance: a hand 100 units away is 30 away after
        // one, 9 after two. The step counts frames, not seconds.
        transform()->SetPosition(Engine::Vector3::LerpUnclamped(transform()->position(), target, 0.7f));
    }

    const bool pressed = Engine::Input::GetMouseButton(0);
    // Acting on changes only gives one trigger per press or release, not one per frame while held.
    if (pressed != _isPressed) {
        _isPressed = pressed;
        if (Engine::Animator* animator = _animator.Get())
            animator->SetTrigger(pressed ? _pressedHash : _releasedHash);
    }
}

}  // namespace Olvan::Core
