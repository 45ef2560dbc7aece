#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math/Vector2.h"
#include "game/Configs/Task/TaskActionConfig.h"
#include "game/Core/Score/GoodsRewardVO.h"

namespace Olvan::Map::Configs {

// One kind of order: how long it may wait, its steps and what it pays.
struct TaskConfig {
    std::string name;  // label for the designers only
    bool editName = false;
    // Seconds: x the shortest, y the longest lifespan, both possible.
    Engine::Vector2 lifespanRange{30.0f, 30.0f};
    bool backToSpawn = false;
    std::vector<TaskActionConfig> actions;
    Core::Score::GoodsRewardVO reward;
    // The fraction of the base reward added per distance unit between delivery and base.
    float distanceBonus = 0.0f;
    // World distance that counts as one unit for the bonus; above 0.
    int32_t distanceUnit = 1;
};

}  // namespace Olvan::Map::Configs
