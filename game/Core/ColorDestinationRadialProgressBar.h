#pragma once

#include "engine/Tweens/Tween.h"
#include "engine/UI/Signal.h"
#include "game/Core/RadialProgressBar.h"

namespace Olvan::Core {

// A radial bar that can fill up completely while turning to a success colour.
class ColorDestinationRadialProgressBar : public RadialProgressBar {
  public:
    using OnTweenEnd = Engine::Signal<>;

    void SetSuccessDestinationColor(Engine::Color color) { _successDestinationColor = color; }
    void SetTweenDuration(float seconds) { _tweenDuration = seconds; }

    // Fills to 1 and turns to the success colour over the duration; onTweenEnd runs when the
    // colour has arrived.
    void PlayFillAnimation();

    OnTweenEnd onTweenEnd;

  private:
    Engine::Color _successDestinationColor = Engine::Color::FromHex("#27AE60");
    float _tweenDuration = 1.0f;
};

}  // namespace Olvan::Core
