#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Tweens/Tween.h"

namespace Engine {
class CanvasGroup;
}

namespace Olvan::Loading {

// Shows or hides a part of the loading screen by fading its canvas group. While hidden it lets
// taps through, so nobody presses a button they cannot see.
class OpacityController : public Engine::Component {
  public:
    static constexpr float kDefaultOpacityDuration = 0.2f;

    void Awake() override;

    void SetOpacity(bool visible, bool animated);
    void AnimateOpacity(float target);

    float visible() const { return _visible; }
    float invisible() const { return _invisible; }
    float opacityDuration() const { return _opacityDuration; }
    // Designer values, each brought into 0..1.
    void SetValues(float opacityDuration, float visibleAlpha, float invisibleAlpha);

  private:
    void BlockTaps(float target);

    float _opacityDuration = kDefaultOpacityDuration;
    float _visible = 1.0f;
    float _invisible = 0.0f;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Tween _fade;
};

}  // namespace Olvan::Loading
