/*
 * Implements the Tween handle as a thin layer over a shared core. Each To overload pairs a value
 * type with its interpolation and goes through Make, which builds the core, and Register, which
 * stamps it with the current frame and hands it to the TweenManager, whose tick then plays it. The
 * setters write to that shared core, so copies of a handle see each other's changes; on a null or
 * finished core they do nothing.
 */
#include "engine/Tweens/Tween.h"

#include <cmath>

#include "engine/Core/Object.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "engine/Log/Log.h"
#include "engine/Tweens/TweenCore.h"
#include "engine/Tweens/TweenManager.h"

namespace Engine {

namespace {

struct FloatLerp {
    float operator()(float a, float b, float t) const { return a + (b - a) * t; }
};
struct ColorLerp {
    Color operator()(const Color& a, const Color& b, float t) const { return Color::LerpUnclamped(a, b, t); }
};
struct Vector2Lerp {
    Vector2 operator()(Vector2 a, Vector2 b, float t) const { return a + (b - a) * t; }
};
struct Vector3Lerp {
    Vector3 operator()(const Vector3& a, const Vector3& b, float t) const {
        return Vector3::LerpUnclamped(a, b, t);
    }
};

// `reg` is passed in because Register is protected and this free function cannot name it.
template <class T, class Lerp>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T target, float duration,
           Tween (*reg)(std::shared_ptr<detail::TweenCore>, bool)) {
    // Tested before the moves below, which leave both functions in an unspecified state.
    const bool valid = getter && setter;
    auto core =
        std::make_shared<detail::ValueTweenCore<T, Lerp>>(std::move(getter), std::move(setter), target);
    core->duration = detail::SafeSeconds(duration);
    return reg(std::move(core), valid);
}

}  // namespace

// Hands back a handle even on failure, with a dead core behind it, so a chain of setters needs no
// checks.
Tween Tween::Register(std::shared_ptr<detail::TweenCore> core, bool valid) {
    Runtime* runtime = Runtime::Current();
    if (!valid || !runtime) {
        Log::Error(valid ? "Tween made without a running engine; it will not play"
                         : "Tween made without a getter or a setter; it will not play");
        core->alive = false;
        return Tween(std::move(core));
    }
    // The manager skips a core stamped with the current frame, which leaves the caller time to
    // finish the chain.
    core->createdFrame = Time::frameCount();
    runtime->Get<TweenManager>().Add(core);
    return Tween(std::move(core));
}

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float target,
                float duration) {
    return Make<float, FloatLerp>(std::move(getter), std::move(setter), target, duration, &Tween::Register);
}
Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color target,
                float duration) {
    return Make<Color, ColorLerp>(std::move(getter), std::move(setter), target, duration, &Tween::Register);
}
Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 target,
                float duration) {
    return Make<Vector2, Vector2Lerp>(std::move(getter), std::move(setter), target, duration,
                                      &Tween::Register);
}
Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 target,
                float duration) {
    return Make<Vector3, Vector3Lerp>(std::move(getter), std::move(setter), target, duration,
                                      &Tween::Register);
}

Tween& Tween::SetEase(Ease ease) {
    // Read at every step, so a change during play takes effect at once and the value may jump.
    if (_core && _core->alive)
        _core->ease = ease;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // There is one slot: a second call replaces the first callback.
    if (_core && _core->alive)
        _core->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetLink(Object* target) {
    if (!_core || !_core->alive)
        return *this;
    // A destroyed target leaves `hasLink` true with a null `link`, which LinkDead reads as dead; a
    // null target removes the link.
    _core->hasLink = target != nullptr;
    // Already on its way out: the tween goes with it at its next step.
    _core->link = (target && !target->IsDestroyed()) ? target->liveness() : nullptr;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // A sequence has placed it already; moving it now would break the timeline.
    if (_core && _core->alive && !_core->begun && !_core->nested)
        _core->delay = detail::SafeSeconds(seconds);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    // The manager's tick reads this flag, so for a tween inside a sequence the sequence's own
    // setting counts.
    if (_core && _core->alive)
        _core->unscaled = unscaledTime;
    return *this;
}

void Tween::Kill(bool complete) {
    // The core is only marked dead here; the manager erases it at the end of a tick, so a callback
    // can kill tweens while the list is being walked.
    if (_core)
        _core->Kill(complete);
}

bool Tween::IsActive() const {
    return _core && _core->alive;
}

float Tween::Duration() const {
    return _core ? static_cast<float>(_core->TotalDuration()) : 0.0f;
}

}  // namespace Engine
