#include "engine/Animation/AnimationCurve.h"

#include <algorithm>

namespace Engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys)
        AddKey(k.time, k.value);
}

void AnimationCurve::AddKey(float time, float value) {
    // After any key at the same time, so a step (two keys at one time) keeps its order.
    auto at = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    _keys.insert(at, Keyframe{time, value});
}

float AnimationCurve::Evaluate(float time) const {
    uint32_t segment = 0;
    return Evaluate(time, segment);
}

float AnimationCurve::Evaluate(float time, uint32_t& segment) const {
    if (_keys.empty())
        return 0.0f;
    if (!(time > _keys.front().time))
        return _keys.front().value;  // also NaN
    if (time >= _keys.back().time)
        return _keys.back().value;
    // The first key after `time`: the remembered one when it still is, else searched for.
    size_t h = segment;
    if (!(h > 0 && h < _keys.size() && _keys[h - 1].time <= time && time < _keys[h].time)) {
        h = static_cast<size_t>(std::upper_bound(_keys.begin(), _keys.end(), time,
                                                 [](float t, const Keyframe& k) { return t < k.time; }) -
                                _keys.begin());
        segment = static_cast<uint32_t>(h);
    }
    const Keyframe& hi = _keys[h];
    const Keyframe& lo = _keys[h - 1];
    const float span = hi.time - lo.time;
    if (span <= 0.0f)
        return hi.value;
    return lo.value + (hi.value - lo.value) * ((time - lo.time) / span);
}

}  // namespace Engine
