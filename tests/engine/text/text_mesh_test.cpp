/*
 * Checks drawn text by its pixels: a scene with one orthographic camera is stepped, the last frame
 * is read back, and the extent or colour of the lit pixels is compared with positions worked out
 * from the screen size and camera size. The fixture builds that scene before each of its tests, so
 * a test adds its labels, steps the harness, and only then reads the frame. Two further tests need
 * no scene and drive the text cache directly, looking at when it draws again and where its
 * sprite's pivot falls.
 */
#include "engine/render/text/text_mesh.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text/text_renderer_2d.hpp"
#include "engine/testing/harness.hpp"
#include "text_test_support.hpp"

namespace {

using engine::Color32;
using engine::TextAnchor;

// A copy of one rendered frame, stored row by row. Row 0 is the bottom of the screen, which is why
// the tests below can treat a larger y as higher up.
struct Frame {
    std::vector<Color32> pixels;
    int width = 0;
    int height = 0;
    // No range check: x must be below width and y below height. The cast makes the index
    // arithmetic unsigned and wide before the multiplication.
    Color32 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Gives the frame drawn by the latest step, so a change to the scene shows up here only after
// another h.Step().
Frame ReadFrame() {
    Frame frame;
    engine::FrameRenderer::ReadLastFrame(frame.pixels, frame.width, frame.height);
    return frame;
}

// Bounds of the pixels that are not the black background.
text_test::InkBox LitPixels(const Frame& frame) {
    text_test::InkBox box;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const Color32 p = frame.At(x, y);
            // The threshold is on the sum of the channels, so a single strong one is enough: pure
            // red gives 255 and counts, while a faint edge pixel of 60 + 60 + 60 = 180 is skipped.
            if (p.r + p.g + p.b < 200) continue;
            if (box.empty) {
                // The first lit pixel sets both corners. Its count starts at 0 because the
                // increment below runs for this pixel as well.
                box = {false, x, y, x, y, 0};
            } else {
                box.xMin = std::min(box.xMin, x), box.xMax = std::max(box.xMax, x);
                box.yMin = std::min(box.yMin, y), box.yMax = std::max(box.yMax, y);
            }
            ++box.count;
        }
    }
    return box;
}

// 400 x 200 screen, camera size 2: 50 px per world unit, the world origin at pixel (200, 100).
class TextMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(400, 200);
        auto& go = engine::GameObject::Create("Camera");
        // The scale follows from the orthographic size being half the visible height: 200 px / (2
        // * 2 units) = 50 px per unit. The black background is what LitPixels relies on to tell
        // text from empty screen.
        go.tag = "MainCamera";
        go.transform().SetPosition({0.f, 0.f, -10.f});
        auto& camera = go.AddComponent<engine::Camera>();
        camera.SetOrthographicSize(2.f);
        camera.backgroundColor = engine::Color::black();
    }

    // The label stays at the world origin unless the test moves it. The returned reference lets a
    // test change the mesh between steps.
    engine::TextMesh& MakeText(const std::string& text, TextAnchor anchor) {
        auto& go = engine::GameObject::Create("Label");
        auto& mesh = go.AddComponent<engine::TextMesh>();
        mesh.text = text;
        mesh.fontSize = 40;
        mesh.characterSize = 0.1f;  // 40 font px = 0.4 units = 20 screen px per em
        mesh.anchor = anchor;
        return mesh;
    }

    // As a member it is constructed before SetUp runs, so the harness exists by the time the
    // camera is created.
    engine::testing::Harness h;
};

struct AnchorCase {
    TextAnchor anchor;
    // Which side of the position (screen pixel 200, 100) the text lies on: -1 left/below, 0 across,
    // 1 right/above.
    int x, y;
};

// GoogleTest finds this by argument-dependent lookup and prints the anchor's name in failures
// instead of the struct's raw bytes.
void PrintTo(const AnchorCase& c, std::ostream* out) { *out << text_test::AnchorName(c.anchor); }

class TextMeshAnchors : public TextMeshTest, public ::testing::WithParamInterface<AnchorCase> {};

// For UpperLeft the sides are 1 and -1, so the leftmost lit pixel must be at x >= 197 and the
// topmost at y <= 103.
TEST_P(TextMeshAnchors, PutTheBlockAroundThePosition) {
    const AnchorCase& c = GetParam();
    MakeText("Hello", c.anchor);
    h.Step();
    text_test::InkBox lit = LitPixels(ReadFrame());
    ASSERT_FALSE(lit.empty);
    // A side of 1 or -1 tests only the edge nearest the position, with 3 px of slack for ink that
    // crosses it slightly. A side of 0 asks only that the ink spans the position, not that it is
    // evenly centred.
    auto check = [](int side, int lo, int hi, int centre, const char* axis) {
        if (side > 0) {
            EXPECT_GE(lo, centre - 3) << axis;
        } else if (side < 0) {
            EXPECT_LE(hi, centre + 3) << axis;
        } else {
            EXPECT_LT(lo, centre) << axis;
            EXPECT_GT(hi, centre) << axis;
        }
    };
    check(c.x, lit.xMin, lit.xMax, 200, "x");
    check(c.y, lit.yMin, lit.yMax, 100, "y");
}

// The anchor names the point of the block that sits on the position, so the sides are its
// opposite: an Upper anchor puts the text below (-1), a Left anchor puts it to the right (1).
INSTANTIATE_TEST_SUITE_P(
    Anchors, TextMeshAnchors,
    ::testing::Values(AnchorCase{TextAnchor::UpperLeft, 1, -1}, AnchorCase{TextAnchor::UpperCenter, 0, -1},
                      AnchorCase{TextAnchor::UpperRight, -1, -1}, AnchorCase{TextAnchor::MiddleLeft, 1, 0},
                      AnchorCase{TextAnchor::MiddleCenter, 0, 0}, AnchorCase{TextAnchor::MiddleRight, -1, 0},
                      AnchorCase{TextAnchor::LowerLeft, 1, 1}, AnchorCase{TextAnchor::LowerCenter, 0, 1},
                      AnchorCase{TextAnchor::LowerRight, -1, 1}),
    [](const auto& info) { return std::string(text_test::AnchorName(info.param.anchor)); });

TEST_F(TextMeshTest, SizeFollowsFontSizeAndCharacterSize) {
    auto& mesh = MakeText("HHHH", TextAnchor::MiddleCenter);
    h.Step();
    text_test::InkBox small = LitPixels(ReadFrame());
    mesh.characterSize = 0.2f;
    h.Step();
    text_test::InkBox large = LitPixels(ReadFrame());
    // The box edges are inclusive, hence the + 1.
    const int smallH = small.yMax - small.yMin + 1, largeH = large.yMax - large.yMin + 1;
    // A capital H is about 0.73 em: 20 px per em at 0.1, 40 at 0.2.
    EXPECT_NEAR(smallH, 0.73f * 20.f, 3.f);
    // Compared with the measured small height rather than a font figure, so this checks the
    // doubling itself.
    EXPECT_NEAR(largeH, 2.f * smallH, 3.f);
    // The bounds cover the drawn block in world units.
    engine::Bounds bounds = mesh.bounds();
    // Times 50 turns world units into screen pixels. At characterSize 0.2 an em is 2 * 20 = 40 px,
    // so the expected height is 40 * 47 / 40 = 47 px, give or take 3.
    EXPECT_NEAR(bounds.size().y * 50.f, 2.f * 20.f * 47.f / 40.f, 3.f);
    EXPECT_NEAR(bounds.center.x, 0.f, 0.01f);
}

TEST_F(TextMeshTest, ColourTintsAndTheImageIsKeptUntilSomethingChanges) {
    auto& mesh = MakeText("Hi", TextAnchor::MiddleCenter);
    mesh.color = engine::Color::red();
    // Three frames with unchanged inputs must cost one draw; a count of 3 would mean the image is
    // rebuilt every frame.
    h.Step(3);
    EXPECT_EQ(mesh.cache().drawCount(), 1);
    Frame frame = ReadFrame();
    int red = 0;
    // Counts only nearly full red. Edge pixels blended with the black background fall under 200
    // and are left out.
    for (Color32 p : frame.pixels) red += (p.r > 200 && p.g < 30 && p.b < 30) ? 1 : 0;
    EXPECT_GT(red, 20);
    mesh.text = "Hi!";
    h.Step(2);
    EXPECT_EQ(mesh.cache().drawCount(), 2);
    mesh.transform().SetLocalScale({2.f, 2.f, 1.f});  // drawn bigger: rasterized again, sharper
    h.Step();
    EXPECT_EQ(mesh.cache().drawCount(), 3);
}

TEST(TextRenderer2D, DrawsAgainOnlyWhenInputsChange) {
    engine::TextRenderer2D cache;
    engine::TextSettings s;
    s.fontSize = 20;
    auto first = cache.Render("Score 1", s).texture;
    EXPECT_EQ(cache.Render("Score 1", s).texture, first);
    EXPECT_EQ(cache.drawCount(), 1);
    struct Change {
        const char* what;
        std::function<void(engine::TextSettings&, std::string&, float&)> apply;
    };
    std::string text = "Score 1";
    float scale = 1.f;
    // The changes pile up, since s, text and scale are not reset between entries. Each entry
    // therefore differs from the previous call in one input, and must give a value not already in
    // use or no redraw would follow.
    const std::vector<Change> changes = {
        {"text", [](auto&, std::string& t, float&) { t = "Score 2"; }},
        {"colour", [](engine::TextSettings& x, auto&, float&) { x.color.g = 0.5f; }},
        {"size", [](engine::TextSettings& x, auto&, float&) { x.fontSize = 21; }},
        {"box",
         [](engine::TextSettings& x, auto&, float&) {
             x.boxSize = {100.f, 40.f};
         }},
        {"alignment", [](engine::TextSettings& x, auto&, float&) { x.alignment = TextAnchor::LowerRight; }},
        {"outline",
         [](engine::TextSettings& x, auto&, float&) {
             x.outlineDistance = {1.f, 1.f};
         }},
        {"scale", [](auto&, auto&, float& sc) { sc = 2.f; }},
    };
    int expected = 1;
    for (const Change& change : changes) {
        change.apply(s, text, scale);
        // Taken before Render, because afterwards the cache's image is the new one. With seven
        // changes the draw count goes from 1 to 8.
        auto before = cache.image().texture;
        EXPECT_NE(cache.Render(text, s, scale).texture, before) << change.what;
        EXPECT_EQ(cache.drawCount(), ++expected) << change.what;
    }
}

TEST(TextRenderer2D, SpritePivotSitsOnTheBoxCorner) {
    engine::TextRenderer2D cache;
    engine::TextSettings s;
    s.fontSize = 30;
    // The 25 px box cannot hold a 30 px line, and Overflow lets the ink run past it, which gives
    // the offset a negative y to test.
    s.boxSize = {200.f, 25.f};  // shorter than the line
    s.verticalOverflow = engine::VerticalWrapMode::Overflow;
    s.outlineColor = engine::Color::black();
    s.outlineDistance = {2.f, 2.f};
    const engine::TextImage& image = cache.Render("jump", s);
    auto sprite = cache.sprite(100.f);
    ASSERT_TRUE(sprite);
    // The outline reaches left of the box and the descender below it, so the pivot lies inside.
    EXPECT_LT(image.offset.x, 0.f);
    EXPECT_LT(image.offset.y, 0.f);
    // The pivot is a fraction of the texture and the offset is in pixels. An offset of -2 in a
    // texture 80 px wide, for example, needs a pivot x of 2 / 80 = 0.025.
    EXPECT_NEAR(sprite->pivot().x * image.texture->width(), -image.offset.x, 1e-3f);
    EXPECT_NEAR(sprite->pivot().y * image.texture->height(), -image.offset.y, 1e-3f);
}

// Latin, Cyrillic, CJK (fallback font), Arabic and Hebrew side by side, saved for a look.
TEST_F(TextMeshTest, MixedScriptsScreenshot) {
    // The camera size stays 2, so the scale is now 400 / 4 = 100 px per unit and the origin is at
    // pixel (400, 200).
    engine::Screen::SetSize(800, 400);
    struct Row {
        const char* text;
        float y;
    };
    for (const Row& row : std::vector<Row>{{"Hello, <b>pilot</b>!", 1.5f},
                                           {"<color=#FFD400>Привет</color>, мир", 0.75f},
                                           {"火箭 起飞 <color=#66CCFF>ロケット</color>", 0.f},
                                           {"مرحبا بالعالم", -0.75f},
                                           {"שלום עולם", -1.5f}}) {
        auto& mesh = MakeText(row.text, TextAnchor::MiddleCenter);
        mesh.transform().SetPosition({0.f, row.y, 0.f});
        // An em becomes 0.6 units, or 60 px here, which fits the 75 px between rows.
        mesh.fontSize = 60;
    }
    h.Step();
    const std::string path = ::testing::TempDir() + "text_scripts.png";
    ASSERT_TRUE(engine::FrameRenderer::Screenshot(path));
    Frame frame = ReadFrame();
    // Every row drew something.
    for (float y : {1.5f, 0.75f, 0.f, -0.75f, -1.5f}) {
        // Maps the row's world y to its pixel row: 1.5 gives 350 and -1.5 gives 50. The bands of
        // 10 px either way stay on screen and do not overlap, so one row's ink cannot count for
        // another.
        const int row = static_cast<int>(200 + y * 100);
        int lit = 0;
        for (int dy = -10; dy <= 10; ++dy) {
            for (int x = 0; x < frame.width; ++x) {
                const Color32 p = frame.At(x, row + dy);
                lit += (p.r + p.g + p.b > 300) ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 100) << "row at " << y;
    }
}

// A boxed, wrapped, best-fit, outlined text drawn as a sprite, the way UI text draws.
TEST_F(TextMeshTest, BoxedTextDrawsAsASprite) {
    engine::Screen::SetSize(400, 200);
    engine::TextRenderer2D cache;
    engine::TextSettings s;
    s.boxSize = {300.f, 150.f};
    s.alignment = TextAnchor::MiddleCenter;
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 80;
    s.color = engine::Color::white();
    // The channels sum to about 280 of 765, above the LitPixels threshold, so the outline counts
    // towards the bounds measured below.
    s.outlineColor = engine::Color(0.1f, 0.2f, 0.8f, 1.f);
    s.outlineDistance = {2.f, 2.f};
    cache.Render("Tap the <color=red>red</color> plane to <b>start</b>", s);
    auto& go = engine::GameObject::Create("Panel text");
    // 50 px per unit on screen, so 50 image pixels per unit draws the image 1:1.
    go.AddComponent<engine::SpriteRenderer>().SetSprite(cache.sprite(50.f));
    // -3 * 50 and -1.5 * 50 move the corner 150 px left and 75 px down from (200, 100), to pixel
    // (50, 25). This works because the sprite's pivot is the box corner, not the image's.
    go.transform().SetPosition({-3.f, -1.5f, 0.f});  // the box's lower-left corner
    h.Step();
    ASSERT_TRUE(engine::FrameRenderer::Screenshot(::testing::TempDir() + "text_box.png"));
    EXPECT_GT(cache.layout().lines().size(), 1u);
    EXPECT_TRUE(cache.layout().fits());
    text_test::InkBox lit = LitPixels(ReadFrame());
    ASSERT_FALSE(lit.empty);
    // Centred in the box from pixel (50, 25) to (350, 175).
    EXPECT_NEAR((lit.xMin + lit.xMax) / 2.f, 200.f, 8.f);
    EXPECT_NEAR((lit.yMin + lit.yMax) / 2.f, 100.f, 12.f);
    // The box edges at 50 and 350, widened by the 2 px outline.
    EXPECT_GE(lit.xMin, 48);
    EXPECT_LE(lit.xMax, 352);
}

}  // namespace
