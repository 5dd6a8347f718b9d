/*
 * Writes pixels through one Texture2D call and reads them back through another, singly and as
 * whole arrays, so both sides must agree on the layout. Edge cases follow: a read outside the
 * texture takes the nearest edge pixel, while a write there changes nothing, and bad sizes or
 * array lengths are logged as errors. The last case keeps writing apart from publishing, since the
 * version moves on Apply() rather than on a write.
 */
#include <gtest/gtest.h>

#include "engine/render/texture2d.hpp"
#include "engine/testing/harness.hpp"

namespace {

using engine::Color;
using engine::Color32;
using engine::Texture2D;

TEST(Texture2D, NewTextureIsTransparentAndWritesReadBack) {
    Texture2D texture(4, 3);
    EXPECT_EQ(texture.width(), 4);
    EXPECT_EQ(texture.height(), 3);
    EXPECT_EQ(texture.GetPixel32(2, 1), Color32(0, 0, 0, 0));

    struct Write {
        int x, y;
        Color32 color;
    };
    const std::vector<Write> writes = {
        {0, 0, {255, 0, 0, 255}}, {3, 0, {0, 255, 0, 255}}, {0, 2, {0, 0, 255, 128}}, {3, 2, {10, 20, 30, 40}}};
    for (const Write& w : writes) texture.SetPixel32(w.x, w.y, w.color);
    for (const Write& w : writes) EXPECT_EQ(texture.GetPixel32(w.x, w.y), w.color) << w.x << "," << w.y;

    // Row-major from the bottom row: (3, 0) is index 3, (0, 2) is index 8.
    std::vector<Color32> all = texture.GetPixels32();
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all[3], Color32(0, 255, 0, 255));
    EXPECT_EQ(all[8], Color32(0, 0, 255, 128));
}

TEST(Texture2D, ReadsOutsideClampAndWritesOutsideAreIgnored) {
    Texture2D texture(2, 2);
    texture.SetPixel32(0, 0, {1, 2, 3, 4});
    texture.SetPixel32(1, 1, {5, 6, 7, 8});
    // If writes clamped as reads do, these two would land on (0, 0) and (1, 1) and replace the
    // values expected below.
    texture.SetPixel32(-1, 0, {99, 99, 99, 99});
    texture.SetPixel32(2, 2, {99, 99, 99, 99});
    EXPECT_EQ(texture.GetPixel32(-5, -5), Color32(1, 2, 3, 4));
    EXPECT_EQ(texture.GetPixel32(7, 9), Color32(5, 6, 7, 8));
    for (Color32 p : texture.GetPixels32()) EXPECT_NE(p, Color32(99, 99, 99, 99));
}

TEST(Texture2D, FloatPixelsRoundTripApproximately) {
    Texture2D texture(2, 1);
    std::vector<Color> colors = {Color(0.25f, 0.5f, 0.75f, 1.f), Color(1.f, 0.f, 0.f, 0.5f)};
    texture.SetPixels(colors);
    std::vector<Color> back = texture.GetPixels();
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // One 8-bit step of error is allowed per channel: 0.25 * 255 is 63.75, which no whole byte
        // value can hold.
        EXPECT_NEAR(back[i].r, colors[i].r, 1.f / 255.f);
        EXPECT_NEAR(back[i].g, colors[i].g, 1.f / 255.f);
        EXPECT_NEAR(back[i].b, colors[i].b, 1.f / 255.f);
        EXPECT_NEAR(back[i].a, colors[i].a, 1.f / 255.f);
    }
    EXPECT_NEAR(texture.GetPixel(1, 0).a, 0.5f, 1.f / 255.f);
}

TEST(Texture2D, BadSizesAndPixelCountsAreRefusedWithAnError) {
    engine::testing::Harness h;
    Texture2D tiny(0, -3);
    EXPECT_EQ(tiny.width(), 1);
    EXPECT_EQ(tiny.height(), 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "width 0"));

    Texture2D texture(2, 2);
    texture.SetPixel32(0, 0, {7, 7, 7, 7});
    // Three pixels for a 2 x 2 texture are refused as a whole: (0, 0) keeps its 7s instead of
    // taking the first of them.
    texture.SetPixels32(std::vector<Color32>(3, Color32(1, 1, 1, 1)));
    EXPECT_EQ(texture.GetPixel32(0, 0), Color32(7, 7, 7, 7));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "needs 4"));
}

TEST(Texture2D, ApplyPublishesANewVersion) {
    Texture2D texture(1, 1);
    const auto before = texture.version();
    texture.SetPixel(0, 0, Color::red());
    EXPECT_EQ(texture.version(), before);  // not published yet
    texture.Apply();
    EXPECT_NE(texture.version(), before);
    EXPECT_NE(Texture2D(1, 1).id(), texture.id());
}

}  // namespace
