/*
 * Turns SDL mouse, wheel, touch and key events into calls on the runtime's InputSystem. Mouse and
 * touch positions arrive in different units and both leave Handle as display pixels on a
 * sixteenth-pixel grid. The left button's state is remembered between events because a motion is
 * pushed together with it, and it is cleared along with everything held when the window loses
 * focus or the app is about to go to the background.
 */
#include "engine/backends/sdl/SdlInput.h"

#include <SDL.h>

#include <cmath>

#include "engine/Core/Runtime.h"
#include "engine/Input/InputSystem.h"
#include "engine/backends/sdl/SdlDisplay.h"

namespace Engine::Sdl {

namespace {
// SDL finger ids are 64-bit and may be anything; the model wants a small non-negative id.
int FingerId(SDL_FingerID id) {
    // Keeps the low 30 bits, which always fit a non-negative int: an id of -1 becomes 1073741823.
    // The same finger gets the same id from down to up.
    return static_cast<int>(static_cast<uint64_t>(id) & 0x3FFFFFFFu);
}

float Finite(float v) {
    // NaN and infinities become 0, so they never reach the game as a position or a scroll amount.
    return std::isfinite(v) ? v : 0.0f;
}

// A sixteenth of a pixel is finer than any finger or mouse, and positions on that grid keep a
// recorded session small (see engine/Replay).
Vector2 OnGrid(float x, float y) {
    // For example 10.53 becomes 168.48 sixteenths, rounds to 168 and comes out as 10.5.
    return {std::round(x * 16.0f) / 16.0f, std::round(y * 16.0f) / 16.0f};
}
}  // namespace

SdlInput::SdlInput(Runtime& runtime) : _input(runtime.Get<InputSystem>()) {}

KeyCode SdlInput::MapKey(int key) {
    // Counts on KeyCode listing its letters in order, as SDL does: SDLK_c is 2 past SDLK_a, so it
    // maps to A + 2. The digits and function keys below work the same way.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the phone's back button
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

void SdlInput::Handle(const SDL_Event& e, const SdlDisplay& display) {
    const float sx = display.pixelsPerPointX();
    const float sy = display.pixelsPerPointY();
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return;  // made up from a touch
            // Window points become pixels here: x = 100 at a scale of 2 is pushed as 200. The
            // button state comes from the last press or release seen.
            _input.PushMouse(OnGrid(static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy),
                             _mouseDown);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button acts as the finger; the others change nothing, not even
            // _mouseDown.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return;
            _mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            _input.PushMouse(OnGrid(static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy),
                             _mouseDown);
            return;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                return;
            // The precise amount keeps the fractions of a step that trackpads and smooth wheels
            // send.
            _input.PushMouseWheel(Finite(e.wheel.preciseY));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions come normalised to the window.
            const Vector2 p = OnGrid(Finite(e.tfinger.x) * static_cast<float>(display.pixelWidth()),
                                     Finite(e.tfinger.y) * static_cast<float>(display.pixelHeight()));
            // A finger at 0.5 on a display 1080 pixels wide lands at 540. The last argument is
            // false only when the finger lifts.
            _input.PushTouch(FingerId(e.tfinger.fingerId), p, e.type != SDL_FINGERUP);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat)
                return;  // held keys are read with GetKey, not as repeats
            KeyCode k = MapKey(e.key.keysym.sym);
            // Keys without a mapping are dropped here, so the input system is never told of
            // KeyCode::None.
            if (k != KeyCode::None)
                _input.PushKey(k, e.type == SDL_KEYDOWN);
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A key or button released in another window never reaches us.
                _mouseDown = false;
                _input.ReleaseAll();
            }
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            // As with lost focus, a release that happens while the app is away may not be
            // reported, and the key or finger would still count as held on return.
            _mouseDown = false;
            _input.ReleaseAll();
            return;
        default:
            return;
    }
}

}  // namespace Engine::Sdl
