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
        for (size_t i = 0; i < _tasks.size(); ++i)
            if (_tasks[i].active && !_tasks[i].running) {
                Finish(_tasks[i]);
                any = true;
            }
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    Task* task;
    if (!_free.empty()) {
        task = &_tasks[_free.back()];
        _free.pop_back();
    } else {
        task = &_tasks.emplace_back();
        task->slot = static_cast<uint32_t>(_tasks.size() - 1);
        // Finishing a routine pushes its slot here; keeping room means that never allocates.
        if (_free.capacity() < _tasks.size())
            _free.reserve(_tasks.size() * 2);
    }
    Task& t = *task;
    t.root = h;
    t.leaf = h;
    t.rootError = &h.promise().exception;
    t.active = true;
    t.kind = detail::RoutineWait::None;
    t.owner = owner;
    if (owner) {
        t.ownerLife = owner->liveness();
        t.ownerAlive = t.ownerLife.get();
    }
    h.promise().task = &t;
    LinkOwner(t);
    if (!_inPass && _stale > 64 && _stale * 2 > _order.size())
        CompactOrder();
    t.orderIndex = static_cast<uint32_t>(_order.size());
    _order.push_back(&t);
    ++_live;

    RoutineHandle handle;
    handle._scheduler = this;
    handle._schedulerLife = _life;
    handle._slot = t.slot;
    handle._generation = t.generation;
    Run(t);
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
    return (t && t->ownerAlive && t->ownerAlive->alive) ? t->owner : nullptr;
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
    Finish(*t);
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
        Task* victim = nullptr;
        for (uint32_t s = it->second; s != kNone; s = _tasks[s].nextOfOwner) {
            Task& t = _tasks[s];
            if (t.running) {
                t.stopRequested = true;
            } else {
                victim = &t;
                break;
            }
        }
        if (!victim)
            return;
        Finish(*victim);
    }
}

void RoutineScheduler::Run(Task& t) {
    t.running = true;
    t.kind = detail::RoutineWait::None;
    t.leaf.resume();
    t.running = false;
    if (t.done || t.stopRequested)
        Finish(t);
}

void RoutineScheduler::Tick() {
    const int64_t frame = Time::frameCount();
    const double dt = Time::deltaTime();
    _inPass = true;
    // Routines started during this pass land past `n` and wait for the next one.
    const size_t n = _order.size();
    for (size_t i = 0; i < n; ++i) {
        Task* task = _order[i];
        if (!task || task->paused)
            continue;
        Task& t = *task;
        bool ready = false;
        switch (t.kind) {
            case detail::RoutineWait::NextFrame:
                ready = t.waitFrame < frame;
                break;
            case detail::RoutineWait::Seconds: {
                // The frame the wait began in gives it no time: that time had passed already.
                if (t.waitFrame < frame)
                    t.elapsed += dt;
                // Frame times are floats: a few ulps short of the goal still counts as there,
                // so ten steps of 0.1 s end a 1 s wait on the tenth frame, not the eleventh.
                const double goal = t.seconds;
                ready = t.elapsed >= goal - 1e-6 * std::max(1.0, goal);
                break;
            }
            case detail::RoutineWait::Condition: {
                t.running = true;  // the predicate may stop this very routine
                try {
                    ready = (*t.predicate)();
                } catch (const std::exception& ex) {
                    // A broken condition ends its own routine, not the whole frame.
                    Log::Error(std::string("A routine's wait condition threw: ") + ex.what());
                    t.stopRequested = true;
                }
                t.running = false;
                if (t.stopRequested) {
                    Finish(t);
                    continue;
                }
                if (t.paused)
                    ready = false;
                break;
            }
            case detail::RoutineWait::None:
                break;
        }
        if (!ready)
            continue;
        if (t.ownerAlive && !t.ownerAlive->alive) {
            Finish(t);  // its component went without telling us: never resume into it
            continue;
        }
        Run(t);
    }
    _inPass = false;
    if (_stale > 0)
        CompactOrder();
}

void RoutineScheduler::CompactOrder() {
    size_t w = 0;
    for (size_t r = 0; r < _order.size(); ++r)
        if (Task* t = _order[r]) {
            t->orderIndex = static_cast<uint32_t>(w);
            _order[w++] = t;
        }
    _order.resize(w);
    _stale = 0;
}

void RoutineScheduler::LinkOwner(Task& t) {
    t.prevOfOwner = t.nextOfOwner = kNone;
    if (!t.owner)
        return;
    auto [it, inserted] = _ownerHeads.try_emplace(t.owner, t.slot);
    if (inserted)
        return;
    t.nextOfOwner = it->second;
    _tasks[it->second].prevOfOwner = t.slot;
    it->second = t.slot;
}

void RoutineScheduler::UnlinkOwner(Task& t) {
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

void RoutineScheduler::Finish(Task& t) {
    if (!t.active)
        return;
    std::coroutine_handle<> root = t.root;
    std::exception_ptr error = t.rootError ? *t.rootError : nullptr;
    std::string ownerName;
    if (error && t.owner && t.ownerAlive && t.ownerAlive->alive)
        ownerName = t.owner->gameObject() ? t.owner->gameObject()->name : t.owner->name;
    UnlinkOwner(t);
    _order[t.orderIndex] = nullptr;
    t.active = false;
    t.root = {};
    t.leaf = {};
    t.rootError = nullptr;
    t.predicate = nullptr;
    t.owner = nullptr;
    t.ownerAlive = nullptr;
    t.ownerLife.reset();
    t.kind = detail::RoutineWait::None;
    t.paused = t.running = t.stopRequested = t.done = false;
    ++t.generation;
    _free.push_back(t.slot);
    --_live;
    ++_stale;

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
