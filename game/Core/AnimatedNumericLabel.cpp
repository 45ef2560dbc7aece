#include "game/Core/AnimatedNumericLabel.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace Olvan::Core {

void AnimatedNumericLabel::Awake() {
    _text = GetComponent<Engine::Text>();
}

void AnimatedNumericLabel::OnDestroy() {
    Stop();
}

Engine::Text* AnimatedNumericLabel::TextLabel() {
    if (!_text)
        _text = GetComponent<Engine::Text>();
    return _text.Get();
}

std::string AnimatedNumericLabel::Format(float value) const {
    // Printed from a double so values far beyond the int range still show their digits; adding
    // 0 turns a rounded -0 into 0.
    const double rounded = std::round(static_cast<double>(value)) + 0.0;
    char digits[64];
    // A tween rewrites the label every frame: whole numbers in the 64-bit range are written as
    // integers (the same digits, at a fraction of the cost), the rest through printf.
    if (std::fabs(rounded) < 9.2e18) {
        const auto end = std::to_chars(digits, digits + sizeof digits - 1, static_cast<int64_t>(rounded)).ptr;
        *end = '\0';
    } else {
        std::snprintf(digits, sizeof digits, "%.0f", rounded);
    }
    return _prefix + digits + _postfix;
}

void AnimatedNumericLabel::SetShown(float value) {
    _data = value;
    if (Engine::Text* text = TextLabel())
        text->SetText(Format(value));
}

void AnimatedNumericLabel::Stop() {
    _tween.Kill(false);
    _tween = Engine::Tween();
}

void AnimatedNumericLabel::SetData(float data) {
    Stop();
    SetShown(data);
}

void AnimatedNumericLabel::SetDataAnimated(float data) {
    Stop();
    _tween = Engine::Tween::To([this] { return _data; }, [this](float v) { SetShown(v); }, data, _duration)
                 .SetLink(this);
}

}  // namespace Olvan::Core
