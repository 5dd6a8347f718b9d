#pragma once
// Colours as floats, each channel nominally 0..1 (values above 1 are allowed for bright tints).
// A default Color is opaque black; the three-channel constructor is opaque too. Equality is
// approximate, like the vectors. Hex strings are "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (the
// '#' is optional, letters either case). Color32 (color32.hpp) is the byte form.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 1.f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color blue() { return {0.f, 0.f, 1.f, 1.f}; }
    // The engine's yellow is a warm one, (1, 235/255, 4/255).
    static constexpr Color yellow() { return {1.f, 235.f / 255.f, 4.f / 255.f, 1.f}; }
    static constexpr Color cyan() { return {0.f, 1.f, 1.f, 1.f}; }
    static constexpr Color magenta() { return {1.f, 0.f, 1.f, 1.f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }

    // Reports the bad string and returns white, which leaves a tinted sprite looking untouched.
    static Color FromHex(std::string_view hex);
    static std::optional<Color> TryParseHex(std::string_view hex);
    // "#RRGGBB" (or "#RRGGBBAA"), upper case; channels are clamped to 0..1 and rounded.
    std::string ToHex(bool includeAlpha = false) const;

    static Color Lerp(Color from, Color to, float t);  // t clamped to [0, 1]
    static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    // Hue, saturation and value all 0..1; hue wraps. Alpha is 1.
    static Color HSVToRGB(float hue, float saturation, float value);
    static void RGBToHSV(Color color, float& hue, float& saturation, float& value);

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const { return r > g ? (r > b ? r : b) : (g > b ? g : b); }
    std::string ToString() const;  // "RGBA(1.000, 0.500, 0.000, 1.000)"
};

constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Channel by channel: a tint.
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a * f};
}
constexpr Color operator*(float f, Color c) {
    return {c.r * f, c.g * f, c.b * f, c.a * f};
}
constexpr Color operator/(Color c, float d) {
    return {c.r / d, c.g / d, c.b / d, c.a / d};
}
bool operator==(Color x, Color y);

}  // namespace engine
