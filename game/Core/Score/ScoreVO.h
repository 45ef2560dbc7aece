#pragma once

#include <cstdint>

#include "game/Core/Score/GoodsType.h"

namespace Olvan::Core::Score {

// The balance of one currency. Changes that would leave the 32-bit range stop at its end
// instead of wrapping round.
class ScoreVO {
  public:
    ScoreVO(GoodsType type, int32_t value) : _type(type), _value(value) {}

    GoodsType type() const { return _type; }
    int32_t value() const { return _value; }
    void SetValue(int32_t value) { _value = value; }

    void Add(int32_t value) { _value = Saturate(static_cast<int64_t>(_value) + value); }
    void Remove(int32_t value) { _value = Saturate(static_cast<int64_t>(_value) - value); }

    static int32_t Saturate(int64_t wide) {
        if (wide > INT32_MAX)
            return INT32_MAX;
        if (wide < INT32_MIN)
            return INT32_MIN;
        return static_cast<int32_t>(wide);
    }

  private:
    GoodsType _type;
    int32_t _value;
};

}  // namespace Olvan::Core::Score
