#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Olvan::Core::Score {

// The two currencies. (STANDART is the name the content files use.)
enum class GoodsType : int32_t {
    STANDART_CURRENCY = 0,
    PREMIUM_CURRENCY = 1,
};

// "STANDART_CURRENCY" / "PREMIUM_CURRENCY".
std::string_view GoodsTypeName(GoodsType type);
// The currency of that name; none for anything else.
std::optional<GoodsType> ParseGoodsType(std::string_view name);

}  // namespace Olvan::Core::Score
