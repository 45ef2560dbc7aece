#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Core/Object.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"
#include "engine/Routines/Routine.h"
#include "engine/Routines/RoutineHandle.h"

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

    // Used by Routine's promise when a frame suspends on a wait.
    void SetWaitSeconds(uint32_t slot, float seconds, std::coroutine_handle<> leaf);
    void SetWaitNextFrame(uint32_t slot, std::coroutine_handle<> leaf);
    void SetWaitCondition(uint32_t slot, const std::function<bool()>* predicate,
                          std::coroutine_handle<> leaf);
    void MarkDone(uint32_t slot);

  private:
    enum class WaitKind : uint8_t { None, Seconds, NextFrame, Condition };
    static constexpr uint32_t kNone = 0xffffffffu;

    struct Task {
        Routine::Handle root;          // owned: destroying it destroys every awaited child
        std::coroutine_handle<> leaf;  // the innermost frame, suspended on `kind`
        const std::function<bool()>* predicate = nullptr;
        double elapsed = 0.0;
        float seconds = 0.0f;
        int64_t waitFrame = 0;
        Component* owner = nullptr;
        std::shared_ptr<detail::Liveness> ownerLife;
        uint32_t generation = 1;
        uint32_t prevOfOwner = kNone;
        uint32_t nextOfOwner = kNone;
        WaitKind kind = WaitKind::None;
        bool active = false;
        bool paused = false;
        bool running = false;  // on the call stack right now: destroying it must wait
        bool stopRequested = false;
        bool done = false;
    };
    struct OrderEntry {
        uint32_t slot;
        uint32_t generation;
    };

    Task* Find(const RoutineHandle& handle);
    const Task* Find(const RoutineHandle& handle) const;
    void SetWait(uint32_t slot, WaitKind kind, std::coroutine_handle<> leaf);
    void Run(uint32_t slot);
    void Finish(uint32_t slot);
    void LinkOwner(uint32_t slot);
    void UnlinkOwner(uint32_t slot);
    void CompactOrder();

    Runtime& _runtime;
    int _hook = 0;
    std::shared_ptr<detail::Liveness> _life;
    std::vector<Task> _tasks;
    std::vector<uint32_t> _free;
    std::vector<OrderEntry> _order;  // start order; stale entries skipped and compacted
    std::unordered_map<const Component*, uint32_t> _ownerHeads;
    size_t _live = 0;
    size_t _stale = 0;
    bool _inPass = false;
};

}  // namespace Engine
