/*
 * Stores a window's active flag and copies it to the active state of its game object.
 */
#include "game/Core/Window/WindowController.h"

#include "engine/Core/GameObject.h"

namespace Olvan::Core::Window {

void WindowController::SetIsActive(bool value) {
    _isActive = value;
    UpdateView();
}

void WindowController::UpdateView() {
    gameObject()->SetActive(_isActive);
}

}  // namespace Olvan::Core::Window
