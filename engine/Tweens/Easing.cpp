/*
 * Turns a tween's linear progress into eased progress and looks curves up by name. The two early
 * returns pin the ends to exactly 0 and 1, so the formulas only see t strictly between them.
 */
#include "engine/Tweens/Easing.h"

namespace Engine {

float Easing::Evaluate(Ease ease, float t) {
    if (!(t > 0.0f))
        return 0.0f;  // also NaN
    if (t >= 1.0f)
        return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f)
                return 2.0f * t * t;
            // Mirrors the first half and meets it at 0.5: t = 0.75 gives u = 0.5 and 0.875.
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * 0.5f;
        }
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.0f;
            // u runs from -1 up to 0; t = 0.5 already gives about 1.088, past the target.
            float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

std::optional<Ease> Easing::FromName(std::string_view name) {
    if (name == "Linear")
        return Ease::Linear;
    if (name == "InQuad")
        return Ease::InQuad;
    if (name == "OutQuad")
        return Ease::OutQuad;
    if (name == "InOutQuad")
        return Ease::InOutQuad;
    if (name == "OutBack")
        return Ease::OutBack;
    // The match is exact and case-sensitive; the caller picks the fallback.
    return std::nullopt;
}

}  // namespace Engine
