#pragma once

#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Core/Object.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"
#include "engine/Routines/Routine.h"
#include "engine/Routines/RoutineHandle.h"
#include "engine/Routines/RoutineTask.h"

namespace Engine {

class Component;

// Runs every scheduled routine of a runtime: `runtime.Get<RoutineScheduler>()`. Routines resume
// in the frame's routines phase in the order they were started. A routine started during the
// pass (from another routine's step) waits for the next pass. The pass itself allocates nothing.
class RoutineScheduler final : public RuntimeSystem {
  public:
    explicit RoutineScheduler(Runtime& runtime);
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs `routine` at once up to its first wait. With an owner, the routine ends with it
    // (destroyed or deactivated). Plain services pass no owner and keep the handle to stop it.
    RoutineHandle Start(Routine routine, Component* owner = nullptr);

    void Stop(const RoutineHandle& handle);
    void StopAll(const Component* owner);
    void Pause(const RoutineHandle& handle, bool paused);
    bool IsRunning(const RoutineHandle& handle) const;
    bool IsPaused(const RoutineHandle& handle) const;
    Component* OwnerOf(const RoutineHandle& handle) const;

    // Routines alive now (waiting, paused or running).
    size_t count() const { return _live; }

    // One resume pass; the frame loop calls it in the routines phase.
    void Tick();

  private:
    static constexpr uint32_t kNone = 0xffffffffu;
    using Task = detail::RoutineTask;

    Task* Find(const RoutineHandle& handle);
    const Task* Find(const RoutineHandle& handle) const;
    void Run(Task& task);
    void Finish(Task& task);
    void LinkOwner(Task& task);
    void UnlinkOwner(Task& task);
    void CompactOrder();

    Runtime& _runtime;
    int _hook = 0;
    std::shared_ptr<detail::Liveness> _life;
    std::deque<Task> _tasks;  // a deque: growing it never moves a task a coroutine points at
    std::vector<uint32_t> _free;
    std::vector<Task*> _order;  // start order; null where a routine ended, compacted after the pass
    std::unordered_map<const Component*, uint32_t> _ownerHeads;
    size_t _live = 0;
    size_t _stale = 0;
    bool _inPass = false;
};

}  // namespace Engine
