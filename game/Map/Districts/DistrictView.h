#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Tweens/Tween.h"
#include "engine/UI/Image.h"

namespace Olvan::Map::Districts {

// The cloud cover over a district: opaque while closed, faded away when it opens.
class DistrictView : public Engine::Component {
  public:
    static constexpr float TWEEN_DURATION = 1.0f;

    void SetBackground(Engine::Image* background) { _background = background; }
    Engine::Image* background() const { return _background.Get(); }

    float AlphaColor() const;
    // Replaces the alpha and keeps the colour.
    void SetAlphaColor(float alpha);

    // Open shows the map (alpha 0), closed hides it (alpha 1). Animated, the cover fades over
    // TWEEN_DURATION and its object is switched off at the end, so it stops drawing and taking
    // taps.
    void UpdateView(bool isActive, bool animated);

  private:
    Engine::Ref<Engine::Image> _background;
    Engine::Tween _tween;
};

}  // namespace Olvan::Map::Districts
