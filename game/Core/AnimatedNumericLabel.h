#pragma once

#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Tweens/Tween.h"
#include "engine/UI/Text.h"

namespace Olvan::Core {

// A number label that counts towards a new value: prefix, the value rounded to a whole
// number (halves away from zero), postfix.
class AnimatedNumericLabel : public Engine::Component {
  public:
    // Designer values.
    void SetPrefix(std::string prefix) { _prefix = std::move(prefix); }
    void SetPostfix(std::string postfix) { _postfix = std::move(postfix); }
    void SetDuration(float seconds) { _duration = seconds; }
    const std::string& prefix() const { return _prefix; }
    const std::string& postfix() const { return _postfix; }
    float duration() const { return _duration; }

    float Data() const { return _data; }

    // Shows the value at once, stopping any count in progress.
    void SetData(float data);
    // Counts from the value shown now to `data` over the full duration, stopping any count in
    // progress where it stands.
    void SetDataAnimated(float data);
    bool IsCounting() const { return _tween.IsActive(); }

    // The text for a value, as the label shows it.
    std::string Format(float value) const;

    void Awake() override;
    void OnDestroy() override;

  private:
    void SetShown(float value);
    void Stop();
    Engine::Text* TextLabel();

    std::string _prefix;
    std::string _postfix;
    float _duration = 1.0f;
    Engine::Ref<Engine::Text> _text;
    Engine::Tween _tween;
    float _data = 0.0f;
};

}  // namespace Olvan::Core
