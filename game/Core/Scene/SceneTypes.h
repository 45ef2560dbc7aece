#pragma once

#include <cstdint>

namespace Olvan::Core {

// The number of each value is the scene's index in the scene list.
enum class SceneTypes : int32_t {
    LOADING = 0,
    MAIN = 1,
};

}  // namespace Olvan::Core
