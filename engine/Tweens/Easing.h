#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

// The curves a tween can follow from its start value (0) to its target (1).
enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,  // the default: quick start, soft landing
    InOutQuad,
    OutBack,  // overshoots a little and settles
};

class Easing {
  public:
    // `t` in 0..1; the answer may leave 0..1 for curves that overshoot.
    static float Evaluate(Ease ease, float t);
    // "Linear", "InQuad", "OutQuad", "InOutQuad", "OutBack" (as content writes them).
    static std::optional<Ease> FromName(std::string_view name);
};

}  // namespace Engine
