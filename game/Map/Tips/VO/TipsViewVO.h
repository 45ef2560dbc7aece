/*
 * Plain data that the manager fills and the tip keeps; the multiplier and its flag are only
 * carried, not applied to the goods here.
 */
#pragma once

#include "game/Core/Score/GoodsRewardVO.h"

namespace Olvan::Map::Tips::VO {

// The reward one tip carries.
class TipsViewVO {
  public:
    TipsViewVO() = default;
    TipsViewVO(Core::Score::GoodsRewardVO goods_, float multiplier_, bool usePriceMultiplier_)
        : goods(goods_), usePriceMultiplier(usePriceMultiplier_), multiplier(multiplier_) {}

    Core::Score::GoodsRewardVO goods;
    bool usePriceMultiplier = false;
    float multiplier = 1.0f;
};

}  // namespace Olvan::Map::Tips::VO
