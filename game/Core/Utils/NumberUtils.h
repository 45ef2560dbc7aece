#pragma once

#include <cstdint>

namespace Olvan::Core::Utils {

class NumberUtils {
  public:
    NumberUtils() = delete;

    // The price of an upgrade at `level`: baseValue * (1 + multiplier)^level, rounded to the
    // nearest integer with halves going to the even one. A price beyond the 32-bit range answers
    // the range's end on that side (so it simply reads as unaffordable); a price that is not a
    // number at all answers the upper end for the same reason.
    static int32_t CalculatePrice(int32_t baseValue, float multiplier, int32_t level);
};

}  // namespace Olvan::Core::Utils
