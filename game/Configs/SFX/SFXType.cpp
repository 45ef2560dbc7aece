/*
 * Gives each sound its name and finds a sound by its name.
 */
#include "game/Configs/SFX/SFXType.h"

namespace Olvan::Map::Configs {

std::string_view SFXTypeName(SFXType type) {
    // Without a default case, compilers that check switches can point out a new sound that has no
    // name yet.
    switch (type) {
        case SFXType::GAME_MUSIC:
            return "GAME_MUSIC";
        case SFXType::BUTTON_CLICK:
            return "BUTTON_CLICK";
        case SFXType::SCORE_UPDATED:
            return "SCORE_UPDATED";
        case SFXType::UPGRADE:
            return "UPGRADE";
    }
    return "UNKNOWN";
}

std::optional<SFXType> ParseSFXType(std::string_view name) {
    // Compares through SFXTypeName, so the names are written down only once.
    for (SFXType t : kAllSFXTypes)
        if (SFXTypeName(t) == name)
            return t;
    return std::nullopt;
}

}  // namespace Olvan::Map::Configs
