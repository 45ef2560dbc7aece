#pragma once

#include <vector>

#include "engine/Render/Color.h"

namespace Engine {

struct GradientColorKey {
    Color color;
    float time = 0.0f;  // 0..1
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1
};

// A colour over 0..1 with separate colour and alpha keys. Before the first key and after the
// last the end key's value holds; between keys the value blends (or steps, in Fixed mode).
class Gradient {
  public:
    enum class Mode { Blend, Fixed };

    Gradient() = default;
    // Two keys: `from` at 0, `to` at 1 (alpha from the colours).
    Gradient(Color from, Color to);

    // Keys may come in any order; they are kept sorted by time, times clamped to 0..1.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return _alphaKeys; }

    Mode mode = Mode::Blend;

    // t outside 0..1 (or not a number) is clamped; no keys evaluate to opaque white.
    Color Evaluate(float t) const;

  private:
    std::vector<GradientColorKey> _colorKeys{{Color::white(), 0.0f}, {Color::white(), 1.0f}};
    std::vector<GradientAlphaKey> _alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}};
};

}  // namespace Engine
