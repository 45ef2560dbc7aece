#include "engine/Animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/Animation/Animator.h"
#include "engine/Core/Prefetch.h"
#include "engine/Core/Time.h"

namespace Engine {

AnimatorSystem::AnimatorSystem(Runtime& runtime)
    : _runtime(runtime), _life(std::make_shared<detail::Liveness>()) {
    _animators.reserve(128);
    _hook = _runtime.loop().AddHook(FramePhase::Animators, [this] { Tick(); });
}

AnimatorSystem::~AnimatorSystem() {
    _life->alive = false;
    _runtime.loop().RemoveHook(_hook);
}

// By the slot, not by a search, for joining and leaving too: a city of thousands of objects
// whose animators come and go (order markers, coin bursts) would otherwise search the whole
// pass for each of them.
bool AnimatorSystem::Holds(const Animator* animator) const {
    const size_t slot = animator->_systemSlot;
    return slot < _animators.size() && _animators[slot].animator == animator;
}

void AnimatorSystem::Add(Animator* animator) {
    if (Holds(animator))
        return;
    animator->_systemSlot = _animators.size();
    _animators.push_back({animator, false});
    ++_count;
}

void AnimatorSystem::Compact() {
    std::erase_if(_animators, [](const Entry& e) { return !e.animator; });
    for (size_t i = 0; i < _animators.size(); ++i)
        _animators[i].animator->_systemSlot = i;
    _holes = false;
}

void AnimatorSystem::Remove(Animator* animator) {
    if (!Holds(animator))
        return;
    Entry& e = _animators[animator->_systemSlot];
    if (e.asleep)
        --_sleeping;
    e = {nullptr, false};
    --_count;
    // The hole is closed after the next pass, which steps over it: many leaving between two
    // passes cost one compaction, not one each.
    _holes = true;
}

void AnimatorSystem::SetAsleep(Animator* animator, bool asleep) {
    // By its slot: objects moved every frame by their own code wake and fall asleep again in
    // every frame, and a search of thousands of entries each time would cost more than the
    // sleep saves.
    if (!Holds(animator))
        return;
    Entry& e = _animators[animator->_systemSlot];
    if (e.asleep != asleep)
        asleep ? ++_sleeping : --_sleeping;
    e.asleep = asleep;
}

void AnimatorSystem::Tick() {
    const float dt = Time::deltaTime();
    _elapsed += static_cast<double>(dt);
    // Animators enabled during the pass (by an event handler) join from the next frame.
    const size_t n = _animators.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = _animators[i].animator;
        if (!a || _animators[i].asleep)
            continue;
        // Asked for from a playing one only, so a stretch of settled animators costs a step
        // over each entry and nothing more.
        if (i + kPrefetchAhead < n)
            if (const Animator* next = _animators[i + kPrefetchAhead].animator)
                PrefetchLines(next, 4);
        a->Advance(dt);
    }
    if (_holes)
        Compact();
}

}  // namespace Engine
