#include "game/Map/Tasks/TaskReward.h"

#include <cmath>
#include <limits>

namespace Olvan::Map::Task {

float TaskReward::EvaluateAmount(const Configs::TaskConfig& config, float distance, float incomeMultiplier) {
    // volatile keeps every step a rounded 32-bit float even where the compiler would rather
    // keep wider intermediates or fuse a multiply and an add.
    const float v = static_cast<float>(config.reward.value);
    const float u = static_cast<float>(config.distanceUnit);
    const float b = config.distanceBonus;
    const float m = incomeMultiplier;
    volatile float t = distance / u;
    t = t * v;
    t = b * t;
    t = t + v;
    t = m * t;
    return t;
}

int32_t TaskReward::ToWholeAmount(float amount) {
    if (std::isnan(amount))
        return 0;
    const float floored = std::floor(amount);
    // 2^31 is exact in float; anything at or above it does not fit.
    if (floored >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (floored < -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(floored);
}

Core::Score::GoodsRewardVO TaskReward::Evaluate(const Configs::TaskConfig& config, float distance,
                                                float incomeMultiplier) {
    return {config.reward.type, ToWholeAmount(EvaluateAmount(config, distance, incomeMultiplier))};
}

}  // namespace Olvan::Map::Task
