/*
 * Gives each sound effect a fixed integer value, lists the values in one array that must grow with
 * the enum, and declares conversion to and from names.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Olvan::Map::Configs {

enum class SFXType : int32_t {
    GAME_MUSIC = 0,
    BUTTON_CLICK = 1,
    SCORE_UPDATED = 2,
    UPGRADE = 3,
};

inline constexpr SFXType kAllSFXTypes[] = {SFXType::GAME_MUSIC, SFXType::BUTTON_CLICK, SFXType::SCORE_UPDATED,
                                           SFXType::UPGRADE};

std::string_view SFXTypeName(SFXType type);
std::optional<SFXType> ParseSFXType(std::string_view name);

}  // namespace Olvan::Map::Configs
