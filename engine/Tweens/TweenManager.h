#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Runtime.h"

namespace Engine {

namespace detail {
class TweenCore;
}

// Plays the runtime's tweens in the frame's tweens phase: `runtime.Get<TweenManager>()`. A tween
// made during a frame first moves in the next frame. The pass allocates nothing.
class TweenManager final : public RuntimeSystem {
  public:
    explicit TweenManager(Runtime& runtime);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Add(std::shared_ptr<detail::TweenCore> core);
    // Kills every tween without completing it (a scene being torn down).
    void KillAll();
    // Tweens playing on their own (sequences count once).
    size_t activeCount() const;

    void Tick();

  private:
    Runtime& _runtime;
    int _hook = 0;
    std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
    bool _ticking = false;
};

}  // namespace Engine
