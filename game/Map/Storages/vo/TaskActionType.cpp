/*
 * Converts step types to their printed names and back, with the switch in TaskActionTypeName as
 * the one table of names that both directions use.
 */
#include "game/Map/Storages/vo/TaskActionType.h"

namespace Olvan::Map::Task {

std::string_view TaskActionTypeName(TaskActionType type) {
    switch (type) {
        case TaskActionType::NONE:
            return "NONE";
        case TaskActionType::PICK_UP:
            return "PICK_UP";
        case TaskActionType::DELIVER:
            return "DELIVER";
        case TaskActionType::AWAIT:
            return "AWAIT";
    }
    return "UNKNOWN";
}

std::optional<TaskActionType> ParseTaskActionType(std::string_view name) {
    // Each listed type is compared by its printed name, case included, so a new type has to be
    // added here as well as to the switch. "UNKNOWN" is no listed type's name and gives nullopt.
    for (TaskActionType t :
         {TaskActionType::NONE, TaskActionType::PICK_UP, TaskActionType::DELIVER, TaskActionType::AWAIT})
        if (TaskActionTypeName(t) == name)
            return t;
    return std::nullopt;
}

bool HasRoadPoint(TaskActionType type) {
    return type == TaskActionType::PICK_UP || type == TaskActionType::DELIVER;
}

}  // namespace Olvan::Map::Task
