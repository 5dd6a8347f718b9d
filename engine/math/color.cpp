/*
 * Converts colours between float channels, hex text and hue/saturation/value, and compares them
 * with a tolerance. Hex goes through Color32 in both directions: parsing builds bytes and widens
 * them, while formatting rounds to bytes first, so a round trip keeps only 8 bits per channel.
 * FromHex wraps TryParseHex and adds the report and the white fallback.
 */
#include "engine/math/color.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/color32.hpp"
#include "engine/math/math_diagnostics.hpp"
#include "engine/math/mathf.hpp"

namespace engine {
namespace {

// Compared with a squared distance over all four channels, so colours match when they lie less
// than about 1e-5 apart.
constexpr float kEqualSqrDistance = 9.99999944e-11f;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> Color::TryParseHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    const std::size_t length = hex.size();
    if (length != 3 && length != 4 && length != 6 && length != 8) return std::nullopt;
    int digits[8] = {};
    for (std::size_t i = 0; i < length; ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    // Alpha starts at 255 so that the three-channel forms, which leave channels[3] alone, come out
    // opaque.
    int channels[4] = {0, 0, 0, 255};
    const bool shortForm = length <= 4;
    const std::size_t channelCount = shortForm ? length : length / 2;
    // "F80" has digits 15, 8, 0 and gives 255, 136, 0; "FF8000" pairs them up and gives 255, 128,
    // 0.
    for (std::size_t c = 0; c < channelCount; ++c) {
        // A short-form digit stands for itself twice: "F" is 0xFF.
        channels[c] = shortForm ? digits[c] * 17 : digits[2 * c] * 16 + digits[2 * c + 1];
    }
    return Color(Color32(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                         static_cast<std::uint8_t>(channels[2]), static_cast<std::uint8_t>(channels[3])));
}

Color Color::FromHex(std::string_view hex) {
    if (std::optional<Color> color = TryParseHex(hex)) return *color;
    MathDiagnostics::Report("Color::FromHex: \"" + std::string(hex) + "\" is not a hex colour; using white");
    return white();
}

std::string Color::ToHex(bool includeAlpha) const {
    return Color32(*this).ToHex(includeAlpha);
}

Color Color::Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

Color Color::HSVToRGB(float hue, float saturation, float value) {
    const float h = Mathf::Repeat(hue, 1.f) * 6.f;
    // Repeat can return exactly 1 for a tiny negative hue, which makes h 6. Min keeps that in
    // sector 5 with fraction 1, where q equals p and the result is the same red as hue 0.
    const int sector = Mathf::Min(static_cast<int>(h), 5);
    const float fraction = h - static_cast<float>(sector);
    const float p = value * (1.f - saturation);
    const float q = value * (1.f - saturation * fraction);
    const float t = value * (1.f - saturation * (1.f - fraction));
    switch (sector) {
        case 0:
            return {value, t, p};
        case 1:
            return {q, value, p};
        case 2:
            return {p, value, t};
        case 3:
            return {p, q, value};
        case 4:
            return {t, p, value};
        default:
            return {value, p, q};
    }
}

void Color::RGBToHSV(Color color, float& hue, float& saturation, float& value) {
    const float maxChannel = Mathf::Max(color.r, Mathf::Max(color.g, color.b));
    const float minChannel = Mathf::Min(color.r, Mathf::Min(color.g, color.b));
    const float range = maxChannel - minChannel;
    value = maxChannel;
    saturation = maxChannel > 0.f ? range / maxChannel : 0.f;
    // A grey has no hue, and its zero range would be a divisor below.
    if (range <= 0.f) {
        hue = 0.f;
        return;
    }
    // Hue in sixths of the circle, with red at 0, green at 2 and blue at 4. Orange (1, 0.5, 0)
    // gives 0.5, so hue 1/12. Reds with more blue than green come out negative and are wrapped by
    // Repeat.
    float sixths;
    if (maxChannel == color.r) {
        sixths = (color.g - color.b) / range;
    } else if (maxChannel == color.g) {
        sixths = 2.f + (color.b - color.r) / range;
    } else {
        sixths = 4.f + (color.r - color.g) / range;
    }
    hue = Mathf::Repeat(sixths / 6.f, 1.f);
    // Repeat includes its upper bound, so a hue rounded up to 1 is folded back to 0.
    if (hue >= 1.f) hue = 0.f;
}

std::string Color::ToString() const {
    char text[96];
    std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
    return text;
}

bool operator==(Color x, Color y) {
    const Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < kEqualSqrDistance;
}

}  // namespace engine
