#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Object.h"
#include "engine/Core/Runtime.h"

namespace Engine {

class Animator;

// Advances every enabled animator in the frame's animators phase: `runtime.Get<AnimatorSystem>()`.
// Animators join when enabled and leave when disabled; the pass allocates nothing. An animator
// with nothing left to do (its pose settled, no transition able to fire) sleeps: it keeps its
// place in the order and the pass steps over it without touching it, until it wakes.
class AnimatorSystem final : public RuntimeSystem {
  public:
    explicit AnimatorSystem(Runtime& runtime);
    ~AnimatorSystem() override;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Sleep(Animator* animator) { SetAsleep(animator, true); }
    void Wake(Animator* animator) { SetAsleep(animator, false); }
    // Enabled animators, sleeping ones included, and those of them asleep.
    size_t count() const { return _count; }
    size_t sleeping() const { return _sleeping; }
    // Scaled seconds over every pass so far: what a sleeping animator missed.
    double elapsed() const { return _elapsed; }

    void Tick();

    const std::shared_ptr<detail::Liveness>& liveness() const { return _life; }

  private:
    Runtime& _runtime;
    int _hook = 0;
    struct Entry {
        Animator* animator;  // null where one left during a pass
        bool asleep;
    };
    void SetAsleep(Animator* animator, bool asleep);
    bool Holds(const Animator* animator) const;
    // Drops the entries of animators that left, and tells the others their new slots.
    void Compact();

    std::vector<Entry> _animators;
    size_t _count = 0;
    size_t _sleeping = 0;
    double _elapsed = 0.0;
    bool _holes = false;
    std::shared_ptr<detail::Liveness> _life;
};

}  // namespace Engine
