#pragma once

#include "game/Configs/ProgressActionFX/RandomProgressFX.h"

namespace Olvan::Map::Configs {

// A reaction that plays once the waiting bar reaches `progressTrigger` (0 to 1 of the lifespan).
struct RandomProgressTriggerFX : RandomProgressFX {
    float progressTrigger = 0.0f;
};

}  // namespace Olvan::Map::Configs
