#pragma once

#include "game/Map/UI/PlayerUpgradesType.h"

namespace Olvan::Map::Player {

// What one purchase of a kind adds, and how fast its price grows.
struct PlayerUpgradeConfig {
    UI::PlayerUpgradesType type = UI::PlayerUpgradesType::VEHICLE;
    // Vehicles per purchase (fraction dropped) for VEHICLE; the amount added to the matching
    // multiplier for INCOME and SPEED.
    float upgradeStep = 0.5f;
    // Growth rate of the price per level.
    float pricePowerStep = 0.1f;
};

}  // namespace Olvan::Map::Player
