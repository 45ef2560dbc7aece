#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "game/Core/Utils/IWeighable.h"

namespace Olvan::Core::Utils {

// Every random decision of the game goes through here, drawing from the engine's one shared
// random source.
class RandomUtils {
  public:
    RandomUtils() = delete;

    // Uniform integer in [min, max); min itself when max <= min.
    static int32_t Random(int32_t min, int32_t max);
    // Uniform float in [min, max], both ends included.
    static float Random(float min, float max);
    // A range stored as a vector: x is the lower end, y the upper end, both included.
    static float Random(Engine::Vector2 range);

    // True when a draw in [0, 1] is at most the probability.
    static bool GetRandomChance(float _probability);

    // The centre moved by a uniform point of the sphere of that radius (z moves too).
    static Engine::Vector3 RandomPointInCircle(Engine::Vector3 center, float radius);

    // A uniformly chosen element; none for an empty list.
    template <class T>
    static std::optional<T> RandomItem(const std::vector<T>& list) {
        if (list.empty())
            return std::nullopt;
        return list[static_cast<size_t>(Random(0, ClampCount(list.size())))];
    }

    // The weighted pick over items held by value: a pointer to the chosen element, or null
    // for an empty list or one whose weights are all 0.
    template <class T>
    requires std::derived_from<T, IWeighable>
    static const T* RandomWeight(const std::vector<T>& list) {
        size_t index = PickWeighted(list.size(), [&list](size_t i) { return list[i].Weight(); });
        return index < list.size() ? &list[index] : nullptr;
    }
    // The same over items held by pointer (null entries weigh nothing).
    template <class T>
    requires std::derived_from<T, IWeighable>
    static T* RandomWeight(const std::vector<T*>& list) {
        size_t index =
            PickWeighted(list.size(), [&list](size_t i) { return list[i] ? list[i]->Weight() : int32_t{0}; });
        return index < list.size() ? list[index] : nullptr;
    }

  private:
    static int32_t ClampCount(size_t count) {
        return static_cast<int32_t>(std::min<size_t>(count, std::numeric_limits<int32_t>::max()));
    }

    // Each element owns the draws from the sum of the weights before it up to that sum plus its
    // own weight, excluded; answers `count` when nothing is chosen. The sum is kept in 64 bits so
    // that many large weights cannot overflow.
    template <class W>
    static size_t PickWeighted(size_t count, const W& weightOf) {
        if (count == 0)
            return 0;
        int64_t total = 0;
        for (size_t i = 0; i < count; ++i)
            total += weightOf(i);
        int64_t r = Random(
            0, static_cast<int32_t>(std::clamp<int64_t>(total, 0, std::numeric_limits<int32_t>::max())));
        for (size_t i = 0; i < count; ++i) {
            const int64_t w = weightOf(i);
            if (r < w)
                return i;
            r -= w;
        }
        return count;
    }
};

}  // namespace Olvan::Core::Utils
