#pragma once
// Colours as bytes (0..255 per channel), for pixels and exact comparisons: equality is exact.
// A default Color32 is opaque black. Converting from Color clamps each channel to 0..1 and rounds
// (halves to even, NaN reads 0); converting to Color divides by 255. Both conversions are implicit.
#include <cstdint>
#include <string>

#include "engine/math/color.hpp"

namespace engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    Color32(Color color);
    constexpr operator Color() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

    // Channels are rounded down, as engines do; t clamped to [0, 1].
    static Color32 Lerp(Color32 from, Color32 to, float t);
    std::string ToHex(bool includeAlpha = false) const;  // "#RRGGBB" / "#RRGGBBAA"

    constexpr bool operator==(const Color32&) const = default;
};

}  // namespace engine
