/*
 * Checks scroll views and scrollbars by moving a simulated pointer, stepping frames and reading
 * back the content's anchored position, the normalized position and the bar's value. Most tests
 * share a fixture: Build makes the scene and runs one frame, the test then sets the ScrollRect's
 * fields, and DragBy must be followed by Release to end the gesture. Drags and movement types are
 * run as parameterized cases. The last three tests build their own scenes: one drives the demo's
 * sticker strip through a scaled canvas, and two exercise a bare Scrollbar with no scroll view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/screen.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/scrollbar.hpp"
#include "demos/ui_demo.hpp"

namespace engine {

// The movement type's own name; gtest finds PrintTo next to the enum, for test lists and failures.
static const char* MovementName(MovementType type) {
    // Has no default branch, so a value outside the three falls through to "Unknown". The names
    // also become test name suffixes, where gtest accepts only letters, digits and underscores.
    switch (type) {
        case MovementType::Unrestricted: return "Unrestricted";
        case MovementType::Elastic: return "Elastic";
        case MovementType::Clamped: return "Clamped";
    }
    return "Unknown";
}
static void PrintTo(MovementType type, std::ostream* out) { *out << MovementName(type); }

}  // namespace engine

namespace {

using engine::Image;
using engine::MovementType;
using engine::RectTransform;
using engine::ScrollRect;
using engine::Scrollbar;
using engine::Vector2;

// A 400 x 200 screen with an overlay canvas; `scale` screen pixels per canvas unit. The scroll view
// is 200 x 100 canvas units in the middle of the canvas, its viewport fills it (with a Mask), and
// the content hangs from the viewport's top-left corner:
//   ScrollView (ScrollRect) / Viewport (Image, Mask) / Content (Image)
// With content 400 x 400 the hidden part is 200 x 300 canvas units.
class ScrollFixture : public ::testing::Test {
protected:
    // Called by each test rather than from SetUp, because tests differ in scale and content size.
    // Everything it makes is in place for the single step at the end, so positions can be read as
    // soon as it returns.
    void Build(float scale = 1.f, Vector2 contentSize = {400.f, 400.f}) {
        engine::Screen::SetSize(400, 200);
        canvas = &engine::Canvas::Create("Canvas");
        if (scale != 1.f) {
            auto& scaler = canvas->AddScaler();
            // Dividing the screen by the scale gives that scale back as the factor: for 2 the
            // reference is 200 x 100, and the 400 x 200 screen is twice that.
            scaler.referenceResolution = Vector2(400.f / scale, 200.f / scale);
        }
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();

        view = &RectTransform::Create("ScrollView", &canvas->rectTransform());
        view->SetSizeDelta({200.f, 100.f});
        scroll = &view->gameObject().AddComponent<ScrollRect>();

        viewport = &RectTransform::Create("Viewport", view);
        viewport->StretchToParent();
        viewport->gameObject().AddComponent<Image>().color = engine::Color::gray();
        viewport->gameObject().AddComponent<engine::Mask>();

        content = &RectTransform::Create("Content", viewport);
        // With anchors and pivot both at the top-left corner, the anchored position is the scroll
        // offset itself: (0, 0) shows the top left, y grows as the content moves up, and x goes
        // negative as it moves left.
        content->SetAnchors({0.f, 1.f}, {0.f, 1.f});
        content->SetPivot({0.f, 1.f});
        content->SetSizeDelta(contentSize);
        content->SetAnchoredPosition({0.f, 0.f});
        content->gameObject().AddComponent<Image>().color = engine::Color::white();

        scroll->content = content;
        scroll->viewport = viewport;
        h.Step();
    }

    // The scroll view's centre on screen (overlay: world x, y are screen pixels).
    Vector2 Centre() const { return {view->position().x, view->position().y}; }
    float ScaleFactor() const { return canvas->scaleFactor(); }

    // Presses at `from` and moves by `delta` pixels over `frames` frames, still holding.
    void DragBy(Vector2 from, Vector2 delta, int frames = 6) {
        // Moves in equal parts, and the last one lands exactly on `from + delta`. The cast
        // matters: `i / frames` in whole numbers would be 0 until the final step, turning the drag
        // into one jump.
        h.PointerDown(from);
        for (int i = 1; i <= frames; ++i) h.PointerMove(from + delta * (static_cast<float>(i) / frames));
        pointer = from + delta;
    }
    // Lets go where DragBy ended, so the release itself adds no movement. It needs a DragBy before
    // it, since that is what sets `pointer`.
    void Release() { h.PointerUp(pointer); }

    engine::testing::Harness h;
    // These pointers only borrow objects made by the Create and AddComponent calls in Build, and
    // are null until it has run.
    engine::Canvas* canvas = nullptr;
    RectTransform* view = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    Vector2 pointer;
};

// Checks the axes separately, so a failure on x does not hide one on y.
void ExpectNear(Vector2 actual, Vector2 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// `dragPixels` is in screen pixels but `expectedMove` is in canvas units, so they differ when the
// scale is not 1: at scale 2 a drag of (-30, 40) moves the content (-15, 20).
struct DragCase {
    const char* name;
    float scale;
    bool horizontal, vertical;
    Vector2 dragPixels;
    Vector2 expectedMove;  // canvas units
};
void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }
class ScrollDrag : public ScrollFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollDrag, MovesTheContentByTheDragDistanceInCanvasUnits) {
    const DragCase& c = GetParam();
    Build(c.scale);
    ASSERT_NEAR(ScaleFactor(), c.scale, 1e-4f);
    scroll->horizontal = c.horizontal;
    scroll->vertical = c.vertical;
    // Starts halfway, at (-100, 150) canvas units, which leaves 100 units of room each way on x
    // and 150 on y. No case reaches an end, so neither clamping nor stretching can alter the
    // distance.
    scroll->SetNormalizedPosition({0.5f, 0.5f});
    const Vector2 start = content->anchoredPosition();
    DragBy(Centre(), c.dragPixels);
    EXPECT_TRUE(scroll->isDragging());
    ExpectNear(content->anchoredPosition() - start, c.expectedMove, 0.01f, "while held");
    Release();
    EXPECT_FALSE(scroll->isDragging());
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollDrag,
                         ::testing::Values(DragCase{"BothAxes", 1.f, true, true, {-30.f, 40.f}, {-30.f, 40.f}},
                                           DragCase{"BothAxesAtScale2", 2.f, true, true, {-30.f, 40.f}, {-15.f, 20.f}},
                                           DragCase{"VerticalOnly", 1.f, false, true, {-30.f, 40.f}, {0.f, 40.f}},
                                           DragCase{"HorizontalOnly", 1.f, true, false, {-30.f, 40.f}, {-30.f, 0.f}}),
                         [](const auto& info) { return std::string(info.param.name); });

class ScrollEnds : public ScrollFixture, public ::testing::WithParamInterface<MovementType> {};

// Pulls the content past its top and then past its bottom, and checks it while held and again
// after it has had time to settle.
TEST_P(ScrollEnds, ClampStretchOrLetGo) {
    const MovementType type = GetParam();
    Build();
    scroll->movementType = type;
    // With inertia off, any movement after the release comes from the spring and not from a
    // leftover glide.
    scroll->inertia = false;
    // At the top already: pulling the content down 60 goes past its end.
    ASSERT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);
    DragBy(Centre(), {0.f, -60.f});
    const float heldY = content->anchoredPosition().y;
    switch (type) {
        case MovementType::Clamped: EXPECT_NEAR(heldY, 0.f, 1e-3f); break;
        case MovementType::Elastic:
            // It gives, but less than the finger moved.
            EXPECT_LT(heldY, -5.f);
            EXPECT_GT(heldY, -55.f);
            break;
        case MovementType::Unrestricted: EXPECT_NEAR(heldY, -60.f, 1e-3f); break;
    }
    Release();
    // Three frames are enough to see the spring at work but not finished. The longer run below
    // then lets it come to rest.
    h.Step(3);
    if (type == MovementType::Elastic) {
        const float soon = content->anchoredPosition().y;
        EXPECT_GT(soon, heldY) << "springs back";
        EXPECT_LT(soon, -0.5f) << "over time, not at once";
    }
    h.RunFor(1.5f);
    const float restY = content->anchoredPosition().y;
    if (type == MovementType::Unrestricted) {
        // Nothing pulls it back, so it stays 60 units past the top.
        EXPECT_NEAR(restY, -60.f, 1e-3f);
    } else {
        EXPECT_NEAR(restY, 0.f, 0.05f);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-3f);
    }
    // The other end behaves the same way.
    scroll->SetVerticalNormalizedPosition(0.f);
    // Normalized 0 is y 300, so moving up 80 goes past the bottom. The elastic check below -0.01
    // asks for more than 3 of the 300 hidden units.
    DragBy(Centre(), {0.f, 80.f});
    if (type == MovementType::Clamped) {
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-4f);
    } else if (type == MovementType::Elastic) {
        EXPECT_LT(scroll->verticalNormalizedPosition(), -0.01f);
    }
    Release();
    h.RunFor(1.5f);
    if (type != MovementType::Unrestricted) {
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, ScrollEnds,
                         ::testing::Values(MovementType::Clamped, MovementType::Elastic, MovementType::Unrestricted),
                         [](const auto& info) { return std::string(engine::MovementName(info.param)); });

TEST_F(ScrollFixture, InertiaGlidesAndDecays) {
    // 4000 units of content in a 100 unit view leave 3900 hidden, so from the middle there are
    // 1950 each way and the glide cannot run into an end.
    Build(1.f, {400.f, 4000.f});
    scroll->horizontal = false;
    scroll->decelerationRate = 0.135f;
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Sixty pixels in six frames is 10 a frame. The velocity used below comes from this movement,
    // so the number of frames matters as much as the distance.
    DragBy(Centre(), {0.f, 60.f}, 6);
    Release();
    const float releaseY = content->anchoredPosition().y;
    const float v0 = scroll->velocity().y;
    ASSERT_GT(v0, 50.f) << "a quick flick upwards leaves the content moving up";
    h.Step(30);
    const float v1 = scroll->velocity().y;
    // Half a second multiplies the speed by the square root of the rate.
    EXPECT_NEAR(v1, v0 * std::sqrt(0.135f), v0 * 0.01f);
    EXPECT_GT(content->anchoredPosition().y, releaseY);

    // Pure decay would never reach zero, so waiting for exactly 0 also checks that a slow glide is
    // cut off.
    ASSERT_TRUE(h.RunUntil([&] { return scroll->velocity().y == 0.f; }, 10.f));
    const float restY = content->anchoredPosition().y;
    h.Step(10);
    EXPECT_EQ(content->anchoredPosition().y, restY) << "at rest it stays";
    // The glide is finite: about v0 / ln(1 / rate) beyond the release point.
    EXPECT_NEAR(restY - releaseY, v0 / std::log(1.f / 0.135f), v0 * 0.05f);

    // Without inertia (or after StopMovement) the content stops where it is let go.
    for (bool stopByCall : {false, true}) {
        // The first pass turns inertia off. The second turns it back on, so that only StopMovement
        // can be what halts the content.
        scroll->inertia = stopByCall;
        DragBy(Centre(), {0.f, -60.f}, 6);
        Release();
        if (stopByCall) scroll->StopMovement();
        const float letGo = content->anchoredPosition().y;
        h.Step(20);
        EXPECT_EQ(content->anchoredPosition().y, letGo) << (stopByCall ? "StopMovement" : "inertia off");
    }
}

TEST_F(ScrollFixture, NormalizedPositionBothWays) {
    Build();
    std::vector<Vector2> raised;
    scroll->onValueChanged += engine::Delegate<void(Vector2)>::Lambda([&](Vector2 v) { raised.push_back(v); });
    // Content 400 x 400 over a 200 x 100 view: x runs 0 .. -200, y runs 300 .. 0.
    struct Case {
        Vector2 normalized;
        Vector2 anchored;
    };
    // Each row follows x = -200 * nx and y = 300 * (1 - ny): (0.75, 0.1) gives -150 and 270.
    // Vertical 1 is the top, so y runs against the normalized value.
    for (const Case& c : std::vector<Case>{{{0.f, 0.f}, {0.f, 300.f}},
                                           {{1.f, 1.f}, {-200.f, 0.f}},
                                           {{0.25f, 0.5f}, {-50.f, 150.f}},
                                           {{0.75f, 0.1f}, {-150.f, 270.f}}}) {
        scroll->SetNormalizedPosition(c.normalized);
        ExpectNear(content->anchoredPosition(), c.anchored, 1e-3f, "write");
        // Moving the content away and back by hand shows that the getter works from where the
        // content is, not from the last value written.
        content->SetAnchoredPosition({0.f, 0.f});
        ASSERT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);
        content->SetAnchoredPosition(c.anchored);
        ExpectNear(scroll->normalizedPosition(), c.normalized, 1e-4f, "read");
        // Drops whatever was raised so far, so that the count below covers just the coming frame.
        // Several position writes came before it, yet one event is expected, carrying the final
        // position.
        raised.clear();
        h.Step();
        ASSERT_EQ(raised.size(), 1u) << "a moved view says so once";
        ExpectNear(raised[0], c.normalized, 1e-4f, "event");
    }
    raised.clear();
    h.Step(3);
    EXPECT_TRUE(raised.empty()) << "nothing moved";

    // A NaN is refused with an error in the log, and the content stays at y 270, where the last
    // row of the table left it.
    scroll->SetVerticalNormalizedPosition(std::nanf(""));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "normalized position"));
    EXPECT_NEAR(content->anchoredPosition().y, 270.f, 1e-3f);

    // Content no wider than the view does not scroll that way.
    content->SetSizeDelta({150.f, 400.f});
    const float x = content->anchoredPosition().x;
    scroll->SetHorizontalNormalizedPosition(1.f);
    EXPECT_EQ(content->anchoredPosition().x, x);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.f);
}

TEST_F(ScrollFixture, WheelScrollsBySensitivityAndStaysInsideWhenClamped) {
    Build();
    scroll->horizontal = false;
    scroll->scrollSensitivity = 20.f;
    scroll->SetVerticalNormalizedPosition(0.5f);  // y 150
    // One notch times the sensitivity of 20 takes y from 150 to 130.
    scroll->Scroll({0.f, 1.f});                    // towards the top: the content moves down
    EXPECT_NEAR(content->anchoredPosition().y, 130.f, 1e-3f);
    // With only the vertical axis on, sideways movement is used for it with the sign turned: -2
    // acts like 2 notches up, 40 units, so 130 becomes 90.
    scroll->Scroll({-2.f, 0.f});                   // a sideways wheel on a vertical-only view
    EXPECT_NEAR(content->anchoredPosition().y, 90.f, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition().x, 0.f, 1e-3f);
    scroll->movementType = MovementType::Clamped;
    // Ten notches would be 200 units and carry y from 90 to -110; clamping holds it at 0.
    scroll->Scroll({0.f, 10.f});
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 1e-3f) << "stops at the top";
}

// The content is shorter than the view, so there is no range to scroll and the pivot decides where
// it settles.
TEST_F(ScrollFixture, ShortContentRestsAtItsPivotEnd) {
    Build(1.f, {200.f, 60.f});
    scroll->movementType = MovementType::Elastic;
    scroll->inertia = false;
    // 60 tall in a 100 tall view whose bottom is at screen y 50: the pivot picks where it rests,
    // whichever way it was pushed.
    for (float pivot : {1.f, 0.f, 0.5f}) {
        content->SetPivot({0.f, pivot});
        for (float push : {-30.f, 30.f}) {
            // Read again for each push, because the content has moved since. Corners 0 and 1 are
            // the bottom and top of the left edge, so their average is the content's middle
            // height.
            const auto before = content->GetWorldCorners();
            DragBy({200.f, (before[0].y + before[1].y) / 2.f}, {0.f, push});
            Release();
            h.RunFor(1.f);
            // The spare height is 100 - 60 = 40. Pivot 1 puts the bottom at 90 with the top
            // against the view's top, pivot 0 puts it at 50, and 0.5 centres it at 70.
            EXPECT_NEAR(content->GetWorldCorners()[0].y, 50.f + 40.f * pivot, 0.05f)
                << "pivot " << pivot << " push " << push;
        }
    }
}

// Checks the link in both directions: the bar follows the view, and the view obeys the bar until
// the two are unlinked.
TEST_F(ScrollFixture, ScrollbarDrivesTheContentAndFollowsIt) {
    Build();
    // A vertical bar right of the view, 20 x 100 pixels at x 350, y 50..150.
    auto& barRt = RectTransform::Create("Bar", &canvas->rectTransform());
    barRt.SetSizeDelta({20.f, 100.f});
    barRt.SetAnchoredPosition({150.f, 0.f});
    barRt.gameObject().AddComponent<Image>();
    auto& handle = RectTransform::Create("Handle", &barRt);
    // With no size of its own, the handle's rect is just its anchors, which the bar sets from its
    // value and size.
    handle.SetSizeDelta({0.f, 0.f});
    handle.gameObject().AddComponent<Image>();
    auto& bar = barRt.gameObject().AddComponent<Scrollbar>();
    bar.handleRect = &handle;
    // Makes value 1 the top of the bar, matching vertical normalized position 1 at the top of the
    // content.
    bar.direction = engine::ScrollbarDirection::BottomToTop;
    std::vector<float> barValues;
    bar.onValueChanged += engine::Delegate<void(float)>::Lambda([&](float v) { barValues.push_back(v); });
    scroll->SetVerticalScrollbar(&bar);
    h.Step();

    // The view shows 100 of 400 units. The handle's lower anchor is then (1 - 0.25) * 1 = 0.75.
    EXPECT_NEAR(bar.size(), 0.25f, 1e-4f) << "a quarter of the content shows";
    EXPECT_NEAR(bar.value(), 1.f, 1e-4f) << "at the top";
    EXPECT_NEAR(handle.anchorMin().y, 0.75f, 1e-4f);

    // Follows: the view moved by code, then by a drag.
    scroll->SetVerticalNormalizedPosition(0.5f);
    h.Step();
    EXPECT_NEAR(bar.value(), 0.5f, 1e-4f);
    scroll->inertia = false;
    // Sixty of the 300 hidden units is 0.2, so the position goes from 0.5 to 0.3.
    DragBy(Centre(), {0.f, 60.f});
    Release();
    h.Step();
    EXPECT_NEAR(bar.value(), scroll->verticalNormalizedPosition(), 1e-4f);
    EXPECT_NEAR(bar.value(), 0.3f, 1e-3f);

    // Pulled past the top, the view overshoots and the handle shrinks; the bar, pinned at 1, does
    // not pull the content back while the finger holds it.
    scroll->movementType = MovementType::Elastic;
    // Normalized 0.9 is y 30, so pulling down 90 goes well beyond the top and leaves the rest to
    // stretch.
    scroll->SetVerticalNormalizedPosition(0.9f);
    h.Step();
    DragBy(Centre(), {0.f, -90.f}, 1);
    EXPECT_GT(scroll->verticalNormalizedPosition(), 1.01f);
    EXPECT_EQ(bar.value(), 1.f);
    EXPECT_LT(bar.size(), 0.24f);
    Release();
    h.RunFor(1.f);
    EXPECT_NEAR(bar.size(), 0.25f, 1e-3f);

    // Drives: writing the bar, dragging its handle, pressing its track.
    bar.SetValue(1.f);
    // Read without a step in between: writing the bar moves the content at once.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 1e-3f);
    // The handle spans y 125..150; the free track is 75 pixels.
    DragBy({350.f, 140.f}, {0.f, -37.5f});
    EXPECT_NEAR(bar.value(), 0.5f, 1e-3f) << "keeps the grabbed spot under the finger";
    Release();
    h.Step();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);
    // A handle 25 pixels tall has its centre at 62.5 when it rests at the bottom of the track, so
    // this press gives exactly 0.
    h.Tap({350.f, 62.5f});  // the track below the handle: the handle's centre goes there, at the bottom
    EXPECT_NEAR(bar.value(), 0.f, 1e-4f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-4f);

    // Unlinked, the bar no longer moves the view.
    scroll->SetVerticalScrollbar(nullptr);
    bar.SetValue(1.f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-4f);
}

// The button must pass drags on to the scroll view yet still take taps, and the mask must limit
// input as well as drawing.
TEST_F(ScrollFixture, MaskedContentIsNotGrabbedOutsideTheViewAndButtonsStillClick) {
    Build();
    scroll->inertia = false;
    // A button on the content, inside the view.
    auto& item = RectTransform::Create("Item", content);
    item.SetAnchors({0.f, 1.f}, {0.f, 1.f});
    item.SetPivot({0.f, 1.f});
    item.SetSizeDelta({100.f, 40.f});
    item.SetAnchoredPosition({10.f, -10.f});  // screen x 110..210, y 100..140
    item.gameObject().AddComponent<Image>();
    int clicks = 0;
    item.gameObject().AddComponent<engine::Button>().onClick += engine::Delegate<void()>::Lambda([&] { ++clicks; });
    h.Step();

    h.Tap({150.f, 120.f});
    EXPECT_EQ(clicks, 1);
    DragBy({150.f, 120.f}, {0.f, 40.f});
    Release();
    EXPECT_EQ(clicks, 1) << "a drag is not a click";
    EXPECT_NEAR(content->anchoredPosition().y, 40.f, 1e-3f) << "dragging on the button scrolls";

    // The content reaches below the view (screen y < 50) but is masked there: no grab.
    const Vector2 before = content->anchoredPosition();
    // Starts 20 pixels below the view's bottom edge and ends inside it, so it is the place of the
    // press that decides whether the content is grabbed.
    DragBy({150.f, 30.f}, {0.f, 40.f});
    Release();
    ExpectNear(content->anchoredPosition(), before, 1e-4f, "outside the mask");
    // The content's rect does cover this point, so an empty result shows that the mask takes part
    // in the raycast.
    EXPECT_TRUE(engine::UiSystem::RaycastAll({150.f, 30.f}).empty());
}

TEST(UiDemoScroll, TheStickerStripScrollsThroughTheCanvasScaler) {
    engine::Screen::SetSize(1280, 720);  // scale factor 2/3
    engine::testing::Harness h;
    // The scene has to be registered before Start can open it by name.
    engine::RegisterUiDemo();
    h.Start("UiDemo");
    h.Step(2);
    auto* strip = engine::testing::Harness::FindByPath("Canvas/Panel/Stickers");
    auto* stripContent = engine::testing::Harness::FindByPath("Canvas/Panel/Stickers/Viewport/Content");
    ASSERT_TRUE(strip && stripContent);
    auto* scroll = strip->GetComponent<ScrollRect>();
    auto* bar = scroll->horizontalScrollbar();
    ASSERT_TRUE(bar);
    // The reference cast throws if the transform is not a RectTransform, so a changed scene fails
    // here and not later through a bad pointer.
    auto& contentRt = dynamic_cast<RectTransform&>(stripContent->transform());
    const auto& corners = dynamic_cast<RectTransform&>(scroll->viewport->transform()).GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their average is the middle of the viewport.
    const Vector2 middle((corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f);
    EXPECT_EQ(bar->value(), 0.f);
    EXPECT_GT(bar->size(), 0.f);
    EXPECT_LT(bar->size(), 1.f);

    scroll->inertia = false;
    h.PointerDown(middle);
    for (int i = 1; i <= 6; ++i) h.PointerMove(middle - Vector2(25.f * i, 0.f));
    // The pointer moved 150 pixels left, and at a scale of 2/3 a pixel is 1.5 canvas units, hence
    // -225.
    EXPECT_NEAR(contentRt.anchoredPosition().x, -150.f * 1.5f, 0.1f);
    h.PointerUp(middle - Vector2(150.f, 0.f));
    h.Step();
    EXPECT_GT(bar->value(), 0.f);
    EXPECT_NEAR(bar->value(), scroll->horizontalNormalizedPosition(), 1e-4f);
}

// The bar has no handle and no canvas here, so its value, step and size rules are checked on their
// own.
TEST(Scrollbar, ValueSizeAndStepsClampAndNotifyOnChange) {
    engine::testing::Harness h;
    auto& rt = RectTransform::Create("Bar");
    auto& bar = rt.gameObject().AddComponent<Scrollbar>();
    std::vector<float> seen;
    bar.onValueChanged += engine::Delegate<void(float)>::Lambda([&](float v) { seen.push_back(v); });
    struct Case {
        int steps;
        float write, expected;
    };
    // With n steps the value snaps to the nearest multiple of 1 / (n - 1), and 0 steps means no
    // snapping. For 5 steps the unit is 0.25: 0.3 goes down to 0.25, while 0.4 is 1.6 units and
    // goes up to 0.5.
    for (const Case& c : std::vector<Case>{{0, 0.3f, 0.3f},
                                           {0, 2.f, 1.f},
                                           {0, -1.f, 0.f},
                                           {0, std::nanf(""), 0.f},
                                           {5, 0.3f, 0.25f},
                                           {5, 0.4f, 0.5f},
                                           {2, 0.6f, 1.f}}) {
        bar.SetNumberOfSteps(c.steps);
        bar.SetValue(c.write);
        EXPECT_FLOAT_EQ(bar.value(), c.expected) << c.steps << " steps, write " << c.write;
    }
    // The last row left the value at 1, so writing 1 again is no change and raises nothing. The
    // write of 0 is a change, but a silent one.
    seen.clear();
    bar.SetValue(1.f);
    bar.SetValueWithoutNotify(0.f);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(bar.value(), 0.f);
    bar.SetSize(1.5f);
    EXPECT_EQ(bar.size(), 1.f);
    bar.SetSize(-0.5f);
    EXPECT_EQ(bar.size(), 0.f);
}

TEST(Scrollbar, HandleSitsAlongItsDirection) {
    engine::testing::Harness h;
    auto& rt = RectTransform::Create("Bar");
    auto& handle = RectTransform::Create("Handle", &rt);
    auto& bar = rt.gameObject().AddComponent<Scrollbar>();
    bar.handleRect = &handle;
    bar.SetSize(0.5f);
    struct Case {
        engine::ScrollbarDirection direction;
        Vector2 min, max;
    };
    // With size 0.5 and value 0.25 the handle starts at (1 - 0.5) * 0.25 = 0.125 and ends at
    // 0.625. The reversed directions mirror this to 0.375..0.875, and across the bar the handle
    // always fills 0..1.
    for (const Case& c : std::vector<Case>{
             {engine::ScrollbarDirection::LeftToRight, {0.125f, 0.f}, {0.625f, 1.f}},
             {engine::ScrollbarDirection::RightToLeft, {0.375f, 0.f}, {0.875f, 1.f}},
             {engine::ScrollbarDirection::BottomToTop, {0.f, 0.125f}, {1.f, 0.625f}},
             {engine::ScrollbarDirection::TopToBottom, {0.f, 0.375f}, {1.f, 0.875f}},
         }) {
        bar.direction = c.direction;
        // Moving to 0 first makes the write of 0.25 a real change in each row, so the handle is
        // placed again for the new direction.
        bar.SetValueWithoutNotify(0.f);
        bar.SetValueWithoutNotify(0.25f);
        ExpectNear(handle.anchorMin(), c.min, 1e-5f, "min");
        ExpectNear(handle.anchorMax(), c.max, 1e-5f, "max");
    }
}

}  // namespace
