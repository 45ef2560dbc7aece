/*
 * Maps currencies to their content names and back, matching exactly and by case. A value outside
 * the enum is named "UNKNOWN", which ParseGoodsType does not accept.
 */
#include "game/Core/Score/GoodsType.h"

namespace Olvan::Core::Score {

std::string_view GoodsTypeName(GoodsType type) {
    switch (type) {
        case GoodsType::STANDART_CURRENCY:
            return "STANDART_CURRENCY";
        case GoodsType::PREMIUM_CURRENCY:
            return "PREMIUM_CURRENCY";
    }
    return "UNKNOWN";
}

std::optional<GoodsType> ParseGoodsType(std::string_view name) {
    if (name == "STANDART_CURRENCY")
        return GoodsType::STANDART_CURRENCY;
    if (name == "PREMIUM_CURRENCY")
        return GoodsType::PREMIUM_CURRENCY;
    return std::nullopt;
}

}  // namespace Olvan::Core::Score
