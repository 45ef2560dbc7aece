#pragma once

#include <cstdint>

namespace Olvan::Map::Districts {

// The city's districts. There is no district 0.
enum class DistrictType : int32_t {
    FIRST = 1,
    SECOND = 2,
    THIRD = 3,
    FOURTH = 4,
};

}  // namespace Olvan::Map::Districts
