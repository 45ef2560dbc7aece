#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Olvan::Map::UI {

// The three things the player can buy again and again.
enum class PlayerUpgradesType : int32_t {
    VEHICLE = 0,  // one more vehicle per purchase (and one more open order)
    INCOME = 1,   // more money per delivery
    SPEED = 2,    // faster vehicles
};

// "VEHICLE", "INCOME", "SPEED"; "UNKNOWN" for anything else.
constexpr std::string_view PlayerUpgradesTypeName(PlayerUpgradesType type) {
    switch (type) {
        case PlayerUpgradesType::VEHICLE:
            return "VEHICLE";
        case PlayerUpgradesType::INCOME:
            return "INCOME";
        case PlayerUpgradesType::SPEED:
            return "SPEED";
    }
    return "UNKNOWN";
}

// The kind of that name; none for anything else.
constexpr std::optional<PlayerUpgradesType> ParsePlayerUpgradesType(std::string_view name) {
    if (name == "VEHICLE")
        return PlayerUpgradesType::VEHICLE;
    if (name == "INCOME")
        return PlayerUpgradesType::INCOME;
    if (name == "SPEED")
        return PlayerUpgradesType::SPEED;
    return std::nullopt;
}

}  // namespace Olvan::Map::UI
