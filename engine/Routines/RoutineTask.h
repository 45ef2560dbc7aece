#pragma once

#include <cstdint>
#include <functional>
#include "engine/Routines/Coroutine.h"

#include "engine/Core/Object.h"

namespace Engine {
namespace detail {

enum class RoutineWait : uint8_t { None, Seconds, NextFrame, Condition };

// What a started routine needs on every pass, and nothing else: the scheduler walks thousands
// of these per frame, so two share a cache line. The rest (owner, handle generation, the root
// frame) lives apart in the scheduler. The address never changes while the scheduler lives,
// so the coroutine records its waits straight into it, without a call into the scheduler.
struct RoutineTask {
    static constexpr uint8_t kDone = 1;           // the root frame reached its end
    static constexpr uint8_t kStopRequested = 2;  // stopped while on the call stack

    std::coroutine_handle<> leaf;          // the innermost frame: the one to resume
    const Liveness* ownerAlive = nullptr;  // never null: routines without an owner get an immortal one
    union {
        double remaining;                        // Seconds: scaled time still to pass
        const std::function<bool()>* predicate;  // Condition
    };
    uint32_t waitFrame = 0;  // the frame the wait began in (low bits; only equality is asked)
    RoutineWait kind = RoutineWait::None;
    bool paused = false;
    bool running = false;  // on the call stack right now: destroying it must wait
    uint8_t ending = 0;    // kDone | kStopRequested

    RoutineTask() : remaining(0.0) {}
};
static_assert(sizeof(RoutineTask) <= 32, "keep the per-pass record at two or more per cache line");

}  // namespace detail
}  // namespace Engine
