/*
 * Turns a currency amount into display text and reads one from JSON. TryParse checks the object,
 * then the type, then the value, and stops at the first failure. It fills a local copy and assigns
 * `out` only at the end, so a failed parse leaves `out` as it was.
 */
#include "game/Core/Score/GoodsRewardVO.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/Core/Utils/StringUtils.h"

namespace Olvan::Core::Score {

std::string GoodsRewardVO::ConvertToString() const {
    std::string text = Utils::StringUtils::ConvertIntToString(value);
    if (type == GoodsType::STANDART_CURRENCY)
        text += "$";
    return text;
}

bool GoodsRewardVO::TryParse(const nlohmann::json& json, GoodsRewardVO& out, std::string& problem) {
    if (!json.is_object()) {
        problem = "not an object with \"type\" and \"value\"";
        return false;
    }
    GoodsRewardVO parsed;
    auto type = json.find("type");
    if (type == json.end()) {
        problem = "type: missing";
        return false;
    }
    if (type->is_string()) {
        auto t = ParseGoodsType(type->get<std::string>());
        if (!t) {
            problem = "type: unknown currency \"" + type->get<std::string>() + "\"";
            return false;
        }
        parsed.type = *t;
    } else if (type->is_number_integer() && (*type == 0 || *type == 1)) {
        // Only 0 and 1 get here, so the cast gives a declared currency.
        parsed.type = static_cast<GoodsType>(type->get<int>());
    } else {
        problem = "type: expected \"STANDART_CURRENCY\" or \"PREMIUM_CURRENCY\"";
        return false;
    }
    auto value = json.find("value");
    if (value == json.end()) {
        problem = "value: missing";
        return false;
    }
    // Floats are refused even when whole: 5.0 does not count as an integer.
    if (!value->is_number_integer()) {
        problem = "value: not an integer";
        return false;
    }
    // Unsigned numbers are compared as uint64_t, because 18446744073709551615 read as signed would
    // turn into -1 and pass the range test.
    const bool fits =
        value->is_number_unsigned()
            ? value->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
            : (value->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
               value->get<int64_t>() <= std::numeric_limits<int32_t>::max());
    if (!fits) {
        problem = "value: not a 32-bit integer";
        return false;
    }
    parsed.value = static_cast<int32_t>(value->get<int64_t>());
    out = parsed;
    return true;
}

}  // namespace Olvan::Core::Score
