/*
 * Converts customer reactions to and from their names through one table indexed by the enum's
 * number.
 */
#include "game/Configs/ProgressActionFX/ProgressActionTypeFX.h"

#include <array>

namespace Olvan::Map::Configs {

namespace {
// The order must match the enum values: HEART is 6, so "HEART" stands at index 6.
constexpr std::array<std::string_view, kProgressActionTypeFXCount> kNames = {
    "NONE",
    "MESSAGE_HEART",
    "MESSAGE_LIGHTNING",
    "MESSAGE_STAR",
    "MESSAGE_COMPLETED",
    "MESSAGE_DISLIKE",
    "HEART",
    "CURSE",
    "TEXT_MESSAGE_IMPATIENT",
    "TEXT_MESSAGE_POSITIVE_REVIEW",
    "EMOJI_POSITIVE",
    "EMOJI_NEGATIVE",
};
}  // namespace

std::string_view ProgressActionTypeFXName(ProgressActionTypeFX type) {
    const auto i = static_cast<int32_t>(type);
    // Checked before indexing: -1 or 12 gives "UNKNOWN" rather than reading outside the table.
    return (i >= 0 && i < kProgressActionTypeFXCount) ? kNames[static_cast<size_t>(i)] : "UNKNOWN";
}

std::optional<ProgressActionTypeFX> ParseProgressActionTypeFX(std::string_view name) {
    // The match is exact, so "heart" finds nothing.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<ProgressActionTypeFX>(i);
    return std::nullopt;
}

}  // namespace Olvan::Map::Configs
