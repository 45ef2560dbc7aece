/*
 * Turns numbers into text: an id from four draws of the engine's random source, and a signed
 * decimal from an integer.
 */
#include "game/Core/Utils/StringUtils.h"

#include <array>
#include <cstdlib>

#include "engine/Random/Random.h"

namespace Olvan::Core::Utils {

std::string StringUtils::GenerateUniqueID() {
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const uint32_t r = Engine::Random::NextUInt();
        // Lowest byte first: 0x11223344 is stored as 44, 33, 22, 11 on any machine.
        for (size_t k = 0; k < 4; ++k)
            bytes[i + k] = static_cast<uint8_t>(r >> (8 * k));
    }
    // Must follow the fill, which would overwrite it; 0xAB becomes 0x4B.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant

    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out.push_back('-');
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 0x0F]);
    }
    return out;
}

std::string StringUtils::ConvertIntToString(int32_t value) {
    // Widened first: the magnitude of the smallest int does not fit back into an int.
    const int64_t wide = value;
    const int64_t magnitude = wide < 0 ? -wide : wide;
    // The magnitude carries no sign of its own, so -25 cannot become "--25".
    return (value > 0 ? "+" : "-") + std::to_string(magnitude);
}

}  // namespace Olvan::Core::Utils
