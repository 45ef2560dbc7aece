#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

// A value over time through keyframes, straight lines between them, flat before the first and
// after the last.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    void AddKey(float time, float value);
    const std::vector<Keyframe>& keys() const { return _keys; }
    bool empty() const { return _keys.empty(); }
    // The time of the last key (0 when empty).
    float length() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    float Evaluate(float time) const;
    // The same value, for a caller that evaluates one curve over and over at times close
    // together: `segment` remembers which pair of keys the last time fell between, so the
    // next time usually needs no search. Any starting value will do.
    float Evaluate(float time, uint32_t& segment) const;

  private:
    std::vector<Keyframe> _keys;  // sorted by time
};

}  // namespace Engine
