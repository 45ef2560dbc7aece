#pragma once

#include "game/Core/Score/GoodsRewardVO.h"
#include "game/Map/Districts/DistrictType.h"

namespace Olvan::Map::Districts {

// Whatever announces a district purchase: which district and what it costs.
class IDistrictPrice {
  public:
    virtual ~IDistrictPrice() = default;
    virtual Core::Score::GoodsRewardVO Price() const = 0;
    virtual DistrictType Type() const = 0;
};

}  // namespace Olvan::Map::Districts
