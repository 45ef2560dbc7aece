#pragma once

#include <cstdint>

#include "game/Configs/Task/TaskConfig.h"
#include "game/Core/Score/GoodsRewardVO.h"

namespace Olvan::Map::Task {

// What a delivered order pays: the base reward, raised by the kind's bonus fraction for every
// distance unit between the delivery and the base, all times the income multiplier.
class TaskReward {
  public:
    TaskReward() = delete;

    // In 32-bit float, step by step: t = d / u; t = t * v; t = b * t; t = t + v; t = m * t;
    // then rounded down once. The order of the steps is part of the result (float rounding).
    static float EvaluateAmount(const Configs::TaskConfig& config, float distance, float incomeMultiplier);
    // Rounds down to a whole amount. A value beyond the 32-bit range (or infinite) pays the
    // range's end instead of wrapping, and a value that is not a number pays nothing.
    static int32_t ToWholeAmount(float amount);
    static Core::Score::GoodsRewardVO Evaluate(const Configs::TaskConfig& config, float distance,
                                               float incomeMultiplier);
};

}  // namespace Olvan::Map::Task
