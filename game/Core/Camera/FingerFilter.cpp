/*
 * Asks the current runtime's input system for fingers, handing over both filter flags; without a
 * runtime the list comes back empty.
 */
#include "game/Core/Camera/FingerFilter.h"

#include "engine/Core/Runtime.h"
#include "engine/Input/InputSystem.h"

namespace Olvan::Core {

void FingerFilter::GetFingers(std::vector<const Engine::Finger*>& out) const {
    out.clear();
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime)
        return;
    runtime->Get<Engine::InputSystem>().GetFingers(out, ignoreStartedOverUI, ignoreUp);
}

}  // namespace Olvan::Core
