#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/screen.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/testing/harness.hpp"
#include "render_test_support.hpp"

namespace {

TEST(Sprite, CreateGivesSizeInUnitsFromPixelsPerUnit) {
    engine::testing::Harness h;
    auto texture = std::make_shared<engine::Texture2D>(256, 128);
    auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 128, 64), {0.5f, 0.f}, 64.f);
    EXPECT_FLOAT_EQ(sprite->size().x, 2.f);
    EXPECT_FLOAT_EQ(sprite->size().y, 1.f);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_FALSE(sprite->isPlaceholder());
    engine::Bounds b = sprite->bounds();
    EXPECT_FLOAT_EQ(b.min().x, -1.f);
    EXPECT_FLOAT_EQ(b.min().y, 0.f);

    // A rect outside the texture falls back to the whole texture, with an error.
    auto whole = engine::Sprite::Create(texture, engine::Rect(200, 0, 100, 10));
    EXPECT_EQ(whole->rect(), engine::Rect(0, 0, 256, 128));
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1);
}

TEST(SpriteLibrary, SvgBasePixelsAreTheFilesOwnSize) {
    engine::testing::Harness h;
    auto rocket = engine::SpriteLibrary::Load("Demo/rocket");
    ASSERT_FALSE(rocket->isPlaceholder());
    EXPECT_EQ(rocket->name, "rocket");
    EXPECT_EQ(rocket->texture()->width(), 200);
    EXPECT_EQ(rocket->texture()->height(), 320);
    EXPECT_FLOAT_EQ(rocket->size().y, 3.2f);
    EXPECT_TRUE(rocket->texture()->isVector());
    // The window in the rocket's body is sky blue (#8FD3FF) at (100, 140) from the top of the file.
    engine::Color32 window = rocket->texture()->GetPixel32(100, 320 - 140);
    EXPECT_NEAR(window.r, 0x8F, 2);
    EXPECT_NEAR(window.g, 0xD3, 2);
    EXPECT_NEAR(window.b, 0xFF, 2);
    // Corners outside the shape stay transparent.
    EXPECT_EQ(rocket->texture()->GetPixel32(199, 0).a, 0);
    EXPECT_EQ(engine::SpriteLibrary::Load("Demo/rocket"), rocket);  // cached
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

TEST(SpriteLibrary, MissingSpriteLogsOnceAndGivesThePlaceholder) {
    engine::testing::Harness h;
    auto first = engine::SpriteLibrary::Load("Demo/no_such_sprite");
    auto second = engine::SpriteLibrary::Load("Demo/no_such_sprite");
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_EQ(first, second);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "Demo/no_such_sprite"));
    // Magenta and black checker.
    EXPECT_EQ(first->texture()->GetPixel32(0, 0), engine::Color32(255, 0, 255, 255));
    EXPECT_EQ(first->texture()->GetPixel32(30, 0), engine::Color32(0, 0, 0, 255));
}

struct BadFileCase {
    const char* file;
    std::string bytes;
};

TEST(SpriteLibrary, DamagedFilesLogAndGiveThePlaceholder) {
    const std::vector<BadFileCase> cases = {
        {"broken.svg", "<svg this is not xml"},
        {"empty.svg", ""},
        {"broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "garbage that is no PNG chunk"},
        {"text.png", "hello"},
        {"picture.bmp", "BM"},
    };
    for (const BadFileCase& c : cases) {
        engine::testing::Harness h;
        std::filesystem::path file = h.dataDir() / c.file;
        std::ofstream(file, std::ios::binary) << c.bytes;
        auto sprite = engine::SpriteLibrary::LoadFile(file);
        EXPECT_TRUE(sprite->isPlaceholder()) << c.file;
        EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1) << c.file;
        EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, c.file)) << c.file;
    }
}

TEST(SpriteLibrary, PngKeepsItsPixelsRightSideUp) {
    engine::testing::Harness h;
    // Write a PNG through the screenshot path and read it back as a sprite.
    engine::Screen::SetSize(4, 2);
    render_test::MakeCamera(1.f, engine::Color(0.f, 0.f, 1.f, 1.f));
    // A red sprite covering only the top half of the 2-unit-tall view.
    auto& top = render_test::MakeSprite("top", render_test::SolidSprite({255, 0, 0, 255}, 400, 100), {0, 0.5f, 0});
    (void)top;
    h.Step();
    std::filesystem::path file = h.dataDir() / "shot.png";
    ASSERT_TRUE(h.Screenshot(file.string()));
    auto sprite = engine::SpriteLibrary::LoadFile(file);
    ASSERT_FALSE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->texture()->width(), 4);
    EXPECT_EQ(sprite->texture()->GetPixel32(1, 1), engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(sprite->texture()->GetPixel32(1, 0), engine::Color32(0, 0, 255, 255));
}

}  // namespace
