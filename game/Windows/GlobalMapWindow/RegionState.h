/*
 * Names the three progress values of a region as 32-bit integers.
 */
#pragma once

#include <cstdint>

namespace Olvan::Windows {

enum class RegionState : int32_t {
    LOCKED = 0,
    ACTIVE = 1,
    COMPLETED = 2,
};

}  // namespace Olvan::Windows
