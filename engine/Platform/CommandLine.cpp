#include "engine/Platform/CommandLine.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Engine {

std::optional<double> CommandLine::Number(std::string_view text) {
    // from_chars takes neither blanks nor '+' nor, in its general format, hex; what is left to
    // refuse is the words it knows ("inf", "nan") and numbers beyond a double.
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<uint32_t> CommandLine::WholeNumber(std::string_view text) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

}  // namespace Engine
