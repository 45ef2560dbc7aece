#pragma once

#include "game/Map/Storages/vo/TaskActionType.h"

namespace Olvan::Map::Configs {

// One step of an order kind as the designers describe it.
struct TaskActionConfig {
    Task::TaskActionType actionType = Task::TaskActionType::NONE;
    // Seconds; read only by a wait step.
    float time = 0.0f;
};

}  // namespace Olvan::Map::Configs
