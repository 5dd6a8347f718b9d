/*
 * Checks text layout from line breaking to finished pixels. Most tests fill a TextSettings, pass
 * it to TextLayout::Build and look at the lines and glyphs, and some go on to Rasterize and
 * measure the ink. Expected values are mostly derived at run time from measured widths, font
 * metrics or a second layout, so they follow the installed font and are not fixed pixel counts.
 * Glyph bitmaps serve as identities: equal bitmaps mean the same drawn shape. The fallback font
 * list is shared state, and the test that changes it must put it back.
 */
#include "engine/render/text/text_layout.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/text/font.hpp"
#include "engine/render/text/font_face.hpp"
#include "engine/testing/harness.hpp"
#include "text_test_support.hpp"

namespace {

using engine::TextAnchor;
using engine::TextLayout;
using engine::TextSettings;
using text_test::FindInkInBox;
using text_test::LineWidth;

// The size is in layout units; Build multiplies it by the pixel scale, which the tests leave at
// its default unless scaling is what they check.
TextSettings Settings(int size, engine::Vector2 box = {}) {
    TextSettings s;
    s.fontSize = size;
    s.boxSize = box;
    return s;
}

// Gathers the lines into one vector, so a wrong break shows the complete result in the failure
// message.
std::vector<std::string> LineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines()) out.push_back(line.text);
    return out;
}

// ---- line breaking ----

struct WrapCase {
    const char* name;
    const char* text;
    // The box is as wide as this text's line plus a little, so the expected breaks follow from it.
    const char* widthOf;
    std::vector<std::string> lines;
    // False when a word had to be cut, even though each resulting piece lies within the box.
    bool fits;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class WordWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WordWrap, BreaksWhereTheBoxEnds) {
    const WrapCase& c = GetParam();
    TextSettings s = Settings(20);
    // The two extra pixels keep the measured text from breaking on a rounding difference. The
    // height of 1000 is ample for these few lines, so only the width can make the text not fit.
    s.boxSize = {static_cast<float>(LineWidth(c.widthOf, s) + 2), 1000.f};
    TextLayout layout = TextLayout::Build(c.text, s);
    EXPECT_EQ(LineTexts(layout), c.lines);
    EXPECT_EQ(layout.fits(), c.fits);
    for (const auto& line : layout.lines()) EXPECT_LE(line.width, layout.boxWidth()) << line.text;
}

// The space at a break belongs to neither line: "one two three four" becomes "one two" and "three
// four". Chinese text may break between any two of these characters and still counts as fitting,
// while cutting "abcdefgh" in half does not.
INSTANTIATE_TEST_SUITE_P(
    Boxes, WordWrap,
    ::testing::Values(
        WrapCase{"FitsOnOneLine", "one two three", "one two three", {"one two three"}, true},
        WrapCase{"BreaksAtSpaces", "one two three four", "three four", {"one two", "three four"}, true},
        WrapCase{"WordPerLine", "aa bb cc", "aa", {"aa", "bb", "cc"}, true},
        WrapCase{"NewlinesKeptAndWrapped", "one two\nthree", "one two", {"one two", "three"}, true},
        WrapCase{"EmptyLineKept", "a\n\nb", "a", {"a", "", "b"}, true},
        WrapCase{"LongWordIsCut", "abcdefgh", "abcd", {"abcd", "efgh"}, false},
        WrapCase{"CyrillicWords", "Привет мир друзья", "Привет мир", {"Привет мир", "друзья"}, true},
        WrapCase{"CjkBreaksBetweenCharacters", "中文中文中文", "中文中", {"中文中", "文中文"}, true}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(TextLayout, OverflowKeepsLinesWhole) {
    // Forty units are too narrow for the three words at size 20, so keeping one line must leave it
    // wider than the box.
    TextSettings s = Settings(20, {40.f, 200.f});
    s.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    TextLayout layout = TextLayout::Build("one two three", s);
    ASSERT_EQ(layout.lines().size(), 1u);
    EXPECT_GT(layout.lines()[0].width, 40);
    EXPECT_FALSE(layout.fits());
}

TEST(TextLayout, TruncateDropsLinesThatDoNotFitAndOverflowKeepsThem) {
    TextSettings s = Settings(20);
    // The first line needs the height and each further one a line skip. Two lines take height +
    // skip and three would take height + 2 skips, so the box built from these values is about half
    // a skip short of the third.
    const int lineHeight = engine::FontFace::Get(engine::Font::Default()->path(), 20, 0)->height();
    const int lineSkip = engine::FontFace::Get(engine::Font::Default()->path(), 20, 0)->lineSkip();
    // Room for two whole lines, not three.
    s.boxSize = {500.f, static_cast<float>(lineHeight + lineSkip + lineSkip / 2)};
    TextLayout truncated = TextLayout::Build("one\ntwo\nthree", s);
    EXPECT_EQ(LineTexts(truncated), (std::vector<std::string>{"one", "two"}));
    // Dropping a line counts as not fitting, although the lines that remain lie inside the box.
    EXPECT_FALSE(truncated.fits());
    s.verticalOverflow = engine::VerticalWrapMode::Overflow;
    EXPECT_EQ(TextLayout::Build("one\ntwo\nthree", s).lines().size(), 3u);
}

TEST(TextLayout, LineSpacingScalesTheLineAdvance) {
    TextSettings s = Settings(30);
    // Changes the spacing in the shared settings and returns the distance between the first and
    // second line. The positive results show that y grows downwards in line positions.
    auto secondLineY = [&](float spacing) {
        s.lineSpacing = spacing;
        TextLayout layout = TextLayout::Build("a\nb", s);
        EXPECT_EQ(layout.lines().size(), 2u);
        return layout.lines()[1].y - layout.lines()[0].y;
    };
    const int single = secondLineY(1.f);
    EXPECT_GT(single, 30);
    // The single advance is measured first and serves as the unit. One pixel of tolerance allows
    // for rounding.
    EXPECT_NEAR(secondLineY(2.f), 2 * single, 1);
    EXPECT_NEAR(secondLineY(0.5f), single / 2, 1);
}

TEST(TextLayout, PixelScaleScalesEverything) {
    TextSettings s = Settings(20, {300.f, 100.f});
    TextLayout one = TextLayout::Build("Hello world", s, 1.f);
    TextLayout two = TextLayout::Build("Hello world", s, 2.f);
    // The scale affects pixel values only: 20 becomes 40 pixels and the box 300 becomes 600, while
    // fontSize stays at 20. Line widths may miss an exact doubling by a few pixels, because glyphs
    // are measured anew at the larger size.
    EXPECT_EQ(two.pixelFontSize(), 40);
    EXPECT_EQ(two.fontSize(), 20);
    EXPECT_EQ(two.boxWidth(), 600);
    EXPECT_NEAR(two.lines()[0].width, 2 * one.lines()[0].width, 4);
}

// ---- alignment ----

struct AlignCase {
    TextAnchor anchor;
    float x;  // 0 left, 0.5 centre, 1 right
    float y;  // 0 bottom, 0.5 middle, 1 top (y up, as the image is)
};

// Prints the anchor's name, so a failing case can be recognised without decoding an enum number.
void PrintTo(const AlignCase& c, std::ostream* out) { *out << text_test::AnchorName(c.anchor); }

class NineAlignments : public ::testing::TestWithParam<AlignCase> {};

TEST_P(NineAlignments, PlaceTheInkInTheBox) {
    const AlignCase& c = GetParam();
    const int boxW = 400, boxH = 300;
    TextSettings s = Settings(40, {static_cast<float>(boxW), static_cast<float>(boxH)});
    s.alignment = c.anchor;
    TextLayout layout = TextLayout::Build("HI", s);
    text_test::InkBox ink = FindInkInBox(layout.Rasterize());
    ASSERT_FALSE(ink.empty);
    // Both ends are part of the ink, hence the added one: columns 10 to 19 make a width of 10.
    const int inkW = ink.xMax - ink.xMin + 1;
    const int inkH = ink.yMax - ink.yMin + 1;
    // Where the ink would start if it filled the box's free space by the fraction; the glyph's side
    // bearings and the line's descent and line gap leave a few pixels of slack.
    const float expectedLeft = (boxW - inkW) * c.x;
    // With ink 30 high in the 300 box, the fractions 0, 0.5 and 1 give 0, 135 and 270.
    const float expectedBottom = (boxH - inkH) * c.y;
    EXPECT_NEAR(ink.xMin, expectedLeft, 6) << "x of " << text_test::AnchorName(c.anchor);
    // The vertical tolerance is wider because a whole line is aligned, and "HI" leaves the room
    // for descenders below it unused.
    EXPECT_NEAR(ink.yMin, expectedBottom, 14) << "y of " << text_test::AnchorName(c.anchor);
    // The tolerances alone would accept ink a few pixels outside, so the box edges are checked
    // separately.
    EXPECT_GE(ink.xMin, 0);
    EXPECT_LT(ink.xMax, boxW);
    EXPECT_GE(ink.yMin, 0);
    EXPECT_LT(ink.yMax, boxH);
}

INSTANTIATE_TEST_SUITE_P(Anchors, NineAlignments,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0.f, 1.f},
                                           AlignCase{TextAnchor::UpperCenter, 0.5f, 1.f},
                                           AlignCase{TextAnchor::UpperRight, 1.f, 1.f},
                                           AlignCase{TextAnchor::MiddleLeft, 0.f, 0.5f},
                                           AlignCase{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                                           AlignCase{TextAnchor::MiddleRight, 1.f, 0.5f},
                                           AlignCase{TextAnchor::LowerLeft, 0.f, 0.f},
                                           AlignCase{TextAnchor::LowerCenter, 0.5f, 0.f},
                                           AlignCase{TextAnchor::LowerRight, 1.f, 0.f}),
                         [](const auto& info) { return std::string(text_test::AnchorName(info.param.anchor)); });

TEST(TextLayout, EachLineIsAlignedOnItsOwn) {
    TextSettings s = Settings(20, {400.f, 200.f});
    s.alignment = TextAnchor::UpperRight;
    TextLayout layout = TextLayout::Build("a\nlonger line", s);
    ASSERT_EQ(layout.lines().size(), 2u);
    // Right alignment is exact: start plus width is the box width for the short line and the long
    // one alike.
    for (const auto& line : layout.lines()) EXPECT_EQ(line.x + line.width, 400) << line.text;
    s.alignment = TextAnchor::UpperCenter;
    TextLayout centred = TextLayout::Build("a\nlonger line", s);
    for (const auto& line : centred.lines()) {
        EXPECT_NEAR(line.x + line.width / 2.f, 200.f, 1.f) << line.text;
    }
}

// ---- best fit ----

struct FitCase {
    const char* name;
    const char* text;
    engine::Vector2 box;
    // May be given in either order, so users of a case sort the two before treating them as a
    // range.
    int minSize, maxSize;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class BestFit : public ::testing::TestWithParam<FitCase> {};

// The largest size that fits, found the slow way: every size from the top down.
int LargestFittingSize(const FitCase& c) {
    // The loop stops above the lower bound and returns that bound untested, since it is the answer
    // even when it does not fit. For the range 12 to 40 in a tiny box the result is 12.
    const int low = std::min(c.minSize, c.maxSize), high = std::max(c.minSize, c.maxSize);
    for (int size = high; size > low; --size) {
        if (TextLayout::Build(c.text, Settings(size, c.box)).fits()) return size;
    }
    return low;
}

TEST_P(BestFit, PicksTheLargestSizeThatFits) {
    const FitCase& c = GetParam();
    // The size of 14 is only a starting value; with bestFit on, the result must come from the
    // range below.
    TextSettings s = Settings(14, c.box);
    s.bestFit = true;
    s.minSize = c.minSize;
    s.maxSize = c.maxSize;
    TextLayout layout = TextLayout::Build(c.text, s);
    EXPECT_EQ(layout.fontSize(), LargestFittingSize(c));
    EXPECT_GE(layout.fontSize(), std::min(c.minSize, c.maxSize));
    EXPECT_LE(layout.fontSize(), std::max(c.minSize, c.maxSize));
    // The smallest size is used whether or not it fits, so fitting can be demanded only of larger
    // results.
    if (layout.fontSize() > std::min(c.minSize, c.maxSize)) {
        EXPECT_TRUE(layout.fits());
        EXPECT_LE(layout.blockHeight(), static_cast<int>(c.box.y));
    }
}

// The rows vary what limits the size: the maximum, the height, the width, wrapping or nothing that
// fits. The last row gives 90 as minimum and 20 as maximum, and is read as 20 to 90.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BestFit,
    ::testing::Values(FitCase{"RoomyBoxGetsMax", "Play", {800.f, 400.f}, 10, 60},
                      FitCase{"ShortBoxLimitsHeight", "Play", {800.f, 50.f}, 10, 60},
                      FitCase{"NarrowBoxLimitsWidth", "Play again", {120.f, 400.f}, 10, 60},
                      FitCase{"WrapsToFit", "Tap the red plane to start", {300.f, 200.f}, 10, 80},
                      FitCase{"TinyBoxGetsMin", "Tap the red plane", {20.f, 10.f}, 12, 40},
                      FitCase{"Cyrillic", "Нажми на красный самолёт", {260.f, 120.f}, 10, 70},
                      FitCase{"SwappedRangeIsRead", "Go", {300.f, 100.f}, 90, 20}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(BestFitSizes, KnownEnds) {
    TextSettings s = Settings(14, {800.f, 400.f});
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 60;
    // Checks both ends with fixed numbers, independent of the slow search: a roomy box must give
    // the maximum and a box of 10 by 5 the minimum.
    EXPECT_EQ(TextLayout::Build("Play", s).fontSize(), 60);
    s.boxSize = {10.f, 5.f};
    EXPECT_EQ(TextLayout::Build("Play", s).fontSize(), 10);
    // A taller box never picks a smaller size.
    int previous = 0;
    // The width of 2000 is far more than the word needs, so height is the only limit that changes
    // between passes.
    for (float height : {20.f, 40.f, 80.f, 160.f}) {
        s.boxSize = {2000.f, height};
        const int size = TextLayout::Build("Play", s).fontSize();
        EXPECT_GE(size, previous) << height;
        previous = size;
    }
}

// ---- colour, bold, outline ----

TEST(TextLayout, ColourTagsColourTheirGlyphs) {
    TextSettings s = Settings(40);
    s.color = engine::Color::white();
    TextLayout layout = TextLayout::Build("<color=#FF0000>II</color><color=#0000FF>II</color>", s);
    engine::TextImage image = layout.Rasterize();
    const engine::Texture2D& tex = *image.texture;
    int red = 0, blue = 0, other = 0;
    // Both halves hold the same two letters, so the colours should meet in the middle of the line.
    const int half = layout.lines()[0].width / 2;
    for (int y = 0; y < tex.height(); ++y) {
        for (int x = 0; x < tex.width(); ++x) {
            const engine::Color32 p = tex.GetPixel32(x, y);
            // Skips the background and the faint edge pixels, where rounding could disturb the
            // pure colours compared next.
            if (p.a < 200) continue;
            if (p.r == 255 && p.g == 0 && p.b == 0 && x < half) {
                ++red;
            } else if (p.r == 0 && p.g == 0 && p.b == 255 && x >= half) {
                ++blue;
            } else {
                // Also catches a right colour in the wrong half, so a count of zero proves the
                // position as well as the hue.
                ++other;
            }
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(blue, 50);
    EXPECT_EQ(other, 0);
}

TEST(TextLayout, BoldIsWiderAndHeavier) {
    TextSettings s = Settings(40);
    TextLayout regular = TextLayout::Build("Wide", s);
    TextLayout bold = TextLayout::Build("<b>Wide</b>", s);
    EXPECT_GT(bold.lines()[0].width, regular.lines()[0].width);
    // Compares the number of inked pixels, because a greater width alone could come from wider
    // spacing.
    EXPECT_GT(text_test::FindInk(*bold.Rasterize().texture).count,
              text_test::FindInk(*regular.Rasterize().texture).count);
    s.bold = true;
    // The setting and the tag must lead to the same bold face, which equal widths confirm.
    EXPECT_EQ(TextLayout::Build("Wide", s).lines()[0].width, bold.lines()[0].width);
}

TEST(TextLayout, UnknownTagIsDrawnAsText) {
    TextSettings s = Settings(20);
    EXPECT_EQ(TextLayout::Build("<wave>hi", s).lines()[0].text, "<wave>hi");
    // The drawn width is compared too, since the line's text could keep a tag that is left out of
    // the glyphs.
    EXPECT_GT(TextLayout::Build("<wave>hi", s).lines()[0].width, TextLayout::Build("hi", s).lines()[0].width);
}

TEST(TextLayout, OutlineDrawsAroundTheInkInItsColour) {
    TextSettings s = Settings(40, {300.f, 100.f});
    s.alignment = TextAnchor::MiddleCenter;
    s.color = engine::Color::white();
    // Built before the outline is set, so it gives the bare ink bounds for comparison.
    TextLayout plain = TextLayout::Build("O", s);
    s.outlineColor = engine::Color::black();
    s.outlineDistance = {3.f, 3.f};
    TextLayout outlined = TextLayout::Build("O", s);
    text_test::InkBox a = FindInkInBox(plain.Rasterize());
    engine::TextImage image = outlined.Rasterize();
    text_test::InkBox b = FindInkInBox(image);
    // Ink is measured in box coordinates, which makes the two images comparable even if their
    // textures start at different places. An outline distance of 3 moves every side out by 3
    // pixels.
    EXPECT_EQ(b.xMin, a.xMin - 3);
    EXPECT_EQ(b.xMax, a.xMax + 3);
    EXPECT_EQ(b.yMin, a.yMin - 3);
    EXPECT_EQ(b.yMax, a.yMax + 3);
    // The outer edge is the outline's colour, the middle of a stroke the text's.
    const int midY = (b.yMin + b.yMax) / 2 - static_cast<int>(image.offset.y);
    // GetPixel32 takes texture coordinates, so the offset of the image is subtracted from the box
    // position. With ink starting at 130 and an offset of 126, the column read is 4.
    const engine::Color32 edge = image.texture->GetPixel32(b.xMin - static_cast<int>(image.offset.x), midY);
    EXPECT_EQ(edge.r, 0);
    EXPECT_GT(edge.a, 100);
    // The outline is black and has no red, so an opaque pixel with full red can come only from the
    // text's own fill.
    int white = 0;
    for (int x = 0; x < image.texture->width(); ++x) {
        const engine::Color32 p = image.texture->GetPixel32(x, midY);
        if (p.a == 255 && p.r == 255) ++white;
    }
    EXPECT_GT(white, 0);
}

// ---- scripts and fonts ----

TEST(TextLayout, CyrillicRendersFromTheFontItself) {
    auto font = engine::Font::Default();
    // Asks the font itself, so the glyphs cannot owe their shapes to a fallback font.
    for (char32_t c : std::u32string(U"Привет")) EXPECT_TRUE(font->HasGlyph(c)) << static_cast<int>(c);
    TextLayout layout = TextLayout::Build("Привет", Settings(32));
    ASSERT_EQ(layout.glyphs().size(), 6u);
    // Taken at the same path and size as the layout, because the bitmaps can be matched only
    // within one face.
    auto box = engine::FontFace::Get(font->path(), 32, 0)->PlaceholderBox();
    for (const auto& glyph : layout.glyphs()) EXPECT_NE(glyph.bitmap, box);
    EXPECT_GT(text_test::FindInk(*layout.Rasterize().texture).count, 200);
}

TEST(TextLayout, CjkFallsBackToAFontThatHasIt) {
    // Stops here when no fallback font is installed, as the rest would then compare placeholder
    // boxes with themselves.
    ASSERT_FALSE(engine::Font::FallbackPaths().empty()) << "no fallback font installed";
    auto font = engine::Font::Default();
    EXPECT_FALSE(font->HasGlyph(U'中'));
    TextLayout withFallback = TextLayout::Build("中文", Settings(32));
    const int fallbackInk = text_test::FindInk(*withFallback.Rasterize().texture).count;
    EXPECT_GT(fallbackInk, 100);

    // Without fallbacks the same characters are placeholder boxes: other pixels.
    const std::vector<std::string> installed = engine::Font::FallbackPaths();
    // The list is shared by all layouts. It is restored straight after the one build that needs it
    // empty, before any assertion that could leave the test early.
    engine::Font::SetFallbackPaths({});
    TextLayout boxes = TextLayout::Build("中文", Settings(32));
    engine::Font::SetFallbackPaths(installed);
    auto placeholder = engine::FontFace::Get(font->path(), 32, 0)->PlaceholderBox();
    ASSERT_EQ(boxes.glyphs().size(), 2u);
    EXPECT_EQ(boxes.glyphs()[0].bitmap, placeholder);
    ASSERT_EQ(withFallback.glyphs().size(), 2u);
    EXPECT_NE(withFallback.glyphs()[0].bitmap, placeholder);
}

TEST(TextLayout, RightToLeftWordsReadFromTheRight) {
    TextSettings s = Settings(32);
    TextLayout first = TextLayout::Build("שלום", s);
    TextLayout second = TextLayout::Build("עולם", s);
    TextLayout both = TextLayout::Build("שלום עולם", s);
    // A whole Hebrew word is drawn as one glyph and the space as none, so two words give two
    // glyphs. The later index accesses rely on these counts.
    ASSERT_EQ(first.glyphs().size(), 1u);
    ASSERT_EQ(both.glyphs().size(), 2u);
    // The first word in reading order is drawn on the right.
    EXPECT_EQ(both.glyphs()[1].bitmap, first.glyphs()[0].bitmap);
    // Glyphs are stored from left to right, so index 0 is the word read second. The line's text,
    // in contrast, keeps the reading order.
    EXPECT_EQ(both.glyphs()[0].bitmap, second.glyphs()[0].bitmap);
    EXPECT_LT(both.glyphs()[0].x, both.glyphs()[1].x);
    EXPECT_EQ(both.lines()[0].text, "שלום עולם");
}

TEST(TextLayout, ParagraphDirectionFollowsItsFirstLetter) {
    TextSettings s = Settings(32);
    TextLayout hebrew = TextLayout::Build("שלום", s);
    TextLayout latin = TextLayout::Build("ab", s);
    ASSERT_EQ(hebrew.glyphs().size(), 1u);
    // Finds the word by its bitmap, because its index changes with the paragraph direction.
    // ADD_FAILURE records the failure without leaving the function, so a value must still be
    // returned.
    auto hebrewX = [&](const TextLayout& layout) {
        for (const auto& g : layout.glyphs()) {
            if (g.bitmap == hebrew.glyphs()[0].bitmap) return g.x;
        }
        ADD_FAILURE() << "the Hebrew word is not drawn";
        return 0;
    };
    // Looks for the bitmap of "a", the leftmost glyph of "ab", to locate the Latin part in the
    // same way.
    auto firstLatinX = [&](const TextLayout& layout) {
        for (const auto& g : layout.glyphs()) {
            if (g.bitmap == latin.glyphs()[0].bitmap) return g.x;
        }
        ADD_FAILURE() << "the 'a' is not drawn";
        return 0;
    };
    // Starts right to left: the Hebrew word on the right, "ab" on its left and still reading "ab".
    TextLayout rtl = TextLayout::Build("שלום ab", s);
    EXPECT_GT(hebrewX(rtl), firstLatinX(rtl));
    // Two Latin letters and one Hebrew word make three glyphs. With "a" at index 0, the Latin pair
    // still reads left to right inside a right-to-left paragraph.
    ASSERT_EQ(rtl.glyphs().size(), 3u);
    EXPECT_EQ(rtl.glyphs()[0].bitmap, latin.glyphs()[0].bitmap);
    // Starts left to right: "ab" first on the left.
    TextLayout ltr = TextLayout::Build("ab שלום", s);
    EXPECT_LT(firstLatinX(ltr), hebrewX(ltr));
    // Each paragraph decides for itself.
    TextLayout both = TextLayout::Build("ab שלום\nשלום ab", s);
    // Three glyphs per paragraph, stored one line after the other: 0 to 2 belong to the first and
    // 3 to 5 to the second. Both lines start with "a" on the left and end with the Hebrew word,
    // although their source order differs.
    ASSERT_EQ(both.glyphs().size(), 6u);
    EXPECT_EQ(both.glyphs()[0].bitmap, latin.glyphs()[0].bitmap);
    EXPECT_EQ(both.glyphs()[3].bitmap, latin.glyphs()[0].bitmap);
    EXPECT_EQ(both.glyphs()[5].bitmap, hebrew.glyphs()[0].bitmap);
}

TEST(TextLayout, ArabicIsShapedAsJoinedLetters) {
    TextSettings s = Settings(32);
    TextLayout word = TextLayout::Build("سلام", s);
    // The four letters are shaped together and drawn as a single glyph, as with the Hebrew words.
    ASSERT_EQ(word.glyphs().size(), 1u);
    EXPECT_GT(text_test::FindInk(*word.Rasterize().texture).count, 100);
    // Joined forms are narrower than the isolated letters side by side.
    int isolated = 0;
    // Each letter is measured as a text of its own, so it takes its isolated form.
    for (const char* letter : {"س", "ل", "ا", "م"}) isolated += LineWidth(letter, s);
    EXPECT_LT(word.lines()[0].width, isolated);
}

TEST(TextLayout, BlankTextDrawsAnEmptyBox) {
    TextLayout layout = TextLayout::Build("", Settings(20, {100.f, 50.f}));
    // Empty text has no lines at all, yet the image still gets the full size of the box and holds
    // no ink.
    EXPECT_TRUE(layout.lines().empty());
    engine::TextImage image = layout.Rasterize();
    ASSERT_TRUE(image.texture);
    EXPECT_EQ(image.texture->width(), 100);
    EXPECT_EQ(image.texture->height(), 50);
    EXPECT_TRUE(text_test::FindInk(*image.texture, 1).empty);
}

TEST(TextLayout, BadSettingsLogAndStillDraw) {
    engine::testing::Harness h;
    // Every value here is out of range or not a number, so the layout has to replace or limit each
    // one before using it in arithmetic.
    TextSettings s = Settings(100000, {std::nanf(""), -5.f});
    s.lineSpacing = std::nanf("");
    s.outlineDistance = {std::numeric_limits<float>::infinity(), 0.f};
    s.outlineColor = engine::Color::black();
    // The negative scale is the one setting whose log message is checked.
    TextLayout layout = TextLayout::Build("Big\ntext", s, -1.f);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "pixel scale"));
    // The size of 100000 is cut to the largest the face allows, and the scale of -1 must not turn
    // the result negative.
    EXPECT_EQ(layout.pixelFontSize(), engine::FontFace::kMaxSize);
    // The text has one line break, so two lines mean that the NaN width did not cause extra
    // wrapping.
    ASSERT_EQ(layout.lines().size(), 2u);
    // A NaN spacing passed on would spoil the position of the second line, so it must still come
    // out below the first.
    EXPECT_GT(layout.lines()[1].y, layout.lines()[0].y);
    engine::TextImage image = layout.Rasterize();
    ASSERT_TRUE(image.texture);
    // The cap on the image size has to hold despite the infinite outline distance, which would
    // otherwise ask for a texture without bound.
    EXPECT_LE(image.texture->width(), TextLayout::kMaxImageSize);
    EXPECT_LE(image.texture->height(), TextLayout::kMaxImageSize);
    EXPECT_FALSE(text_test::FindInk(*image.texture).empty);
}

}  // namespace
