#include "game/Core/Utils/NumberUtils.h"

#include <cmath>
#include <limits>

namespace Olvan::Core::Utils {

namespace {
// Round half to even without depending on the floating-point environment's rounding mode.
double RoundHalfToEven(double a) {
    const double floor = std::floor(a);
    const double frac = a - floor;
    if (frac < 0.5)
        return floor;
    if (frac > 0.5)
        return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}
}  // namespace

int32_t NumberUtils::CalculatePrice(int32_t baseValue, float multiplier, int32_t level) {
    const float g = multiplier + 1.0f;  // single precision on purpose: prices match the tables
    const double p = std::pow(static_cast<double>(g), static_cast<double>(level));
    const double a = p * static_cast<double>(baseValue);
    if (std::isnan(a))
        return std::numeric_limits<int32_t>::max();
    const double rounded = RoundHalfToEven(a);
    if (rounded >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (rounded <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

}  // namespace Olvan::Core::Utils
