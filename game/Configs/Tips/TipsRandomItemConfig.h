#pragma once

#include <cstdint>

#include "game/Core/Score/GoodsType.h"
#include "game/Core/Utils/IWeighable.h"

namespace Olvan::Map::Configs {

// One possible tip reward and its weight in the draw.
class TipsRandomItemConfig : public Core::Utils::IWeighable {
  public:
    Core::Score::GoodsType _type = Core::Score::GoodsType::STANDART_CURRENCY;
    int32_t _weight = 1;
    bool usePriceMultiplier = false;
    // Carried into the tip's record; no rule reads it yet.
    float multiplier = 1.0f;
    int32_t value = 0;

    Core::Score::GoodsType Type() const { return _type; }
    int32_t Weight() const override { return _weight; }
    bool UsePriceValue() const { return !usePriceMultiplier; }
};

}  // namespace Olvan::Map::Configs
