#pragma once

#include <optional>

#include "game/Map/Graphs/Pathfinders/PathPoint.h"

namespace Olvan::Map::Task {

// Where a step happens and how long it waits. Every step copies the designer's time, though
// only a wait step reads it.
struct TaskActionPayload {
    std::optional<PathPoint> point;  // none for NONE and AWAIT
    float timeout = 0.0f;            // seconds

    bool operator==(const TaskActionPayload&) const = default;
};

}  // namespace Olvan::Map::Task
