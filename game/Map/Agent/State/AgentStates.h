#pragma once

#include <cstdint>
#include <string_view>

namespace Olvan::Map::Agent {

// What a vehicle is doing right now.
enum class AgentStates : int32_t {
    IDLE = 0,
    AWAIT = 1,
    MOVE = 2,
};

// "IDLE", "AWAIT", "MOVE"; the number as text is not needed, anything else is "UNKNOWN".
constexpr std::string_view AgentStatesName(AgentStates state) {
    switch (state) {
        case AgentStates::IDLE:
            return "IDLE";
        case AgentStates::AWAIT:
            return "AWAIT";
        case AgentStates::MOVE:
            return "MOVE";
    }
    return "UNKNOWN";
}

}  // namespace Olvan::Map::Agent
