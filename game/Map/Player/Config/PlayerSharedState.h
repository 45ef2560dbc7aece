#pragma once

#include <cstdint>

#include "game/Map/UI/PlayerUpgradesType.h"

namespace Olvan::Map::Player {

// The player's progress in this map scene: the level of each upgrade and the two running
// multipliers. One instance per scene, shared by everything that reads it, so an upgrade
// bought mid-drive is felt by every vehicle on its next frame. Lives only in memory.
class PlayerSharedState {
  public:
    float SpeedMultiplier = 1.0f;
    float IncomeMultiplier = 1.0f;
    int32_t PlayerSpeedLevel = 1;
    int32_t PlayerVehicleLevel = 1;
    int32_t PlayerIncomeLevel = 1;

    // The level of that kind; 0 for a value outside the enumeration.
    int32_t GetPlayerLevel(UI::PlayerUpgradesType type) const;
    // Raises the level of that kind by one and answers it; 0 (and nothing changed) for a value
    // outside the enumeration.
    int32_t AddPlayerLevel(UI::PlayerUpgradesType type);

  private:
    int32_t* LevelOf(UI::PlayerUpgradesType type);
};

}  // namespace Olvan::Map::Player
