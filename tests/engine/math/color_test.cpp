/*
 * Pins down how float colours turn into bytes and back, and how they are parsed, printed, blended
 * and converted to and from HSV. Many checks lean on the implicit conversions between Color and
 * Color32, so a float result can be compared as exact bytes. The table loops attach the input to
 * their failures, because the loop alone would not say which row broke. The malformed hex test
 * also counts reports, so its capture has to exist before the first bad parse.
 */
#include "engine/math/color.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color32.hpp"
#include "math_report_capture.hpp"

namespace engine {
namespace {

TEST(Color, DefaultsAreOpaqueBlack) {
    EXPECT_TRUE(Color() == Color::black());
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1.f);
    EXPECT_TRUE(Color32() == Color32(0, 0, 0, 255));
    EXPECT_EQ(Color::clear().a, 0.f);
}

TEST(Color, ToBytesClampsAndRounds) {
    struct Case {
        float channel;
        int byte;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.502 * 255 is 128.01 and 0.499 * 255 is 127.245, so the rows sit on both sides of the 127.5
    // tie. Values outside 0..1 clamp to the ends. NaN fails every ordered comparison, so it needs
    // a defined answer, which is 0.
    const std::vector<Case> cases = {
        {0.f, 0},      {1.f, 255},       {0.5f, 128},  // 127.5 goes to the even 128
        {0.502f, 128}, {1.f / 255.f, 1}, {0.499f, 127}, {254.4f / 255.f, 254},
        {-0.2f, 0},    {1.7f, 255},      {nan, 0},
    };
    for (const Case& c : cases) {
        const Color32 bytes = Color(c.channel, c.channel, c.channel, c.channel);
        EXPECT_EQ(bytes.r, c.byte) << c.channel;
        EXPECT_EQ(bytes.a, c.byte) << c.channel;
    }
}

TEST(Color, EveryByteSurvivesTheTripThroughFloats) {
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        // Green runs against red and alpha at half speed, so value 10 gives the bytes 10, 245, 10,
        // 5 and a mix-up between those three channels shows.
        const Color32 original(byte, static_cast<std::uint8_t>(255 - value), byte,
                               static_cast<std::uint8_t>(value / 2));
        const Color asFloats = original;
        EXPECT_FLOAT_EQ(asFloats.r, value / 255.f);
        EXPECT_EQ(Color32(asFloats), original) << value;
    }
}

TEST(Color, ParsesHexForms) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    // Short forms double each digit: the 8 in "#0008" becomes 0x88, which is 136. Forms without
    // alpha digits are opaque, and both the hash and the letter case are optional.
    const std::vector<Case> cases = {
        {"#E8463C", {232, 70, 60, 255}}, {"e8463c", {232, 70, 60, 255}}, {"#e8463C80", {232, 70, 60, 128}},
        {"#FFF", {255, 255, 255, 255}},  {"#0008", {0, 0, 0, 136}},      {"#1a2", {0x11, 0xAA, 0x22, 255}},
        {"#00000000", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::optional<Color> parsed = Color::TryParseHex(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(Color32(*parsed), c.expected) << c.text;
        EXPECT_EQ(Color32(Color::FromHex(c.text)), c.expected) << c.text;
    }
}

TEST(Color, RejectsMalformedHexWithAReportAndWhite) {
    testing::MathReportCapture capture;
    // "red" has the length of a valid short form, so it must fail on its digits rather than on its
    // length.
    const std::vector<std::string> cases = {"",    "#",        "#12345",   "#1234567", "#GG0000",
                                            "red", "##FFFFFF", " #FFFFFF", "#FF FF FF"};
    for (const std::string& text : cases) {
        EXPECT_FALSE(Color::TryParseHex(text).has_value()) << '"' << text << '"';
        EXPECT_TRUE(Color::FromHex(text) == Color::white()) << '"' << text << '"';
    }
    // Each text goes through both parsers but may leave one report between them: 9 texts give 9
    // reports, not 18.
    EXPECT_EQ(capture.reports().size(), cases.size());
}

TEST(Color, WritesHex) {
    EXPECT_EQ(Color(1.f, 0.5f, 0.f).ToHex(), "#FF8000");
    // 0.25 * 255 is 63.75, which rounds to 64, or 40 in hex. Alpha is written just when asked for.
    EXPECT_EQ(Color(1.f, 0.5f, 0.f, 0.25f).ToHex(true), "#FF800040");
    EXPECT_EQ(Color(2.f, -1.f, 0.f).ToHex(), "#FF0000");
    EXPECT_EQ(Color32(1, 2, 171, 205).ToHex(true), "#0102ABCD");
    EXPECT_EQ(Color::FromHex("#E8463C").ToHex(), "#E8463C");
}

TEST(Color, LerpAndTint) {
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.25f) == Color(0.25f, 0.25f, 0.25f, 1.f));
    EXPECT_TRUE(Color::Lerp(Color::red(), Color::blue(), 5.f) == Color::blue());
    EXPECT_TRUE(Color::LerpUnclamped(Color::clear(), Color(0.1f, 0.2f, 0.3f, 0.4f), 2.f) ==
                Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_TRUE(Color(1.f, 0.5f, 0.2f, 1.f) * Color(0.5f, 0.5f, 1.f, 0.5f) == Color(0.5f, 0.25f, 0.2f, 0.5f));
    // Equality forgives float noise, but a difference of 0.001 in one channel must still count.
    EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f) == Color(0.5f, 0.5f, 0.501f));
    // Byte lerp rounds down.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 10, 1, 255), 0.5f), Color32(127, 5, 0, 127));
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 10, 1, 255), 4.f), Color32(255, 10, 1, 255));
}

TEST(Color, HsvConversions) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    // Hue is measured in whole turns, not degrees. In the last row hue 0.25 lies halfway between
    // yellow and green, so green is v = 0.8, blue is 0.8 * (1 - 0.5) = 0.4 and red is 0.8 * (1 -
    // 0.5 * 0.5) = 0.6. Grey has no hue of its own and reads back as 0.
    const std::vector<Case> cases = {
        {0.f, 1.f, 1.f, Color(1.f, 0.f, 0.f)},       {1.f / 6.f, 1.f, 1.f, Color(1.f, 1.f, 0.f)},
        {1.f / 3.f, 1.f, 1.f, Color(0.f, 1.f, 0.f)}, {0.5f, 1.f, 1.f, Color(0.f, 1.f, 1.f)},
        {2.f / 3.f, 1.f, 1.f, Color(0.f, 0.f, 1.f)}, {5.f / 6.f, 1.f, 1.f, Color(1.f, 0.f, 1.f)},
        {0.f, 0.f, 0.5f, Color(0.5f, 0.5f, 0.5f)},   {0.25f, 0.5f, 0.8f, Color(0.6f, 0.8f, 0.4f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rgb.ToString());
        EXPECT_TRUE(Color::HSVToRGB(c.h, c.s, c.v) == c.rgb) << Color::HSVToRGB(c.h, c.s, c.v).ToString();
        // No row expects -1, so an output left unwritten fails the checks.
        float h = -1.f, s = -1.f, v = -1.f;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
    EXPECT_TRUE(Color::HSVToRGB(1.f, 1.f, 1.f) == Color::red());  // hue wraps
    EXPECT_TRUE(Color::HSVToRGB(1.25f, 0.5f, 0.8f) == Color(0.6f, 0.8f, 0.4f));
}

}  // namespace
}  // namespace engine
