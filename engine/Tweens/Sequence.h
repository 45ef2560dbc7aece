#pragma once

#include <functional>

#include "engine/Tweens/Tween.h"

namespace Engine {

// Tweens and callbacks on one timeline:
//
//     Sequence::Create()
//         .Append(Tween::To(getScale, setScale, 1.2f, 0.1f))   // then
//         .Append(Tween::To(getScale, setScale, 1.0f, 0.1f))   // then
//         .Join(Tween::To(getAlpha, setAlpha, 0.0f, 0.1f))     // alongside the previous one
//         .AppendCallback([this] { Done(); })
//         .SetLink(gameObject());
//
// Fill it in the frame it is made: it starts playing in the next frame, and from then on it (and
// every tween in it) can no longer be changed. A tween added to a sequence plays only there.
class Sequence : public Tween {
  public:
    Sequence() = default;
    static Sequence Create();

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the last item added (alongside it).
    Sequence& Join(const Tween& tween);
    // At the start, pushing everything else later by its length.
    Sequence& Prepend(const Tween& tween);
    // At `position` seconds from the start; nothing moves.
    Sequence& Insert(float position, const Tween& tween);
    Sequence& AppendCallback(std::function<void()> callback);
    // Runs first when the sequence starts; nothing moves.
    Sequence& PrependCallback(std::function<void()> callback);
    Sequence& InsertCallback(float position, std::function<void()> callback);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);

    Sequence& OnComplete(std::function<void()> callback);
    Sequence& SetLink(Object* target);
    Sequence& SetDelay(float seconds);
    Sequence& SetUpdate(bool unscaledTime);
    // A timeline plays at an even pace; ease the tweens in it instead.
    Tween& SetEase(Ease) = delete;

  private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
    bool CanAdd(const Tween* tween, const char* what) const;
};

}  // namespace Engine
