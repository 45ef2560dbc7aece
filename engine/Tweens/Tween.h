#pragma once

#include <functional>
#include <memory>

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/Color.h"
#include "engine/Tweens/Easing.h"

namespace Engine {

class Object;
namespace detail {
class TweenCore;
}

// A handle to a tween: animates a value from what its getter reads when it starts to `target`
// over `duration` seconds of scaled game time, eased out (quadratic) unless told otherwise.
//
//     Tween::To([this] { return group->alpha; }, [this](float a) { group->alpha = a; }, 0.0f, 0.3f)
//         .SetLink(gameObject())
//         .OnComplete([this] { gameObject()->SetActive(false); });
//
// Tweens advance in the frame's tweens phase, from the frame after they were made. Handles are
// cheap to copy and safe to keep: once the tween has finished or been killed, every call on it
// does nothing.
class Tween {
  public:
    Tween() = default;

    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float target,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color target,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 target,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 target,
                    float duration);

    Tween& SetEase(Ease ease);
    Tween& OnComplete(std::function<void()> callback);
    // The tween dies silently (no callback) as soon as `target` is destroyed, so its setter never
    // touches a dead object. Link every tween whose setter reaches into a scene object.
    Tween& SetLink(Object* target);
    // Seconds before it starts; counted before its start value is read. Ignored once playing.
    Tween& SetDelay(float seconds);
    // On unscaled time: keeps moving while the game's time scale is 0 (pause menus).
    Tween& SetUpdate(bool unscaledTime);

    // Stops it where it is; OnComplete does not run. With `complete`, it jumps to its end and
    // OnComplete runs.
    void Kill(bool complete = false);

    // True until it finishes or is killed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Delay plus duration.
    float Duration() const;

  protected:
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}
    static Tween Register(std::shared_ptr<detail::TweenCore> core, bool valid);
    friend class Sequence;
    std::shared_ptr<detail::TweenCore> _core;
};

}  // namespace Engine
