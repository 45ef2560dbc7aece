#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Object.h"
#include "engine/Core/Runtime.h"

namespace Engine {

class Animator;

// Advances every enabled animator in the frame's animators phase: `runtime.Get<AnimatorSystem>()`.
// Animators join when enabled and leave when disabled; the pass allocates nothing.
class AnimatorSystem final : public RuntimeSystem {
  public:
    explicit AnimatorSystem(Runtime& runtime);
    ~AnimatorSystem() override;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    void Add(Animator* animator);
    void Remove(Animator* animator);
    size_t count() const { return _count; }

    void Tick();

    const std::shared_ptr<detail::Liveness>& liveness() const { return _life; }

  private:
    Runtime& _runtime;
    int _hook = 0;
    std::vector<Animator*> _animators;  // null where one left during a pass
    size_t _count = 0;
    bool _holes = false;
    bool _ticking = false;
    std::shared_ptr<detail::Liveness> _life;
};

}  // namespace Engine
