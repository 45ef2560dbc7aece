#include "game/Map/Player/Config/PlayerSharedState.h"

#include <limits>

namespace Olvan::Map::Player {

int32_t* PlayerSharedState::LevelOf(UI::PlayerUpgradesType type) {
    switch (type) {
        case UI::PlayerUpgradesType::VEHICLE:
            return &PlayerVehicleLevel;
        case UI::PlayerUpgradesType::INCOME:
            return &PlayerIncomeLevel;
        case UI::PlayerUpgradesType::SPEED:
            return &PlayerSpeedLevel;
    }
    return nullptr;
}

int32_t PlayerSharedState::GetPlayerLevel(UI::PlayerUpgradesType type) const {
    const int32_t* level = const_cast<PlayerSharedState*>(this)->LevelOf(type);
    return level ? *level : 0;
}

int32_t PlayerSharedState::AddPlayerLevel(UI::PlayerUpgradesType type) {
    int32_t* level = LevelOf(type);
    if (!level)
        return 0;
    // A level at the top of the range stays there rather than wrapping to a negative one.
    if (*level < std::numeric_limits<int32_t>::max())
        ++*level;
    return *level;
}

}  // namespace Olvan::Map::Player
