#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>
#include "engine/Routines/Coroutine.h"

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
    static constexpr uint32_t kBlockShift = 8;  // hot records come in blocks of 256
    static constexpr uint32_t kBlockSize = 1u << kBlockShift;
    using Task = detail::RoutineTask;

    // What a routine needs only when it starts, stops or is asked about; indexed by slot.
    // Nothing points into it, so it may move when it grows.
    struct Cold {
        std::coroutine_handle<> root;  // owned: destroying it destroys every awaited child
        std::exception_ptr* rootError = nullptr;
        Component* owner = nullptr;
        std::shared_ptr<detail::Liveness> ownerLife;
        uint32_t generation = 1;
        uint32_t prevOfOwner = kNone;
        uint32_t nextOfOwner = kNone;
        bool active = false;
    };
    // Start order. An ended routine's entry stays until the list is compacted, and its slot is
    // reused only then, so an entry never names a routine other than its own.
    struct OrderEntry {
        Task* task;
        uint32_t slot;
    };

    Task& HotOf(uint32_t slot) { return _blocks[slot >> kBlockShift][slot & (kBlockSize - 1)]; }
    const Task& HotOf(uint32_t slot) const { return _blocks[slot >> kBlockShift][slot & (kBlockSize - 1)]; }
    uint32_t Find(const RoutineHandle& handle) const;  // kNone when it names no live routine
    uint32_t NewSlot();
    void Run(uint32_t slot, Task& task, uint32_t frame);
    void Finish(uint32_t slot);
    void LinkOwner(uint32_t slot);
    void UnlinkOwner(uint32_t slot);
    void CompactOrder();
    // An eighth of the order list or more has ended. A sweep moves the whole list, so it waits
    // for that many ends to pay for it: each end then costs a few moves however long the list
    // (a fixed count instead would sweep a fleet's long list every frame), and meanwhile the
    // pass looks at a seventh more entries than are alive at most.
    bool StaleAreAFairShare() const { return _stale > 0 && _stale * 8 >= _order.size(); }

    Runtime& _runtime;
    int _hook = 0;
    std::shared_ptr<detail::Liveness> _life;
    std::vector<std::unique_ptr<Task[]>> _blocks;  // never moved: coroutines point into them
    std::vector<Cold> _cold;
    std::vector<uint32_t> _free;
    std::vector<OrderEntry> _order;
    std::unordered_map<const Component*, uint32_t> _ownerHeads;
    size_t _live = 0;
    size_t _stale = 0;  // order entries of ended routines
    bool _inPass = false;
};

}  // namespace Engine
