#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Olvan::Map::Configs {

// The customer reactions that can pop up over an order marker. NONE plays nothing.
enum class ProgressActionTypeFX : int32_t {
    NONE = 0,
    MESSAGE_HEART = 1,
    MESSAGE_LIGHTNING = 2,
    MESSAGE_STAR = 3,
    MESSAGE_COMPLETED = 4,
    MESSAGE_DISLIKE = 5,
    HEART = 6,
    CURSE = 7,
    TEXT_MESSAGE_IMPATIENT = 8,
    TEXT_MESSAGE_POSITIVE_REVIEW = 9,
    EMOJI_POSITIVE = 10,
    EMOJI_NEGATIVE = 11,
};

inline constexpr int32_t kProgressActionTypeFXCount = 12;

// The enumeration name ("HEART"); "UNKNOWN" for a value outside it.
std::string_view ProgressActionTypeFXName(ProgressActionTypeFX type);
std::optional<ProgressActionTypeFX> ParseProgressActionTypeFX(std::string_view name);

}  // namespace Olvan::Map::Configs
