/*
 * Checks the two steps that turn a marked-up string into styled text: splitting tags into spans
 * and converting between UTF-8 and code points. Both are driven by tables, where a row holds the
 * input and the full expected result. Span text comes back as code points and is encoded to UTF-8
 * before it is compared, so the markup tests also depend on the encoder. Input that cannot be
 * understood is kept or replaced in place: bad tags stay as text and bad bytes become U+FFFD.
 */
#include "engine/render/text/rich_text.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/math/color32.hpp"
#include "engine/render/text/utf8.hpp"

namespace {

using engine::Color;
using engine::Color32;

struct ExpectedSpan {
    std::string text;
    Color32 color;
    // The defaults let a row leave out the style when a span is plain.
    bool bold = false;
    bool italic = false;
};

struct MarkupCase {
    const char* name;
    const char* markup;
    std::vector<ExpectedSpan> spans;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const MarkupCase& c, std::ostream* out) { *out << c.name; }

// Eight-bit colours, so the results are compared as whole numbers after conversion and not as
// floats.
const Color32 kWhite{255, 255, 255, 255};
const Color32 kRed{255, 0, 0, 255};
const Color32 kBlue{0, 0, 255, 255};
const Color32 kOrange{255, 165, 0, 255};

class RichTextMarkup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextMarkup, SplitsIntoStyledSpans) {
    const MarkupCase& c = GetParam();
    const std::vector<engine::TextSpan> spans = engine::ParseRichText(c.markup, Color::white());
    // Stops the test on a different count, because the loop indexes both lists with the same i.
    ASSERT_EQ(spans.size(), c.spans.size()) << c.markup;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(engine::EncodeUtf8(spans[i].text), c.spans[i].text) << c.markup << " span " << i;
        EXPECT_EQ(Color32(spans[i].color), c.spans[i].color) << c.markup << " span " << i;
        EXPECT_EQ(spans[i].bold, c.spans[i].bold) << c.markup << " span " << i;
        EXPECT_EQ(spans[i].italic, c.spans[i].italic) << c.markup << " span " << i;
    }
}

// The last two hex digits are alpha, so 80 gives 128. Closing a tag returns to the style around
// it: in the nested red and blue case the final "r" is red again. A tag with a bad value or no
// opening partner stays in the text. In "x <<b>y</b>" the first bracket is text and the second
// opens the tag. Neighbouring text of equal style ends up in one span, so "a<b></b>b" gives "ab".
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextMarkup,
    ::testing::Values(
        MarkupCase{"Plain", "Hello", {{"Hello", kWhite}}},
        MarkupCase{"HexColour", "a<color=#FF0000>b</color>c", {{"a", kWhite}, {"b", kRed}, {"c", kWhite}}},
        MarkupCase{"HexWithAlpha", "<color=#0000FF80>x</color>", {{"x", Color32(0, 0, 255, 128)}}},
        MarkupCase{"NamedColourAnyCase", "<color=Orange>go</color>", {{"go", kOrange}}},
        MarkupCase{"QuotedValue", "<color=\"red\">hot</color>", {{"hot", kRed}}},
        MarkupCase{"Bold", "Tap <b>now</b>!", {{"Tap ", kWhite}, {"now", kWhite, true}, {"!", kWhite}}},
        MarkupCase{"Italic", "<i>soft</i>", {{"soft", kWhite, false, true}}},
        MarkupCase{"Nested", "<b><color=blue>B</color>b</b>", {{"B", kBlue, true}, {"b", kWhite, true}}},
        MarkupCase{"InnerColourWins",
                   "<color=red>r<color=blue>b</color>r</color>",
                   {{"r", kRed}, {"b", kBlue}, {"r", kRed}}},
        MarkupCase{"UnclosedLastsToTheEnd", "<color=red>all red", {{"all red", kRed}}},
        MarkupCase{"UnknownTagStaysText", "<wave>hi</wave>", {{"<wave>hi</wave>", kWhite}}},
        MarkupCase{"BadColourStaysText", "<color=#12>x</color>", {{"<color=#12>x</color>", kWhite}}},
        MarkupCase{"UnknownColourNameStaysText", "<color=sky>x", {{"<color=sky>x", kWhite}}},
        MarkupCase{"StrayEndTagStaysText", "a</b>c", {{"a</b>c", kWhite}}},
        MarkupCase{"LoneBracketsStayText", "1 < 2 > 0 <3", {{"1 < 2 > 0 <3", kWhite}}},
        MarkupCase{"DoubleOpenKeepsFirst", "x <<b>y</b>", {{"x <", kWhite}, {"y", kWhite, true}}},
        MarkupCase{"EmptyBoldLeavesNoSpan", "a<b></b>b", {{"ab", kWhite}}},
        MarkupCase{"Cyrillic", "<b>Привет</b>", {{"Привет", kWhite, true}}}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

TEST(RichText, OffKeepsTagsAsText) {
    // With the last argument false the tags are ordinary characters, and the base colour covers
    // the whole string as one span.
    auto spans = engine::ParseRichText("<b>x</b>", Color::red(), false);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(engine::EncodeUtf8(spans[0].text), "<b>x</b>");
    EXPECT_EQ(Color32(spans[0].color), kRed);
    EXPECT_FALSE(spans[0].bold);
}

TEST(RichText, EmptyTextHasNoSpans) {
    EXPECT_TRUE(engine::ParseRichText("", Color::white()).empty());
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string codepoints;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const Utf8Case& c, std::ostream* out) { *out << c.name; }

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, ReadsCodePointsAndReplacesDamage) {
    EXPECT_EQ(engine::DecodeUtf8(GetParam().bytes), GetParam().codepoints);
}

// D0 9F decodes as 0x10 shifted left by 6, plus 0x1F, which is 0x41F. Damage costs one U+FFFD per
// bad byte: the cut-off E4 B8 gives two and the surrogate ED A0 80 three. After the lone D0 the
// "A" survives, because reading resumes at the next byte. Two literals are split since a hex
// escape takes every hex digit after it, so "\xFFb" would be read as a single escape.
INSTANTIATE_TEST_SUITE_P(Bytes, Utf8Decoding,
                         ::testing::Values(Utf8Case{"Ascii", "Ab", U"Ab"},
                                           Utf8Case{"TwoByte", "\xD0\x9F", U"\u041F"},
                                           Utf8Case{"ThreeByte", "\xE4\xB8\xAD", U"\u4E2D"},
                                           Utf8Case{"FourByte", "\xF0\x9F\x9A\x80", U"\U0001F680"},
                                           Utf8Case{"BadLead",
                                                    "a\xFF"
                                                    "b",
                                                    U"a\uFFFDb"},
                                           Utf8Case{"MissingContinuation",
                                                    "\xD0"
                                                    "A",
                                                    U"\uFFFDA"},
                                           Utf8Case{"TruncatedAtEnd", "x\xE4\xB8", U"x\uFFFD\uFFFD"},
                                           Utf8Case{"Overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
                                           Utf8Case{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}),
                         [](const ::testing::TestParamInfo<Utf8Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(Utf8, RoundTripsEveryPlane) {
    // Holds characters of one, two, three and four bytes, so each encoded length goes through both
    // directions.
    const std::u32string text = U"A\u00E9\u041F\u4E2D\U0001F680";
    EXPECT_EQ(engine::DecodeUtf8(engine::EncodeUtf8(text)), text);
}

}  // namespace
