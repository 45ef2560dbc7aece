#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/Core/Object.h"
#include "engine/Tweens/Easing.h"

namespace Engine::detail {

// Content and game arithmetic can hand us NaN or a negative length: both mean "at once".
inline double SafeSeconds(float seconds) {
    return (std::isnan(seconds) || seconds < 0.0f) ? 0.0 : seconds;
}

// The state behind a Tween handle. Handles share it, so a handle kept after the tween has
// ended still points at something real; `alive` tells it the tween is over.
class TweenCore {
  public:
    virtual ~TweenCore() = default;

    Ease ease = Ease::OutQuad;
    double duration = 0.0;
    double delay = 0.0;
    bool unscaled = false;
    bool hasLink = false;
    std::shared_ptr<Liveness> link;
    std::function<void()> onComplete;

    bool alive = true;     // false once completed or killed
    bool nested = false;   // played by a sequence, not on its own
    bool begun = false;    // has been advanced at least once
    bool started = false;  // past its delay
    bool inGoTo = false;
    double elapsed = 0.0;  // since the tween began, delay included
    int64_t createdFrame = 0;

    double TotalDuration() const { return delay + duration; }
    bool LinkDead() const { return hasLink && !(link && link->alive); }

    // Frame times are floats summed in doubles: a hair short of the goal counts as there, so
    // three steps of 0.1 s finish a 0.3 s tween on the third frame.
    static bool Reached(double time, double goal) { return time >= goal - 1e-6 * std::max(1.0, goal); }

    // Shows the tween at `time` since it began (delay included).
    virtual void GoTo(double time) = 0;

    // Shows the tween at `time`; a no-op when asked again from inside its own setter or callback.
    void Show(double time) {
        if (inGoTo)
            return;
        inGoTo = true;
        GoTo(time);
        inGoTo = false;
    }

    // Plays one step of `dt` seconds; completes it (OnComplete) when it reaches its end.
    void Advance(double dt) {
        begun = true;
        elapsed += dt;
        const double total = TotalDuration();
        const bool done = Reached(elapsed, total);
        Show(done ? std::max(elapsed, total) : elapsed);
        if (!alive)
            return;
        if (LinkDead()) {
            Kill(false);  // its object went during this very step
            return;
        }
        if (done)
            Complete();
    }

    // Over, with the callback, which runs last so it may start a new tween on the same value.
    void Complete() {
        if (!alive)
            return;
        alive = false;
        if (onComplete) {
            auto callback = std::move(onComplete);
            onComplete = nullptr;
            callback();
        }
    }

    // Without `complete` the tween just stops where it is and its callback never runs; with it
    // the tween jumps to its end first.
    void Kill(bool complete) {
        if (!alive)
            return;
        if (!complete) {
            alive = false;
            onComplete = nullptr;
            return;
        }
        begun = true;
        Show(std::max(elapsed, TotalDuration()));
        Complete();
    }
};

// A tween between two values of T through a getter and a setter. The start value is read when
// the tween starts (after its delay), so a tween queued behind another starts where that one ended.
template <class T, class Lerp>
class ValueTweenCore final : public TweenCore {
  public:
    ValueTweenCore(std::function<T()> get, std::function<void(T)> set, T target)
        : _get(std::move(get)), _set(std::move(set)), _to(target) {}

    void GoTo(double time) override {
        if (time < delay && !Reached(time, delay))
            return;
        if (!started) {
            started = true;
            _from = _get();
            if (!alive)
                return;
        }
        float p = duration > 0.0 ? static_cast<float>(std::clamp((time - delay) / duration, 0.0, 1.0)) : 1.0f;
        _set(Lerp{}(_from, _to, Easing::Evaluate(ease, p)));
    }

  private:
    std::function<T()> _get;
    std::function<void(T)> _set;
    T _from{};
    T _to;
};

}  // namespace Engine::detail
