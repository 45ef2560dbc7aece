#pragma once

#include "game/Configs/ProgressActionFX/ProgressActionTypeFX.h"

namespace Olvan::Map::Task {

// One planned reaction: what plays, and at which share of the waiting time.
struct TaskProgressFXVO {
    Configs::ProgressActionTypeFX type = Configs::ProgressActionTypeFX::NONE;
    float progressTrigger = 0.0f;
};

}  // namespace Olvan::Map::Task
