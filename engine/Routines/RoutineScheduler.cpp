#include "engine/Routines/RoutineScheduler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Time.h"
#include "engine/Log/Log.h"

namespace Engine {

namespace {
// The owner of routines that have none: always alive, so the pass asks every routine the same
// question without a null check.
const detail::Liveness kNoOwner{};
}  // namespace

RoutineScheduler::RoutineScheduler(Runtime& runtime)
    : _runtime(runtime), _life(std::make_shared<detail::Liveness>()) {
    _cold.reserve(kBlockSize);
    _free.reserve(kBlockSize);
    _order.reserve(kBlockSize);
    _hook = _runtime.loop().AddHook(FramePhase::Routines, [this] { Tick(); });
}

RoutineScheduler::~RoutineScheduler() {
    _life->alive = false;
    _runtime.loop().RemoveHook(_hook);
    // Frames left now belong to routines without an owner (scenes went first); a destructor
    // run by one of them may still start or stop others, so go until none is left.
    for (bool any = true; any;) {
        any = false;
        for (uint32_t s = 0; s < _cold.size(); ++s)
            if (_cold[s].active && !HotOf(s).running) {
                Finish(s);
                any = true;
            }
    }
}

uint32_t RoutineScheduler::NewSlot() {
    if (!_free.empty()) {
        const uint32_t s = _free.back();
        _free.pop_back();
        return s;
    }
    const auto s = static_cast<uint32_t>(_cold.size());
    if ((s & (kBlockSize - 1)) == 0)
        _blocks.push_back(std::make_unique<Task[]>(kBlockSize));
    _cold.emplace_back();
    // Every slot comes back here one day; keeping room means giving it back never allocates.
    if (_free.capacity() < _cold.size())
        _free.reserve(_cold.size() * 2);
    return s;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    // Outside the pass, a sweep hands back the slots of routines that ended since, once they
    // are a fair share; until then a new routine takes a new slot.
    if (!_inPass && _free.empty() && StaleAreAFairShare())
        CompactOrder();
    const uint32_t slot = NewSlot();
    Cold& c = _cold[slot];
    Task& t = HotOf(slot);
    c.root = h;
    c.rootError = &h.promise().exception;
    c.active = true;
    c.owner = owner;
    if (owner) {
        c.ownerLife = owner->liveness();
        t.ownerAlive = c.ownerLife.get();
    } else {
        t.ownerAlive = &kNoOwner;
    }
    t.leaf = h;
    t.kind = detail::RoutineWait::None;
    h.promise().task = &t;
    LinkOwner(slot);
    _order.push_back({&t, slot});
    ++_live;

    RoutineHandle handle;
    handle._scheduler = this;
    handle._schedulerLife = _life;
    handle._slot = slot;
    handle._generation = c.generation;
    Run(slot, t, static_cast<uint32_t>(Time::frameCount()));
    return handle;
}

uint32_t RoutineScheduler::Find(const RoutineHandle& handle) const {
    if (handle._scheduler != this || handle._slot >= _cold.size())
        return kNone;
    const Cold& c = _cold[handle._slot];
    return (c.active && c.generation == handle._generation) ? handle._slot : kNone;
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    const uint32_t s = Find(handle);
    return s != kNone && !HotOf(s).ending;
}

bool RoutineScheduler::IsPaused(const RoutineHandle& handle) const {
    const uint32_t s = Find(handle);
    return s != kNone && HotOf(s).paused && !HotOf(s).ending;
}

Component* RoutineScheduler::OwnerOf(const RoutineHandle& handle) const {
    const uint32_t s = Find(handle);
    if (s == kNone)
        return nullptr;
    const Cold& c = _cold[s];
    return (c.ownerLife && c.ownerLife->alive) ? c.owner : nullptr;
}

void RoutineScheduler::Pause(const RoutineHandle& handle, bool paused) {
    const uint32_t s = Find(handle);
    if (s != kNone)
        HotOf(s).paused = paused;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    const uint32_t s = Find(handle);
    if (s == kNone)
        return;
    Task& t = HotOf(s);
    if (t.running) {
        // Its code is on the stack: it goes as soon as it reaches its next wait.
        t.ending |= Task::kStopRequested;
        return;
    }
    Finish(s);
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
        for (uint32_t s = it->second; s != kNone; s = _cold[s].nextOfOwner) {
            Task& t = HotOf(s);
            if (t.running) {
                t.ending |= Task::kStopRequested;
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

void RoutineScheduler::Run(uint32_t slot, Task& t, uint32_t frame) {
    t.running = true;
    t.kind = detail::RoutineWait::NextFrame;  // unless the step says otherwise
    t.waitFrame = frame;
    t.leaf.resume();
    t.running = false;
    if (t.ending)
        Finish(slot);
}

void RoutineScheduler::Tick() {
    // Only "same frame or not" is asked of a wait's frame, so its low bits are enough.
    const auto frame = static_cast<uint32_t>(Time::frameCount());
    const double dt = Time::deltaTime();
    _inPass = true;
    // Routines started during this pass land past `n` and wait for the next one.
    const size_t n = _order.size();
    for (size_t i = 0; i < n; ++i) {
        const OrderEntry e = _order[i];
        Task& t = *e.task;
        if (t.paused)
            continue;
        bool ready;
        switch (t.kind) {
            case detail::RoutineWait::NextFrame:
                ready = t.waitFrame != frame;
                break;
            case detail::RoutineWait::Seconds:
                // The frame the wait began in gives it no time: that time had passed already.
                if (t.waitFrame != frame)
                    t.remaining -= dt;
                ready = t.remaining <= 0.0;
                break;
            case detail::RoutineWait::Condition:
                t.running = true;  // the predicate may stop this very routine
                try {
                    ready = (*t.predicate)();
                } catch (const std::exception& ex) {
                    // A broken condition ends its own routine, not the whole frame.
                    Log::Error(std::string("A routine's wait condition threw: ") + ex.what());
                    t.ending |= Task::kStopRequested;
                    ready = false;
                }
                t.running = false;
                if (t.ending) {
                    Finish(e.slot);
                    continue;
                }
                if (t.paused)
                    ready = false;
                break;
            default:
                continue;  // ended: the entry waits for compaction
        }
        if (!ready)
            continue;
        if (!t.ownerAlive->alive) {
            Finish(e.slot);  // its component went without telling us: never resume into it
            continue;
        }
        Run(e.slot, t, frame);
    }
    _inPass = false;
    // Ended entries cost the pass a look each; sweep them once they are a fair share.
    if (StaleAreAFairShare())
        CompactOrder();
}

void RoutineScheduler::CompactOrder() {
    if (_stale == 0)
        return;
    size_t w = 0;
    for (size_t r = 0; r < _order.size(); ++r) {
        const OrderEntry e = _order[r];
        if (_cold[e.slot].active)
            _order[w++] = e;
        else
            _free.push_back(e.slot);
    }
    _order.resize(w);
    _stale = 0;
}

void RoutineScheduler::LinkOwner(uint32_t slot) {
    Cold& c = _cold[slot];
    c.prevOfOwner = c.nextOfOwner = kNone;
    if (!c.owner)
        return;
    auto [it, inserted] = _ownerHeads.try_emplace(c.owner, slot);
    if (inserted)
        return;
    c.nextOfOwner = it->second;
    _cold[it->second].prevOfOwner = slot;
    it->second = slot;
}

void RoutineScheduler::UnlinkOwner(uint32_t slot) {
    Cold& c = _cold[slot];
    if (!c.owner)
        return;
    if (c.nextOfOwner != kNone)
        _cold[c.nextOfOwner].prevOfOwner = c.prevOfOwner;
    if (c.prevOfOwner != kNone) {
        _cold[c.prevOfOwner].nextOfOwner = c.nextOfOwner;
    } else {
        auto it = _ownerHeads.find(c.owner);
        if (it != _ownerHeads.end()) {
            if (c.nextOfOwner == kNone)
                _ownerHeads.erase(it);
            else
                it->second = c.nextOfOwner;
        }
    }
    c.prevOfOwner = c.nextOfOwner = kNone;
}

void RoutineScheduler::Finish(uint32_t slot) {
    Cold& c = _cold[slot];
    if (!c.active)
        return;
    Task& t = HotOf(slot);
    std::coroutine_handle<> root = c.root;
    std::exception_ptr error = c.rootError ? *c.rootError : nullptr;
    std::string ownerName;
    if (error && c.owner && t.ownerAlive->alive)
        ownerName = c.owner->gameObject() ? c.owner->gameObject()->name : c.owner->name;
    UnlinkOwner(slot);
    c.active = false;
    c.root = {};
    c.rootError = nullptr;
    c.owner = nullptr;
    c.ownerLife.reset();
    ++c.generation;
    t.leaf = {};
    t.ownerAlive = &kNoOwner;
    t.remaining = 0.0;
    t.kind = detail::RoutineWait::None;
    t.paused = t.running = false;
    t.ending = 0;
    --_live;
    ++_stale;  // its slot comes back when the order is next compacted

    // Last, because the frame's destructors may call back into the scheduler (and so grow
    // `_cold`: `c` is not touched again).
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
