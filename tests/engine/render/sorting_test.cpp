/*
 * Checks the order in which sprites are drawn and which ones are left out, then the layer names,
 * material values and bounds of single renderers. The tests build small scenes with the shared
 * helpers and read FrameRenderer::DrawList or the renderers directly, so no frame is stepped and
 * no pixel is compared. A Harness is made before any scene object, and the error counts are read
 * from it.
 */
#include <gtest/gtest.h>

#include "engine/render/sorting_layers.hpp"
#include "engine/testing/harness.hpp"
#include "render_test_support.hpp"

namespace {

struct Placed {
    const char* name;
    const char* layer;
    int order;
    float z;  // world z; the camera at z = -10 looks toward +z, so larger z is farther
};

// `expected` runs from the first drawn to the last, so its last name ends up on top.
struct SortCase {
    const char* what;
    std::vector<Placed> placed;  // in creation order
    std::vector<std::string> expected;
};

// A later key counts only when the earlier ones tie: in the first case order 100 on "Default" is
// still drawn before order -5 on "Front".
TEST(RendererSorting, LayerThenOrderThenFartherFirstThenCreation) {
    const std::vector<SortCase> cases = {
        {"layer beats order",
         {{"front", "Front", -5, 0}, {"back", "Back", 50, 0}, {"default", "Default", 100, 0}},
         {"default", "back", "front"}},
        {"order within a layer",
         {{"b", "Item", 3, 0}, {"a", "Item", -1, 0}, {"c", "Item", 7, 0}},
         {"a", "b", "c"}},
        {"farther first when layer and order tie",
         {{"near", "Item", 0, -2}, {"far", "Item", 0, 5}, {"middle", "Item", 0, 1}},
         {"far", "middle", "near"}},
        {"order beats depth",
         {{"far high", "Item", 1, 50}, {"near low", "Item", 0, -5}},
         {"near low", "far high"}},
        {"creation order last",
         {{"first", "UI", 0, 0}, {"second", "UI", 0, 0}, {"third", "UI", 0, 0}},
         {"first", "second", "third"}},
    };
    for (const SortCase& c : cases) {
        // Made anew for each case: the whole list is compared below, so a sprite left from an
        // earlier case would fail it.
        engine::testing::Harness h;
        engine::Camera& camera = render_test::MakeCamera();
        auto sprite = render_test::SolidSprite({255, 255, 255, 255}, 4, 4);
        for (const Placed& p : c.placed) {
            auto& r = render_test::MakeSprite(p.name, sprite, {0, 0, p.z});
            r.SetSortingLayerName(p.layer);
            r.sortingOrder = p.order;
        }
        std::vector<std::string> drawn;
        for (engine::Renderer* r : engine::FrameRenderer::DrawList(camera)) drawn.push_back(r->gameObject().name);
        EXPECT_EQ(drawn, c.expected) << c.what;
    }
}

TEST(RendererSorting, SkipsWhatLiesOutsideTheClipPlanesOrIsInactive) {
    engine::testing::Harness h;
    engine::Camera& camera = render_test::MakeCamera();
    auto sprite = render_test::SolidSprite({255, 255, 255, 255}, 4, 4);
    // With the camera at z = -10, this one lies 10 units behind it and the next 2010 units ahead,
    // past the default far plane.
    render_test::MakeSprite("behind camera", sprite, {0, 0, -20});
    render_test::MakeSprite("too far", sprite, {0, 0, 2000});
    render_test::MakeSprite("visible", sprite, {0, 0, 0});
    // The renderer's own switch and its object's are separate; either one alone must keep the
    // sprite out.
    render_test::MakeSprite("disabled", sprite, {0, 0, 0}).SetEnabled(false);
    render_test::MakeSprite("inactive", sprite, {0, 0, 0}).gameObject().SetActive(false);
    auto list = engine::FrameRenderer::DrawList(camera);
    // Stops the test here on a wrong count, since list[0] must not be read from an empty list.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->gameObject().name, "visible");
}

TEST(RendererSorting, UnknownLayerLogsOnceAndUsesDefault) {
    engine::testing::Harness h;
    auto sprite = render_test::SolidSprite({255, 255, 255, 255}, 4, 4);
    auto& a = render_test::MakeSprite("a", sprite);
    auto& b = render_test::MakeSprite("b", sprite);
    // A known layer first, so that "Default" below proves a reset and not just an untouched
    // starting value.
    a.SetSortingLayerName("Item");
    a.SetSortingLayerName("Clouds");
    b.SetSortingLayerName("Clouds");
    EXPECT_EQ(a.sortingLayerName(), "Default");
    EXPECT_EQ(a.sortingLayerID(), 0);
    // Two renderers asked for the same unknown name, so the error is counted per name, not per
    // renderer.
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "Clouds"));

    // An added layer draws in front of the built-in ones.
    EXPECT_EQ(engine::SortingLayers::Add("Clouds"), 5);
    // The name that failed before must now resolve: the earlier miss may not stick.
    b.SetSortingLayerName("Clouds");
    EXPECT_EQ(b.sortingLayerID(), 5);
}

TEST(RendererMaterial, PropertiesArePerRendererAndUnknownNamesLogOnce) {
    engine::testing::Harness h;
    auto sprite = render_test::SolidSprite({255, 255, 255, 255}, 4, 4);
    auto& a = render_test::MakeSprite("a", sprite);
    auto& b = render_test::MakeSprite("b", sprite);
    // Both renderers share one sprite, yet values set on a must leave b at its defaults, 0 and
    // white.
    a.material().SetFloat("_OutLineSpreadX", 0.1f);
    a.material().SetColor("_Color", engine::Color::red());
    EXPECT_FLOAT_EQ(a.material().GetFloat("_OutLineSpreadX"), 0.1f);
    EXPECT_FLOAT_EQ(b.material().GetFloat("_OutLineSpreadX"), 0.f);
    EXPECT_EQ(b.material().GetColor("_Color"), engine::Color::white());
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);

    // An unknown property drops the write and reads as 0; the read and b's later write add no
    // second error.
    a.material().SetFloat("_Glow", 1.f);
    EXPECT_EQ(a.material().GetFloat("_Glow"), 0.f);
    b.material().SetFloat("_Glow", 2.f);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "_Glow"));
}

TEST(RendererBounds, FollowTheTransformAndPivot) {
    engine::testing::Harness h;
    // 200 x 100 px at 100 px per unit: 2 x 1 units, pivot at the lower-left corner.
    auto texture = std::make_shared<engine::Texture2D>(200, 100);
    auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 200, 100), {0.f, 0.f});
    auto& r = render_test::MakeSprite("r", sprite, {1, 2, 0});
    // Scaling keeps the pivot at (1, 2): 2 x 3 = 6 units wide and 1 x 2 = 2 tall put the far
    // corner at (7, 4).
    r.transform().SetLocalScale({3, 2, 1});
    engine::Bounds b = r.bounds();
    EXPECT_NEAR(b.min().x, 1.f, 1e-4f);
    EXPECT_NEAR(b.min().y, 2.f, 1e-4f);
    EXPECT_NEAR(b.max().x, 7.f, 1e-4f);
    EXPECT_NEAR(b.max().y, 4.f, 1e-4f);
}

}  // namespace
