#pragma once

#include <cstdint>

namespace Olvan::Map::Task {

// Which animation of the shared effect animator a reaction plays.
enum class TaskProgressFXAnimationType : int32_t {
    NONE = 0,
    MESSAGE = 1,  // trigger "Message"
    EMOJI = 2,    // trigger "Emoji"
};

}  // namespace Olvan::Map::Task
