#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/Core/Score/GoodsType.h"

namespace Olvan::Core::Score {

// An amount of one currency: a reward, a price, a starting balance.
struct GoodsRewardVO {
    GoodsType type = GoodsType::STANDART_CURRENCY;
    int32_t value = 0;

    GoodsRewardVO() = default;
    GoodsRewardVO(GoodsType type_, int32_t value_) : type(type_), value(value_) {}

    // The signed amount with the currency mark: "+25$" for standard, "+3" for premium.
    std::string ConvertToString() const;

    // Reads {"type": "STANDART_CURRENCY" | "PREMIUM_CURRENCY" | 0 | 1, "value": <int>} from
    // content. On failure answers false and says which field is wrong and why in `problem`
    // ("value: not a 32-bit integer").
    static bool TryParse(const nlohmann::json& json, GoodsRewardVO& out, std::string& problem);

    bool operator==(const GoodsRewardVO&) const = default;
};

}  // namespace Olvan::Core::Score
