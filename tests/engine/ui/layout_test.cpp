/*
 * Checks where UI rectangles land: anchored and stretched children, canvases fitted to a screen or
 * camera, and children placed by layout groups, along with the alpha and interaction rules of
 * canvas groups. RectTransform results are read straight after the setters, without a frame.
 * Canvas tests run a step first so the canvas can take its size, and layout groups are run through
 * LayoutNow. World corners are indexed with 0 at the lower left, 1 at the upper left and 2 at the
 * upper right.
 */
#include <gtest/gtest.h>

#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// A local rect starts at its pivot, so x and y are normally zero or negative: a width of 100 with
// a pivot of 0.5 starts at -50.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// A 400 x 200 parent with its pivot at the lower left, at the world origin.
class RectLayout : public ::testing::Test {
protected:
    // With anchors and pivot at zero, a child's local position is simply its distance from the
    // parent's lower-left corner, which lies at the world origin.
    RectLayout() {
        parent.SetAnchors({0, 0}, {0, 0});
        parent.SetPivot({0, 0});
        parent.SetSizeDelta({400, 200});
        parent.SetAnchoredPosition({0, 0});
    }
    // Must stay above the parent: members are initialized in order of declaration, and the
    // parent's initializer creates an object that needs the harness in place.
    engine::testing::Harness h;
    RectTransform& parent = RectTransform::Create("Parent");
};

TEST_F(RectLayout, AnchorsPivotAndStretchPlaceTheRect) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect expectedRect;      // local, around the pivot
        Vector2 expectedLocal;  // pivot position in the parent
    };
    // The size is the parent's size times the anchor span, plus the size delta. For the inset case
    // that is 400 - 20 = 380 by 200 - 40 = 160, and the central pivot puts the rect's corner at
    // (-190, -80). With point anchors the span is zero and the delta is the size. The pivot's
    // place is the anchor point plus the anchored position, so the top right case gives (400 - 10,
    // 200 - 20).
    const std::vector<Case> cases = {
        {"centre point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {200, 100}},
        {"top right, offset in", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {80, 40}, {-80, -40, 80, 40}, {390, 180}},
        {"lower left pivot", {0, 0}, {0, 0}, {0, 0}, {5, 6}, {30, 20}, {0, 0, 30, 20}, {5, 6}},
        {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {200, 100}},
        {"stretched inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}, {200, 100}},
        {"stretched width, top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {-200, -30, 400, 30}, {200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& child = RectTransform::Create("Child", &parent);
        child.SetAnchors(c.anchorMin, c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetSizeDelta(c.sizeDelta);
        child.SetAnchoredPosition(c.anchored);
        ExpectRect(child.rect(), c.expectedRect.x, c.expectedRect.y, c.expectedRect.width, c.expectedRect.height);
        EXPECT_NEAR(child.localPosition().x, c.expectedLocal.x, 1e-3f);
        EXPECT_NEAR(child.localPosition().y, c.expectedLocal.y, 1e-3f);
    }
}

TEST_F(RectLayout, ParentResizeMovesAnchoredAndStretchedChildren) {
    auto& corner = RectTransform::Create("Corner", &parent);
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetAnchoredPosition({-10, -10});
    auto& fill = RectTransform::Create("Fill", &parent);
    fill.StretchToParent();
    auto& inner = RectTransform::Create("Inner", &fill);
    inner.SetAnchors({1, 0}, {1, 0});

    // Nothing touches the children after this line, and no frame runs, so their new places must
    // follow from the parent's change alone. The corner child keeps its distance of 10 from the
    // upper right: 600 - 10 = 590 and 300 - 10 = 290.
    parent.SetSizeDelta({600, 300});
    EXPECT_NEAR(corner.localPosition().x, 590.f, 1e-3f);
    EXPECT_NEAR(corner.localPosition().y, 290.f, 1e-3f);
    ExpectRect(fill.rect(), -300, -150, 600, 300);
    EXPECT_NEAR(inner.position().x, 600.f, 1e-3f);  // two levels down follows too
    EXPECT_NEAR(inner.position().y, 0.f, 1e-3f);
}

TEST_F(RectLayout, OffsetsAndWorldWritesKeepTheModelConsistent) {
    auto& child = RectTransform::Create("Child", &parent);
    child.SetAnchors({0, 0}, {1, 1});
    child.SetOffsetMin({10, 20});
    child.SetOffsetMax({-30, -40});
    // The insets take 10 + 30 from the width and 20 + 40 from the height, leaving 360 by 140
    // around a central pivot. Setting the second offset must not disturb the first, which the next
    // check confirms.
    ExpectRect(child.rect(), -180, -70, 360, 140);
    EXPECT_NEAR(child.offsetMin().x, 10.f, 1e-3f);
    EXPECT_NEAR(child.offsetMax().y, -40.f, 1e-3f);

    // A world write (what tweens do) moves it in world units; the anchored position follows and
    // survives the next parent layout.
    parent.transform().SetPosition({1000, 0, 0});
    child.SetPosition(child.position() + engine::Vector3(5, 0, 0));
    // The insets put the child's centre at 190, which is 10 left of the anchors' centre at 200.
    // The move of 5 turns -10 into -5.
    EXPECT_NEAR(child.anchoredPosition().x, 5.f - 10.f, 1e-3f);
    parent.SetSizeDelta({400, 200});
    // The line before sets the size the parent already has, while this one really changes it. The
    // anchors' centre moves to 201, so the child's centre lies at 1000 + 201 - 5 = 1196.
    parent.SetSizeDelta({402, 200});
    EXPECT_NEAR(child.position().x, 1000.f + 201.f - 10.f + 5.f - 10.f + 10.f, 1e-2f);

    const auto corners = child.GetWorldCorners();
    // The child is now 402 - 40 = 362 wide, so its left edge is at 1196 - 181 = 1015: the inset of
    // 10 plus the move of 5.
    EXPECT_NEAR(corners[0].x, 1000.f + 10.f + 5.f, 1e-2f);  // lower left
    EXPECT_NEAR(corners[2].y, 200.f - 40.f, 1e-2f);           // upper right
}

TEST(CanvasScaler, FactorsFollowTheScreen) {
    struct Case {
        engine::ScreenMatchMode mode;
        float match;
        int w, h;
        float expected;
    };
    // The factors compare the screen with a reference of 1920 by 1080. Expand takes the smaller of
    // the two ratios and Shrink the larger. A 960 by 1080 screen has ratios 0.5 and 1, and a match
    // of 0.5 blends them geometrically: the square root of 0.5 * 1 is about 0.7071, not the
    // average 0.75.
    const std::vector<Case> cases = {
        {engine::ScreenMatchMode::Expand, 0, 1920, 1080, 1.f},
        {engine::ScreenMatchMode::Expand, 0, 1280, 720, 2.f / 3.f},
        {engine::ScreenMatchMode::Expand, 0, 1920, 1440, 1.f},     // 4:3 keeps the width
        {engine::ScreenMatchMode::Expand, 0, 2560, 1080, 1.f},     // ultra-wide keeps the height
        {engine::ScreenMatchMode::Shrink, 0, 2560, 1080, 2560.f / 1920.f},
        {engine::ScreenMatchMode::MatchWidthOrHeight, 0, 960, 1080, 0.5f},
        {engine::ScreenMatchMode::MatchWidthOrHeight, 1, 960, 1080, 1.f},
        {engine::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 960, 1080, 0.70710678f},
    };
    engine::testing::Harness h;
    auto& scaler = engine::GameObject::Create("Scaler").AddComponent<engine::CanvasScaler>();
    for (const Case& c : cases) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.w, c.h), c.expected, 1e-4f) << c.w << "x" << c.h;
    }
    // In this mode the screen size plays no part and the set factor is returned as it is.
    scaler.uiScaleMode = engine::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2.f;
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(640, 480), 2.f);
}

TEST(CanvasRect, OverlayCanvasCoversTheScreenInReferenceUnits) {
    engine::testing::Harness h;
    // The canvas size is the screen size divided by the factor. For 800 by 800 the smaller ratio
    // is 800 / 1920, so both sides become 1920 units.
    for (auto [w, hgt, units] : std::vector<std::tuple<int, int, Vector2>>{
             {1280, 720, {1920, 1080}}, {1920, 1440, {1920, 1440}}, {800, 800, {1920, 1920}}}) {
        engine::Screen::SetSize(w, hgt);
        auto& canvas = engine::Canvas::Create("Canvas");
        canvas.AddScaler();
        h.Step();
        const Rect r = canvas.rectTransform().rect();
        EXPECT_NEAR(r.width, units.x, 0.5f) << w << "x" << hgt;
        EXPECT_NEAR(r.height, units.y, 0.5f) << w << "x" << hgt;
        // One world unit is one screen pixel: the corners are the screen's.
        const auto corners = canvas.rectTransform().GetWorldCorners();
        EXPECT_NEAR(corners[0].x, 0.f, 0.01f);
        EXPECT_NEAR(corners[2].x, static_cast<float>(w), 0.01f);
        EXPECT_NEAR(corners[2].y, static_cast<float>(hgt), 0.01f);
        engine::Destroy(canvas.gameObject());
        // Lets the removal take place before the next round creates its canvas for another screen
        // size.
        h.Step();
    }
}

// A camera canvas fills its camera's view at every frame of a zoom, also when the view changes by
// a hair's breadth a frame (the end of an eased zoom): a canvas left behind draws every picture on
// it a pixel off its size.
TEST(CanvasRect, CameraCanvasFollowsEveryStepOfAZoom) {
    engine::testing::Harness h;
    engine::Screen::SetSize(1280, 720);
    auto& camera = engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
    camera.SetOrthographicSize(5.f);
    auto& canvas = engine::Canvas::Create("Canvas", engine::RenderMode::ScreenSpaceCamera);
    canvas.worldCamera = &camera;
    canvas.AddScaler();
    // The small steps are relative changes of about 0.0001 down to 0.00003, well above the
    // tolerance of 0.000002. A canvas that skipped even one of them would fail.
    for (float size : {5.f, 4.9995f, 4.999f, 4.9985f, 4.998f, 4.5f, 3.5f, 3.4999f, 3.4998f}) {
        camera.SetOrthographicSize(size);
        h.Step();
        const auto corners = canvas.rectTransform().GetWorldCorners();
        // The orthographic size is half the height of the view, so at size 5 the corners must be
        // 10 units apart.
        EXPECT_NEAR((corners[2].y - corners[0].y) / (2.f * size), 1.f, 2e-6f) << "size " << size;
    }
}

TEST(CanvasGroupAlpha, MultipliesDownTheTreeUntilIgnored) {
    engine::testing::Harness h;
    auto& root = RectTransform::Create("Root");
    auto& mid = RectTransform::Create("Mid", &root);
    auto& leaf = RectTransform::Create("Leaf", &mid);
    auto& rootGroup = root.gameObject().AddComponent<engine::CanvasGroup>();
    auto& midGroup = mid.gameObject().AddComponent<engine::CanvasGroup>();
    rootGroup.SetAlpha(0.5f);
    midGroup.SetAlpha(0.4f);
    // The leaf has no group of its own and takes the product of those above it: 0.5 * 0.4 = 0.2.
    EXPECT_NEAR(engine::CanvasGroup::EffectiveAlpha(leaf), 0.2f, 1e-6f);
    EXPECT_NEAR(engine::CanvasGroup::EffectiveAlpha(root), 0.5f, 1e-6f);
    // The group still applies its own 0.4 but cuts off the 0.5 above it.
    midGroup.ignoreParentGroups = true;
    EXPECT_NEAR(engine::CanvasGroup::EffectiveAlpha(leaf), 0.4f, 1e-6f);
    midGroup.ignoreParentGroups = false;
    // A disabled group drops out of the product without stopping the walk upwards, so the root's
    // 0.5 remains.
    midGroup.SetEnabled(false);
    EXPECT_NEAR(engine::CanvasGroup::EffectiveAlpha(leaf), 0.5f, 1e-6f);
    rootGroup.SetAlpha(7.f);
    EXPECT_FLOAT_EQ(rootGroup.alpha(), 1.f);
    // Blocking interaction at the root reaches the leaf, while raycasts follow a separate setting
    // and still pass.
    rootGroup.interactable = false;
    EXPECT_FALSE(engine::CanvasGroup::AllowsInteraction(leaf));
    EXPECT_TRUE(engine::CanvasGroup::AllowsRaycasts(leaf));
}

TEST(LayoutGroups, RowsAndColumnsPlaceChildren) {
    engine::testing::Harness h;
    auto& box = RectTransform::Create("Box");
    box.SetSizeDelta({300, 100});
    struct Case {
        const char* name;
        bool vertical, control, expand;
        engine::TextAnchor align;
        // x of each child's left edge and y of its top edge, relative to the box's upper-left corner
        std::vector<Vector2> topLeft;
        std::vector<Vector2> sizes;
    };
    // The padding leaves 280 by 90 of the box. In the first row each child starts after the
    // previous one plus the spacing: 10, 10 + 50 + 5 = 65, 65 + 60 + 5 = 130. Centred, the row is
    // 160 wide and starts at 10 + (280 - 160) / 2 = 70, with each child centred on its own height.
    // Expanded, each child gets (280 - 10) / 3 = 90. In the column, right edges meet at 290, so a
    // width of 50 starts at 240.
    const std::vector<Case> cases = {
        {"row, own sizes, left", false, false, false, engine::TextAnchor::UpperLeft,
         {{10, 5}, {65, 5}, {130, 5}}, {{50, 20}, {60, 30}, {40, 10}}},
        {"row, own sizes, centred", false, false, false, engine::TextAnchor::MiddleCenter,
         {{70, 40}, {125, 35}, {190, 45}}, {{50, 20}, {60, 30}, {40, 10}}},
        {"row, controlled and expanded", false, true, true, engine::TextAnchor::UpperLeft,
         {{10, 5}, {105, 5}, {200, 5}}, {{90, 90}, {90, 90}, {90, 90}}},
        {"column, own sizes, right", true, false, false, engine::TextAnchor::UpperRight,
         {{240, 5}, {230, 30}, {250, 65}}, {{50, 20}, {60, 30}, {40, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& go = engine::GameObject::Create("Group", &box);
        auto& holder = go.AddComponent<RectTransform>();
        // Makes the group as large as the box, so the expected places can be given relative to the
        // box.
        holder.StretchToParent();
        engine::LayoutGroup* group = nullptr;
        if (c.vertical) {
            group = &go.AddComponent<engine::VerticalLayoutGroup>();
        } else {
            group = &go.AddComponent<engine::HorizontalLayoutGroup>();
        }
        group->padding = {10, 10, 5, 5};
        group->spacing = 5;
        group->childAlignment = c.align;
        group->childControlWidth = group->childControlHeight = c.control;
        group->childForceExpandWidth = group->childForceExpandHeight = c.expand;
        std::vector<RectTransform*> kids;
        for (Vector2 size : std::vector<Vector2>{{50, 20}, {60, 30}, {40, 10}}) {
            auto& kid = RectTransform::Create("Kid", &holder);
            kid.SetSizeDelta(size);
            kid.SetPivot({0.3f, 0.8f});  // any pivot lands the same rect
            kids.push_back(&kid);
        }
        // Places the children at once, without a frame, so the settings and all children have to
        // be there before this call.
        group->LayoutNow();
        for (std::size_t i = 0; i < kids.size(); ++i) {
            const auto corners = kids[i]->GetWorldCorners();
            // The box is centred on the origin: its upper-left corner is (-150, 50).
            EXPECT_NEAR(corners[1].x + 150.f, c.topLeft[i].x, 0.01f) << i;
            EXPECT_NEAR(50.f - corners[1].y, c.topLeft[i].y, 0.01f) << i;
            EXPECT_NEAR(kids[i]->rect().width, c.sizes[i].x, 0.01f) << i;
            EXPECT_NEAR(kids[i]->rect().height, c.sizes[i].y, 0.01f) << i;
        }
        // Removes the group and its children right away, so the next case starts with an empty box
        // even though no frame runs in between.
        engine::DestroyImmediate(&go);
    }
}

}  // namespace
