/*
 * Runs two tweens side by side over the same duration, one on the progress and one on the colour,
 * both linked to this bar.
 */
#include "game/Core/ColorDestinationRadialProgressBar.h"

namespace Olvan::Core {

void ColorDestinationRadialProgressBar::PlayFillAnimation() {
    Engine::Tween::To([this] { return Progress(); }, [this](float v) { SetProgress(v); }, 1.0f,
                      _tweenDuration)
        .SetLink(this);
    // Only this tween carries the completion callback, so onTweenEnd is not raised twice.
    Engine::Tween::To([this] { return Color(); }, [this](Engine::Color c) { SetColor(c); },
                      _successDestinationColor, _tweenDuration)
        .SetLink(this)
        .OnComplete([this] { onTweenEnd.Invoke(); });
}

}  // namespace Olvan::Core
