#pragma once

#include <cstdint>

namespace Olvan::Map::Task {

// What an order marker shows: just the customer (waiting for a pick-up, or a wait step), or
// the waiting bar of a delivery.
enum class TaskViewState : int32_t {
    IDLE = 0,
    PROGRESS_BAR = 1,
};

}  // namespace Olvan::Map::Task
