#pragma once

#include <cstdint>

namespace Olvan::Core::Window {

// The full-screen windows of the map scene; exactly one is shown at a time.
enum class WindowType : int32_t {
    NONE = 0,  // no window: the city map itself
    GLOBAL_MAP = 1,
};

}  // namespace Olvan::Core::Window
