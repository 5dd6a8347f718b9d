/*
 * Checks how Font::Load turns a name or path into a font file, and what text looks like when that
 * file cannot be used. The cases move from names mapped to the installed DejaVu fonts, through
 * fonts found under the resource root, to unknown names, absent files and damaged ones. A Harness
 * in most tests counts error logs, since a fallback can return a usable font and only the log
 * tells it from a proper match. The last tests carry a font on through layout and rasterising to
 * show that boxes are really drawn.
 */
#include "engine/render/text/font.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/text/text_layout.hpp"
#include "engine/storage/resources.hpp"
#include "engine/testing/harness.hpp"
#include "text_test_support.hpp"

namespace {

// Absolute system paths, so these tests need the DejaVu fonts installed in this folder.
const std::string kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct NameCase {
    const char* name;
    std::string file;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class FontNames : public ::testing::TestWithParam<NameCase> {};

// An unknown name ends at DejaVuSans as well, so the right path alone would not prove a mapping.
// The absence of errors does.
TEST_P(FontNames, MapToDejaVu) {
    engine::testing::Harness h;
    auto font = engine::Font::Load(GetParam().name);
    EXPECT_EQ(font->path(), GetParam().file);
    EXPECT_FALSE(font->isMissing());
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(SceneNames, FontNames,
                         ::testing::Values(NameCase{"Arial", kRegular}, NameCase{"Arial.ttf", kRegular},
                                           NameCase{"LegacyRuntime.ttf", kRegular},
                                           NameCase{"LiberationSans", kRegular},
                                           NameCase{"DejaVuSans", kRegular},
                                           NameCase{"dejavusans.ttf", kRegular},
                                           NameCase{"DejaVuSans-Bold", kBold}, NameCase{"Arial Bold", kBold},
                                           NameCase{"LiberationSans-Bold", kBold}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "Arial Bold" becomes "Arial_Bold". The cast matters because isalnum
                             // is undefined for negative char values.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(Font, SameNameGivesTheSameFontAndRegularHasABoldCompanion) {
    auto a = engine::Font::Load("Arial");
    // Compares what the two calls return, not the paths, so a second font made from the same file
    // would fail.
    EXPECT_EQ(a, engine::Font::Load("Arial"));
    EXPECT_EQ(a->boldPath(), kBold);
}

TEST(Font, OtherNamesAreFoundAsResourceFonts) {
    engine::testing::Harness h;
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "text_font_resources";
    std::filesystem::create_directories(root / "Fonts");
    // A real font under a new name, so that HasGlyph has something to find. Overwriting lets the
    // test run again in a temp folder that still holds the earlier copy.
    std::filesystem::copy_file(kBold, root / "Fonts" / "Title.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    engine::Resources::SetRoot(root);
    // A bare name is looked up in the Fonts folder, and a name that already includes the folder
    // reaches the same file.
    for (const char* name : {"Title", "Fonts/Title"}) {
        auto font = engine::Font::Load(name);
        EXPECT_EQ(std::filesystem::path(font->path()).filename(), "Title.ttf") << name;
        EXPECT_TRUE(font->HasGlyph(U'A')) << name;
    }
    // The root is static, so it is cleared here for the tests that follow.
    engine::Resources::SetRoot({});
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

TEST(Font, UnknownNameLogsOnceAndUsesDejaVuSans) {
    engine::testing::Harness h;
    auto first = engine::Font::Load("ComicPlanet");
    // The repeated load must return the first result without logging again, hence one error for
    // two calls.
    auto second = engine::Font::Load("ComicPlanet");
    EXPECT_EQ(first->path(), kRegular);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "ComicPlanet"));
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1);
}

TEST(Font, MissingFileLogsOnceAndDrawsPlaceholderBoxes) {
    engine::testing::Harness h;
    // An absent file given by path yields a font marked as missing, unlike an unknown name, which
    // is replaced by DejaVuSans.
    auto font = engine::Font::Load("/nowhere/Missing.ttf");
    EXPECT_TRUE(font->isMissing());
    engine::TextSettings s;
    s.font = font;
    s.fontSize = 30;
    s.boxSize = {300.f, 100.f};
    engine::TextLayout layout = engine::TextLayout::Build("Hi there", s);
    // A second layout and a second load come before the count, so an error repeated by either
    // would show up as more than one.
    engine::TextLayout again = engine::TextLayout::Build("Hi there", s);
    engine::Font::Load("/nowhere/Missing.ttf");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "Missing.ttf"));
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1);

    // One box per visible character, laid out like text.
    ASSERT_EQ(layout.glyphs().size(), 7u);
    EXPECT_EQ(layout.lines()[0].text, "Hi there");
    EXPECT_LT(layout.glyphs()[0].x, layout.glyphs()[1].x);
    text_test::InkBox ink = text_test::FindInkInBox(layout.Rasterize());
    EXPECT_FALSE(ink.empty);
}

TEST(Font, DamagedFileLogsAndDrawsPlaceholderBoxes) {
    engine::testing::Harness h;
    const std::string path = ::testing::TempDir() + "/damaged_font.ttf";
    {
        // Closed before the load, so that the buffered text is on disk when the font is opened.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("this is not a font", file);
        std::fclose(file);
    }
    engine::TextSettings s;
    s.font = engine::Font::Load(path);
    s.fontSize = 24;
    engine::TextLayout layout = engine::TextLayout::Build("ok", s);
    // Builds the text at a second size from a copy of the settings. The one error expected below
    // must therefore cover both sizes, not one for each.
    engine::TextLayout bigger = engine::TextLayout::Build("ok", [&] {
        engine::TextSettings t = s;
        t.fontSize = 48;
        return t;
    }());
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "damaged_font.ttf"));
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1);
    EXPECT_EQ(layout.glyphs().size(), 2u);
    EXPECT_FALSE(text_test::FindInk(*bigger.Rasterize().texture).empty);
}

}  // namespace
