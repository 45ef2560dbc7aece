#pragma once

#include <utility>

#include "game/Map/Storages/vo/TaskActionPayload.h"

namespace Olvan::Map::Agent {

// What a state needs to start: the step's target (its road point and its wait) and whether
// the vehicle shows its parcel meanwhile.
struct StatePayload {
    StatePayload(Task::TaskActionPayload actionPayload_, bool isItemVisible_)
        : actionPayload(std::move(actionPayload_)), isItemVisible(isItemVisible_) {}

    Task::TaskActionPayload actionPayload;
    bool isItemVisible;
};

}  // namespace Olvan::Map::Agent
