/*
 * Feeds small hand-made triangle lists to DrawGuiTriangles and checks the quads that arrive at a
 * recording device. Two triangles forming an upright rectangle must merge into one quad, cut to
 * the clip rectangle together with its texture window. Other triangles are clipped themselves and
 * sent as quads with a doubled corner. Each draw gets a new device, so its quad count starts at
 * zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/gui/gui_triangles.hpp"
#include "engine/render/texture2d.hpp"
#include "tests/engine/particles/recording_device.hpp"

namespace {

using engine::GuiTriangles;
using engine::GuiVertex;
using engine::Vector2;

// Two triangles (a, b, c) and (a, c, d) over the rectangle x 0..100, y 0..40, the way ImGui sends
// a glyph or a fill: a at the top left, going clockwise on screen.
GuiTriangles RectList(const engine::Texture2D& texture, engine::Rect clip) {
    GuiTriangles list;
    // The list holds only a pointer, so the caller's texture must outlive it.
    list.texture = &texture;
    list.clip = clip;
    const engine::Color c(0.2f, 0.4f, 0.6f, 1.f);
    list.vertices = {{{0, 40}, {0, 1}, c}, {{100, 40}, {1, 1}, c}, {{100, 0}, {1, 0}, c}, {{0, 0}, {0, 0}, c}};
    list.indices = {0, 1, 2, 0, 2, 3};
    return list;
}

TEST(GuiTriangles, UprightRectanglesBecomeOneClippedQuadWithMatchingTextureWindow) {
    engine::Texture2D texture(8, 8);
    struct Case {
        const char* name;
        engine::Rect clip;
        std::size_t quads;
        Vector2 low, high, uvLow, uvHigh;
    };
    // The texture window shrinks by the same share as the rectangle. For "upper quarter" the clip
    // leaves y 30 to 40 of 0 to 40, so v starts at 30 / 40 = 0.75.
    const std::vector<Case> cases = {
        {"inside", {-10, -10, 200, 200}, 1, {0, 0}, {100, 40}, {0, 0}, {1, 1}},
        {"left half", {0, 0, 50, 40}, 1, {0, 0}, {50, 40}, {0, 0}, {0.5f, 1}},
        {"upper quarter", {0, 30, 100, 100}, 1, {0, 30}, {100, 40}, {0, 0.75f}, {1, 1}},
        {"outside", {200, 0, 10, 10}, 0, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        particles_test::RecordingDevice device;
        engine::DrawGuiTriangles(device, RectList(texture, c.clip));
        ASSERT_EQ(device.quads.size(), c.quads) << c.name;
        // The clipped-away case has no quad 0 to look at.
        if (c.quads == 0) continue;
        const engine::QuadDraw& q = device.quads[0];
        // Corner 0 is the low end and corner 2 the high end, although the list starts at the top
        // left.
        EXPECT_EQ(q.corners[0], c.low) << c.name;
        EXPECT_EQ(q.corners[2], c.high) << c.name;
        EXPECT_NEAR(q.uvs[0].x, c.uvLow.x, 1e-5f) << c.name;
        EXPECT_NEAR(q.uvs[0].y, c.uvLow.y, 1e-5f) << c.name;
        EXPECT_NEAR(q.uvs[2].x, c.uvHigh.x, 1e-5f) << c.name;
        EXPECT_NEAR(q.uvs[2].y, c.uvHigh.y, 1e-5f) << c.name;
        EXPECT_FLOAT_EQ(q.color.b, 0.6f) << c.name;
    }
}

TEST(GuiTriangles, OtherTrianglesAreClippedOnTheCpu) {
    engine::Texture2D texture(8, 8);
    GuiTriangles list;
    list.texture = &texture;
    const engine::Color red = engine::Color::red();
    list.vertices = {{{0, 0}, {0, 0}, red}, {{100, 0}, {1, 0}, red}, {{0, 100}, {0, 1}, red}};
    list.indices = {0, 1, 2};

    list.clip = engine::Rect(-1, -1, 200, 200);
    particles_test::RecordingDevice whole;
    engine::DrawGuiTriangles(whole, list);
    ASSERT_EQ(whole.quads.size(), 1u);
    EXPECT_EQ(whole.quads[0].corners[3], whole.quads[0].corners[2]) << "a triangle goes as a quad with a doubled corner";

    // Clipped to x <= 50 the triangle becomes a quadrilateral: two triangles, none past the edge.
    list.clip = engine::Rect(-1, -1, 51, 200);
    particles_test::RecordingDevice clipped;
    engine::DrawGuiTriangles(clipped, list);
    // The cut leaves (0,0), (50,0), (50,50) and (0,100), and four corners split into two
    // triangles.
    ASSERT_EQ(clipped.quads.size(), 2u);
    for (const auto& q : clipped.quads) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_LE(q.corners[i].x, 50.f + 1e-4f);
            // Along the uncut triangle u runs from 0 to 1 while x runs from 0 to 100, so a corner
            // made at x = 50 must carry u = 0.5.
            EXPECT_NEAR(q.uvs[i].x, q.corners[i].x / 100.f, 1e-4f) << "texture coordinates follow the cut";
        }
    }

    // Broken indices are skipped, not read.
    list.indices = {0, 1, 7};
    // Index 7 lies past the three vertices, and the whole triangle is dropped although 0 and 1 are
    // valid.
    particles_test::RecordingDevice broken;
    engine::DrawGuiTriangles(broken, list);
    EXPECT_TRUE(broken.quads.empty());
}

}  // namespace

namespace {

TEST(GuiTriangles, SolidFillsSampleOneWholeTexel) {
    // ImGui fills use one texture point (its white pixel) at all four corners.
    engine::Texture2D texture(8, 4);
    GuiTriangles list = RectList(texture, engine::Rect(0, 0, 500, 500));
    for (GuiVertex& v : list.vertices) v.uv = {0.5f, 0.5f};
    particles_test::RecordingDevice device;
    engine::DrawGuiTriangles(device, list);
    ASSERT_EQ(device.quads.size(), 1u);
    const engine::QuadDraw& q = device.quads[0];
    // One texel of an 8 x 4 texture is 1/8 wide and 1/4 high; the unequal sides would expose
    // swapped axes.
    EXPECT_NEAR(q.uvs[1].x - q.uvs[0].x, 1.f / 8.f, 1e-5f);
    EXPECT_NEAR(q.uvs[3].y - q.uvs[0].y, 1.f / 4.f, 1e-5f);
    // The texel is centred on the given point: u runs from 0.4375 to 0.5625 around 0.5.
    EXPECT_NEAR((q.uvs[0].x + q.uvs[1].x) * 0.5f, 0.5f, 1e-5f);
}

}  // namespace
