/*
 * Waits inside a coroutine, then calls the callback unless it is empty.
 */
#include "game/Core/Utils/RoutineUtils.h"

namespace Olvan::Core::Utils {

Engine::Routine RoutineUtils::TimeDelayedCallback(DelayedAction func, float time) {
    co_await Engine::WaitForSeconds{time};
    if (func)
        func();
}

}  // namespace Olvan::Core::Utils
