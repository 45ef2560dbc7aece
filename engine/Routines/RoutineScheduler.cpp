#include "engine/Routines/RoutineScheduler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Time.h"
#include "engine/Log/Log.h"

namespace Engine {

RoutineScheduler::RoutineScheduler(Runtime& runtime)
    : _runtime(runtime), _life(std::make_shared<detail::Liveness>()) {
    _tasks.reserve(256);
    _free.reserve(256);
    _order.reserve(256);
    _hook = _runtime.loop().AddHook(FramePhase::Routines, [this] { Tick(); });
}

RoutineScheduler::~RoutineScheduler() {
    _life->alive = false;
    _runtime.loop().RemoveHook(_hook);
    // Frames left now belong to routines without an owner (scenes went first); a destructor
    // run by one of them may still start or stop others, so go until none is left.
    for (bool any = true; any;) {
        any = false;
        for (uint32_t i = 0; i < _tasks.size(); ++i)
            if (_tasks[i].active && !_tasks[i].running) {
                Finish(i);
                any = true;
            }
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<uint32_t>(_tasks.size());
        _tasks.emplace_back();
        // Finishing a routine pushes its slot here; keeping room means it never allocates.
        _free.reserve(_tasks.capacity());
    }
    Task& t = _tasks[slot];
    t.root = h;
    t.leaf = h;
    t.active = true;
    t.kind = WaitKind::None;
    t.owner = owner;
    if (owner)
        t.ownerLife = owner->liveness();
    h.promise().scheduler = this;
    h.promise().slot = slot;
    LinkOwner(slot);
    if (!_inPass && _stale > 64 && _stale * 2 > _order.size())
        CompactOrder();
    _order.push_back({slot, t.generation});
    ++_live;

    RoutineHandle handle;
    handle._scheduler = this;
    handle._schedulerLife = _life;
    handle._slot = slot;
    handle._generation = _tasks[slot].generation;
    Run(slot);
    return handle;
}

RoutineScheduler::Task* RoutineScheduler::Find(const RoutineHandle& handle) {
    if (handle._scheduler != this || handle._slot >= _tasks.size())
        return nullptr;
    Task& t = _tasks[handle._slot];
    return (t.active && t.generation == handle._generation) ? &t : nullptr;
}

const RoutineScheduler::Task* RoutineScheduler::Find(const RoutineHandle& handle) const {
    return const_cast<RoutineScheduler*>(this)->Find(handle);
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    const Task* t = Find(handle);
    return t && !t->stopRequested && !t->done;
}

bool RoutineScheduler::IsPaused(const RoutineHandle& handle) const {
    const Task* t = Find(handle);
    return t && t->paused && !t->stopRequested && !t->done;
}

Component* RoutineScheduler::OwnerOf(const RoutineHandle& handle) const {
    const Task* t = Find(handle);
    return (t && t->ownerLife && t->ownerLife->alive) ? t->owner : nullptr;
}

void RoutineScheduler::Pause(const RoutineHandle& handle, bool paused) {
    if (Task* t = Find(handle))
        t->paused = paused;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    Task* t = Find(handle);
    if (!t)
        return;
    if (t->running) {
        // Its code is on the stack: it goes as soon as it reaches its next wait.
        t->stopRequested = true;
        return;
    }
    Finish(handle._slot);
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (!owner)
        return;
    // Destroying a frame runs its destructors, which may start or stop routines of this owner,
    // so the list is walked afresh after every finish.
    for (;;) {
        auto it = _ownerHeads.find(owner);
        if (it == _ownerHeads.end())
            return;
        uint32_t victim = kNone;
        for (uint32_t s = it->second; s != kNone; s = _tasks[s].nextOfOwner) {
            Task& t = _tasks[s];
            if (t.running) {
                t.stopRequested = true;
            } else {
                victim = s;
                break;
            }
        }
        if (victim == kNone)
            return;
        Finish(victim);
    }
}

void RoutineScheduler::SetWait(uint32_t slot, WaitKind kind, std::coroutine_handle<> leaf) {
    Task& t = _tasks[slot];
    t.leaf = leaf;
    t.kind = kind;
    t.waitFrame = Time::frameCount();
}

void RoutineScheduler::SetWaitSeconds(uint32_t slot, float seconds, std::coroutine_handle<> leaf) {
    SetWait(slot, WaitKind::Seconds, leaf);
    Task& t = _tasks[slot];
    // NaN or a negative wait is no wait at all (it ends at the next check); infinity never ends.
    t.seconds = (std::isnan(seconds) || seconds < 0.0f) ? 0.0f : seconds;
    t.elapsed = 0.0;
}

void RoutineScheduler::SetWaitNextFrame(uint32_t slot, std::coroutine_handle<> leaf) {
    SetWait(slot, WaitKind::NextFrame, leaf);
}

void RoutineScheduler::SetWaitCondition(uint32_t slot, const std::function<bool()>* predicate,
                                        std::coroutine_handle<> leaf) {
    SetWait(slot, WaitKind::Condition, leaf);
    _tasks[slot].predicate = predicate;
}

void RoutineScheduler::MarkDone(uint32_t slot) {
    Task& t = _tasks[slot];
    t.done = true;
    t.kind = WaitKind::None;
}

void RoutineScheduler::Run(uint32_t slot) {
    std::coroutine_handle<> h = _tasks[slot].leaf;
    _tasks[slot].running = true;
    _tasks[slot].kind = WaitKind::None;
    h.resume();
    Task& t = _tasks[slot];  // the step may have started routines and grown the table
    t.running = false;
    if (t.done || t.stopRequested)
        Finish(slot);
}

void RoutineScheduler::Tick() {
    const int64_t frame = Time::frameCount();
    const double dt = Time::deltaTime();
    _inPass = true;
    // Routines started during this pass land past `n` and wait for the next one.
    const size_t n = _order.size();
    for (size_t i = 0; i < n; ++i) {
        const OrderEntry e = _order[i];
        Task* t = &_tasks[e.slot];
        if (!t->active || t->generation != e.generation || t->paused)
            continue;
        if (t->ownerLife && !t->ownerLife->alive) {
            Finish(e.slot);  // its component went without telling us
            continue;
        }
        bool ready = false;
        switch (t->kind) {
            case WaitKind::Seconds: {
                // The frame the wait began in gives it no time: that time had passed already.
                if (t->waitFrame < frame)
                    t->elapsed += dt;
                // Frame times are floats: a few ulps short of the goal still counts as there,
                // so ten steps of 0.1 s end a 1 s wait on the tenth frame, not the eleventh.
                const double goal = t->seconds;
                ready = t->elapsed >= goal - 1e-6 * std::max(1.0, goal);
                break;
            }
            case WaitKind::NextFrame:
                ready = t->waitFrame < frame;
                break;
            case WaitKind::Condition: {
                t->running = true;  // the predicate may stop this very routine
                ready = (*t->predicate)();
                t = &_tasks[e.slot];
                t->running = false;
                if (t->stopRequested) {
                    Finish(e.slot);
                    continue;
                }
                if (t->paused)
                    ready = false;
                break;
            }
            case WaitKind::None:
                break;
        }
        if (ready)
            Run(e.slot);
    }
    _inPass = false;
    if (_stale > 0)
        CompactOrder();
}

void RoutineScheduler::CompactOrder() {
    size_t w = 0;
    for (size_t r = 0; r < _order.size(); ++r) {
        const OrderEntry e = _order[r];
        const Task& t = _tasks[e.slot];
        if (t.active && t.generation == e.generation)
            _order[w++] = e;
    }
    _order.resize(w);
    _stale = 0;
}

void RoutineScheduler::LinkOwner(uint32_t slot) {
    Task& t = _tasks[slot];
    t.prevOfOwner = t.nextOfOwner = kNone;
    if (!t.owner)
        return;
    auto [it, inserted] = _ownerHeads.try_emplace(t.owner, slot);
    if (inserted)
        return;
    t.nextOfOwner = it->second;
    _tasks[it->second].prevOfOwner = slot;
    it->second = slot;
}

void RoutineScheduler::UnlinkOwner(uint32_t slot) {
    Task& t = _tasks[slot];
    if (!t.owner)
        return;
    if (t.nextOfOwner != kNone)
        _tasks[t.nextOfOwner].prevOfOwner = t.prevOfOwner;
    if (t.prevOfOwner != kNone) {
        _tasks[t.prevOfOwner].nextOfOwner = t.nextOfOwner;
    } else {
        auto it = _ownerHeads.find(t.owner);
        if (it != _ownerHeads.end()) {
            if (t.nextOfOwner == kNone)
                _ownerHeads.erase(it);
            else
                it->second = t.nextOfOwner;
        }
    }
    t.prevOfOwner = t.nextOfOwner = kNone;
}

void RoutineScheduler::Finish(uint32_t slot) {
    Task& t = _tasks[slot];
    if (!t.active)
        return;
    Routine::Handle root = t.root;
    std::string ownerName;
    if (t.owner && t.ownerLife && t.ownerLife->alive)
        ownerName = t.owner->gameObject() ? t.owner->gameObject()->name : t.owner->name;
    UnlinkOwner(slot);
    t.active = false;
    t.root = {};
    t.leaf = {};
    t.predicate = nullptr;
    t.owner = nullptr;
    t.ownerLife.reset();
    t.kind = WaitKind::None;
    t.paused = t.running = t.stopRequested = t.done = false;
    ++t.generation;
    _free.push_back(slot);
    --_live;
    ++_stale;

    std::exception_ptr error = root.promise().exception;
    // Last, because the frame's destructors may call back into the scheduler.
    root.destroy();
    if (error) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
        }
        Log::Error(ownerName.empty() ? "A routine stopped on an exception: " + what
                                     : "A routine of '" + ownerName + "' stopped on an exception: " + what);
    }
}

}  // namespace Engine
