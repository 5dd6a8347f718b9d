// Copies of UI trees keep every rect transform where it was.
#include <gtest/gtest.h>

#include "engine/core/templates.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

using namespace engine;

namespace {

TEST(UiCopies, ChildRectTransformsKeepTheirAnchoredPositions) {
    engine::testing::Harness h;
    h.Start("Test");
    // The template has one active child with default anchors and one inactive child anchored to a
    // corner, so the copy is checked for both kinds.
    Templates::Register("Panel", []() -> GameObject& {
        RectTransform& root = RectTransform::Create("Panel");
        root.SetSizeDelta({1920.f, 1080.f});
        RectTransform& active = RectTransform::Create("Active", &root);
        active.SetAnchoredPosition({100.f, -320.f});
        RectTransform& hidden = RectTransform::Create("Hidden", &root);
        // With both anchors at (1, 0) the position counts from that corner of the parent, not from
        // its centre, so a copy that lost the anchors would place the child elsewhere.
        hidden.SetAnchors({1.f, 0.f}, {1.f, 0.f});
        hidden.SetAnchoredPosition({-150.f, 120.f});
        hidden.gameObject().SetActive(false);
        return root.gameObject();
    });
    Canvas& canvas = Canvas::Create("Canvas");
    GameObject& copy = Instantiate(*Templates::Load("Panel"), &canvas.transform(), false);
    // The cast gives null if the child is missing or was copied with a plain transform.
    auto* active = dynamic_cast<RectTransform*>(copy.transform().Find("Active"));
    auto* hidden = dynamic_cast<RectTransform*>(copy.transform().Find("Hidden"));
    ASSERT_NE(active, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(active->anchoredPosition(), Vector2(100.f, -320.f));
    EXPECT_EQ(hidden->anchoredPosition(), Vector2(-150.f, 120.f));
    // Activating the child and running a frame must not move it either.
    hidden->gameObject().SetActive(true);
    h.Step();
    EXPECT_EQ(hidden->anchoredPosition(), Vector2(-150.f, 120.f));
}

}  // namespace
