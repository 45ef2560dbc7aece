#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Olvan::Map::Task {

// What one step of an order asks of the vehicle.
enum class TaskActionType : int32_t {
    NONE = 0,
    PICK_UP = 1,  // drive to the step's point and pick up
    DELIVER = 2,  // drive to the step's point and deliver
    AWAIT = 3,    // wait on the spot for the step's timeout
};

// "NONE", "PICK_UP", "DELIVER", "AWAIT"; "UNKNOWN" for anything else.
std::string_view TaskActionTypeName(TaskActionType type);
// The step type of that name; none for anything else.
std::optional<TaskActionType> ParseTaskActionType(std::string_view name);
// Only the two driving steps have a place on the road.
bool HasRoadPoint(TaskActionType type);

}  // namespace Olvan::Map::Task
