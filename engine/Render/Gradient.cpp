/*
 * Stores a gradient's colour and alpha keys and evaluates them as two independent tracks, relying
 * on SetKeys to leave both sorted by time.
 */
#include "engine/Render/Gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/Math/Mathf.h"

namespace Engine {

Gradient::Gradient(Color from, Color to) {
    _colorKeys = {{from, 0.0f}, {to, 1.0f}};
    _alphaKeys = {{from.a, 0.0f}, {to.a, 1.0f}};
}

// A time that is not finite becomes 0, since a not-a-number would break the ordering the sort
// needs. The sort is stable, so keys sharing a time keep the order given, which makes a hard step:
// with A then B at 0.5, t = 0.5 gives A and anything later starts from B.
void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    for (auto& k : colorKeys)
        k.time = std::isfinite(k.time) ? Mathf::Clamp01(k.time) : 0.0f;
    for (auto& k : alphaKeys)
        k.time = std::isfinite(k.time) ? Mathf::Clamp01(k.time) : 0.0f;
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
}

namespace {
// The value at t over keys sorted by time; `get` reads a key's value, `blend` mixes two.
template <class Key, class Get, class Blend>
auto Sample(const std::vector<Key>& keys, float t, Gradient::Mode mode, Get get, Blend blend) {
    // Needs at least one key; Evaluate checks for that before calling.
    if (t <= keys.front().time)
        return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time)
            continue;
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        // Fixed mode takes the key that ends the span, so with keys at 0 and 1, t = 0.1 already
        // gives the second.
        if (mode == Gradient::Mode::Fixed)
            return get(b);
        // Here t lies after a and no later than b, so the fraction stays within 0..1: keys at 0.2
        // and 0.6 with t = 0.3 give 0.25.
        float span = b.time - a.time;
        return span > 0.0f ? blend(get(a), get(b), (t - a.time) / span) : get(b);
    }
    return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
    t = std::isfinite(t) ? Mathf::Clamp01(t) : 0.0f;
    Color c = Color::white();
    if (!_colorKeys.empty()) {
        c = Sample(
            _colorKeys, t, mode, [](const GradientColorKey& k) { return k.color; },
            [](Color a, Color b, float f) { return Color::LerpUnclamped(a, b, f); });
    }
    // Replaces whatever alpha the colour keys carried.
    c.a = _alphaKeys.empty() ? 1.0f
                             : Sample(
                                   _alphaKeys, t, mode, [](const GradientAlphaKey& k) { return k.alpha; },
                                   [](float a, float b, float f) { return a + (b - a) * f; });
    return c;
}

}  // namespace Engine
