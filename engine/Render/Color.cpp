/*
 * Turns hex text into colours and back and blends between colours; parsing goes through FromBytes
 * and printing through ToByte, so both work in whole bytes.
 */
#include "engine/Render/Color.h"

#include <cmath>
#include <cstdio>

#include "engine/Math/Mathf.h"

namespace Engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::TryParseHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#')
        hex.remove_prefix(1);
    int digits[8];
    // Checked before the loop, so at most eight digits are ever written to the array.
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    for (size_t i = 0; i < hex.size(); ++i)
        if ((digits[i] = HexDigit(hex[i])) < 0)
            return std::nullopt;
    // One digit stands for a doubled pair: 8 gives 8 * 17 = 136, the same as 0x88, and F gives
    // 255.
    if (hex.size() == 3)
        return FromBytes(static_cast<uint8_t>(digits[0] * 17), static_cast<uint8_t>(digits[1] * 17),
                         static_cast<uint8_t>(digits[2] * 17));
    auto byte = [&](int i) { return static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]); };
    return FromBytes(byte(0), byte(1), byte(2), hex.size() == 8 ? byte(3) : uint8_t{255});
}

Color Color::FromHex(std::string_view hex, Color fallback) {
    return TryParseHex(hex).value_or(fallback);
}

std::string Color::ToHex() const {
    // Room for '#', eight digits and the closing zero.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", r8(), g8(), b8(), a8());
    return buf;
}

uint8_t Color::ToByte(float v) {
    if (!(v > 0.0f))
        return 0;  // also not-a-number
    if (v >= 1.0f)
        return 255;
    // Rounds to the nearest byte, halves upward: 0.5 gives 127.5, stored as 128.
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

// A t outside 0..1 runs past the end colours, so channels may leave 0..1.
Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

}  // namespace Engine
