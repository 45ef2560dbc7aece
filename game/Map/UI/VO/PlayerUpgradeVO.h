#pragma once

#include "game/Core/Score/GoodsRewardVO.h"
#include "game/Map/UI/PlayerUpgradesType.h"

namespace Olvan::Map::UI {

// One purchase request from the upgrade bar: what it costs and which kind it buys.
class PlayerUpgradeVO {
  public:
    Core::Score::GoodsRewardVO price;
    PlayerUpgradesType type = PlayerUpgradesType::VEHICLE;
};

}  // namespace Olvan::Map::UI
