#pragma once

#include <optional>

#include "game/Core/Score/GoodsRewardVO.h"
#include "game/Map/Districts/DistrictType.h"

namespace Olvan::Map::Configs {

// One district's entry: whether it is open from the start and what buying it costs.
struct DistrictDataConfig {
    Districts::DistrictType type = Districts::DistrictType::FIRST;
    bool IsInitDistrict = false;
    // None until a designer fills it in; a district without a price cannot be bought.
    std::optional<Core::Score::GoodsRewardVO> price;
};

}  // namespace Olvan::Map::Configs
