#pragma once

#include <cstdint>
#include <memory>

#include "engine/Core/Object.h"

namespace Engine {

class RoutineScheduler;
class Component;

// A handle to a started routine. Safe to keep and to use after the routine has ended, been
// stopped, or outlived its runtime: it then simply reports "not running" and does nothing.
class RoutineHandle {
  public:
    RoutineHandle() = default;

    // Ends the routine now (its frame is destroyed; code after its current wait never runs).
    // A routine that stops itself goes at its next wait.
    void Stop();
    // True from the start until the routine ends or is stopped; a paused routine is running.
    bool IsRunning() const;
    // A paused routine keeps its state and its wait; time does not count toward its wait until
    // Resume, and it then continues where it stopped.
    void Pause();
    void Resume();
    bool IsPaused() const;

    explicit operator bool() const { return IsRunning(); }
    // Forgets the routine without stopping it.
    void Reset() { *this = RoutineHandle(); }

    // The component that started it (null for routines the scheduler runs on its own).
    Component* owner() const;

  private:
    friend class RoutineScheduler;
    RoutineScheduler* Scheduler() const;
    RoutineScheduler* _scheduler = nullptr;
    std::shared_ptr<detail::Liveness> _schedulerLife;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

}  // namespace Engine
