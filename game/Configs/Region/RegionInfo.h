#pragma once

#include <cstdint>

#include "game/Windows/GlobalMapWindow/RegionState.h"

namespace Olvan::Map::Configs {

// One region of the global map and how far the player has got with it.
struct RegionInfo {
    int32_t id = 0;
    Windows::RegionState state = Windows::RegionState::LOCKED;
};

}  // namespace Olvan::Map::Configs
