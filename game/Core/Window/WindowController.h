#pragma once

#include "engine/Core/Component.h"
#include "game/Core/Window/WindowType.h"

namespace Olvan::Core::Window {

// One full-screen window; shown exactly while it is the active window.
class WindowController : public Engine::Component {
  public:
    WindowType Type() const { return _windowType; }
    void SetType(WindowType type) { _windowType = type; }

    bool IsActive() const { return _isActive; }
    // Stores the value and shows or hides the window's object to match.
    void SetIsActive(bool value);

  private:
    void UpdateView();

    WindowType _windowType = WindowType::NONE;
    bool _isActive = false;
};

}  // namespace Olvan::Core::Window
