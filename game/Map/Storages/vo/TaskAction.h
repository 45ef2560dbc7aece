/*
 * Pairs a step's type with its payload as a plain value.
 */
#pragma once

#include <utility>

#include "game/Map/Storages/vo/TaskActionPayload.h"
#include "game/Map/Storages/vo/TaskActionType.h"

namespace Olvan::Map::Task {

// One step of an order.
class TaskAction {
  public:
    TaskAction(TaskActionType type_, TaskActionPayload payload_)
        : type(type_), payload(std::move(payload_)) {}

    TaskActionType type;
    TaskActionPayload payload;

    // Compares both members, so steps differing only in timeout are unequal.
    bool operator==(const TaskAction&) const = default;
};

}  // namespace Olvan::Map::Task
