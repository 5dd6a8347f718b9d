/*
 * Turns float colours into bytes, blends bytes and prints them as hex. Conversion rounds to the
 * nearest byte while blending truncates, so the two can differ by one for the same fraction.
 */
#include "engine/math/color32.hpp"

#include <cmath>
#include <cstdio>

#include "engine/math/mathf.hpp"

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
    // NaN fails both comparisons in Clamp01 and would reach the integer cast, which is undefined
    // for it.
    if (std::isnan(channel)) return 0;
    return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.f));
}

// The difference is taken as int, so falling channels work: 10 to 0 at t 0.25 is 7.5, stored as 7.
std::uint8_t LerpByte(std::uint8_t from, std::uint8_t to, float t) {
    return static_cast<std::uint8_t>(static_cast<float>(from) + static_cast<float>(to - from) * t);
}

}  // namespace

Color32::Color32(Color color)
    : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

Color32 Color32::Lerp(Color32 from, Color32 to, float t) {
    t = Mathf::Clamp01(t);
    return {LerpByte(from.r, to.r, t), LerpByte(from.g, to.g, t), LerpByte(from.b, to.b, t),
            LerpByte(from.a, to.a, t)};
}

std::string Color32::ToHex(bool includeAlpha) const {
    char text[16];
    if (includeAlpha) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", r, g, b, a);
    } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", r, g, b);
    }
    return text;
}

}  // namespace engine
