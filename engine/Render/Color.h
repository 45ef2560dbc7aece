#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A colour with float channels in 0..1. Designers write colours as hex strings in content
// ("#5B6170", "#5B6170CC"), so parsing and printing them lives here.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // "#RGB", "#RRGGBB" or "#RRGGBBAA", the '#' optional; none when the text is not a colour.
    static std::optional<Color> TryParseHex(std::string_view hex);
    // Like TryParseHex, but answers `fallback` (opaque magenta unless given) for bad text, so
    // a typo shows up on screen instead of crashing.
    static Color FromHex(std::string_view hex, Color fallback = {1, 0, 1, 1});
    // "#RRGGBBAA", channels rounded to bytes.
    std::string ToHex() const;

    // 8-bit channels, clamped and rounded; what the backend hands to the GPU.
    uint8_t r8() const { return ToByte(r); }
    uint8_t g8() const { return ToByte(g); }
    uint8_t b8() const { return ToByte(b); }
    uint8_t a8() const { return ToByte(a); }
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    static Color Lerp(const Color& from, const Color& to, float t);
    static Color LerpUnclamped(const Color& from, const Color& to, float t);

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color&) const = default;

  private:
    static uint8_t ToByte(float v);
};

}  // namespace Engine
