#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "engine/Core/Object.h"

namespace Engine {

class Component;

namespace detail {

enum class RoutineWait : uint8_t { None, Seconds, NextFrame, Condition };

// One started routine as the scheduler keeps it. Its address never changes while the scheduler
// lives, so the coroutine records its waits straight into it, without a call into the scheduler.
struct RoutineTask {
    // Read on every pass.
    std::coroutine_handle<> leaf;  // the innermost frame, suspended on `kind`
    int64_t waitFrame = 0;         // the frame the wait began in
    double elapsed = 0.0;
    float seconds = 0.0f;
    uint32_t generation = 1;
    const std::function<bool()>* predicate = nullptr;
    RoutineWait kind = RoutineWait::None;
    bool active = false;
    bool paused = false;
    bool running = false;  // on the call stack right now: destroying it must wait
    bool stopRequested = false;
    bool done = false;

    // Read when it resumes, starts or stops.
    Liveness* ownerAlive = nullptr;
    std::coroutine_handle<> root;  // owned: destroying it destroys every awaited child
    std::exception_ptr* rootError = nullptr;
    Component* owner = nullptr;
    std::shared_ptr<Liveness> ownerLife;
    uint32_t slot = 0;
    uint32_t orderIndex = 0;  // where it sits in the scheduler's start order
    uint32_t prevOfOwner = 0xffffffffu;
    uint32_t nextOfOwner = 0xffffffffu;
};

}  // namespace detail
}  // namespace Engine
