#pragma once

#include <vector>

#include "game/Configs/ProgressActionFX/ProgressActionFX.h"

namespace Olvan::Map::Configs {

// With chance `probability`, one reaction drawn by weight from `actionList`.
struct RandomProgressFX {
    std::vector<ProgressActionFX> actionList;
    float probability = 0.0f;
};

}  // namespace Olvan::Map::Configs
