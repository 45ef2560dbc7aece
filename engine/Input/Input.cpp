/*
 * Forwards static input queries to the InputSystem of whichever runtime is current. The runtime is
 * looked up on every call and nothing is cached, so answers follow a change of runtime.
 */
#include "engine/Input/Input.h"

#include "engine/Core/Runtime.h"
#include "engine/Input/InputSystem.h"

namespace Engine {

namespace {
InputSystem* System() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->Get<InputSystem>() : nullptr;
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    return System() && System()->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return System() && System()->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return System() && System()->GetKeyUp(key);
}
Vector2 Input::mousePosition() {
    return System() ? System()->mousePosition() : Vector2{};
}
bool Input::GetMouseButton(int button) {
    // Testing the button first means other buttons never reach the system, which tracks only the
    // primary one here.
    return button == 0 && System() && System()->primaryButton();
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && System() && System()->primaryButtonDown();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && System() && System()->primaryButtonUp();
}
float Input::mouseScrollDelta() {
    return System() ? System()->mouseScrollDelta() : 0.0f;
}

const std::vector<Finger>& Input::fingers() {
    // Static, so the returned reference stays valid when there is no system to own a list.
    static const std::vector<Finger> none;
    InputSystem* s = System();
    return s ? s->fingers() : none;
}

}  // namespace Engine
