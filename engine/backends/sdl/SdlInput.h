#pragma once

#include "engine/Input/KeyCode.h"

union SDL_Event;

namespace Engine {
class Runtime;
class InputSystem;
}  // namespace Engine

namespace Engine::Sdl {

class SdlDisplay;

// Turns SDL's mouse, touch and keyboard events into the input model's raw events, in
// screen pixels (high-DPI windows report points, which are scaled here).
class SdlInput {
  public:
    explicit SdlInput(Runtime& runtime);

    void Handle(const SDL_Event& e, const SdlDisplay& display);

    // The game's key for an SDL key code; KeyCode::None for keys the game does not read.
    static KeyCode MapKey(int sdlKeycode);

  private:
    InputSystem& _input;
    bool _mouseDown = false;
};

}  // namespace Engine::Sdl
