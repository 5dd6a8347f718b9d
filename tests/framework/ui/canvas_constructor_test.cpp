// Zorv::CanvasConstructor: names, layout defaults, the toggle's flag and its change reports, the
// scroll view and the input field, on an overlay canvas.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/ui/canvas_constructor.hpp"

namespace {

using engine::RectTransform;
using engine::Vector2;
using Zorv::CanvasConstructor;

// Builds UI pieces under a canvas and checks their names, anchors, colours and wiring, in places
// again after a tap or a setter call. Each test gets a new fixture, which starts a scene, fixes
// the screen size, creates the canvas and adds an event system; the test then hangs its own
// widgets under canvasRect. Colours are compared channel by channel within 1e-4, because fractions
// such as 175/255 are not exact in float.
void ExpectColor(const engine::Color& c, float r, float g, float b, float a) {
    EXPECT_NEAR(c.r, r, 1e-4f);
    EXPECT_NEAR(c.g, g, 1e-4f);
    EXPECT_NEAR(c.b, b, 1e-4f);
    EXPECT_NEAR(c.a, a, 1e-4f);
}

class CanvasConstructorTest : public ::testing::Test {
protected:
    CanvasConstructorTest() {
        h.Start("CanvasScene");
        // The taps in the tests depend on this size: half of 700 is 350, so {350, 350} is the
        // screen centre, where a widget with default placement sits.
        engine::Screen::SetSize(700, 700);
        CanvasConstructor::CreateCanvas("Debug", engine::RenderMode::ScreenSpaceOverlay, canvasRect);
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    }
    engine::testing::Harness h;
    // Filled by CreateCanvas through its last argument. The null initialiser runs before the
    // constructor body, so it cannot overwrite that result. The fixture does not delete the
    // pointer.
    RectTransform* canvasRect = nullptr;
};

TEST_F(CanvasConstructorTest, CanvasAndRootStretchOverTheScreen) {
    // An ASSERT rather than an EXPECT, since the lines below dereference the pointer; a null ends
    // the test here instead of crashing it.
    ASSERT_NE(canvasRect, nullptr);
    EXPECT_EQ(canvasRect->gameObject().name, "Debug");
    EXPECT_EQ(canvasRect->parent(), nullptr);
    auto* scaler = canvasRect->gameObject().GetComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->uiScaleMode, engine::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->screenMatchMode, engine::ScreenMatchMode::Expand);

    CanvasConstructor window("Window", *canvasRect);
    ASSERT_TRUE(window.baseObject && window.baseTran);
    EXPECT_EQ(window.baseObject->name, "Window");
    EXPECT_EQ(window.baseTran->parent(), canvasRect);
    EXPECT_EQ(window.baseTran->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(window.baseTran->anchorMax(), Vector2(1, 1));
    // Size delta is added to the span between the anchors. With anchors from 0 to 1 on both axes,
    // a zero delta makes the window exactly as large as the canvas.
    EXPECT_EQ(window.baseTran->sizeDelta(), Vector2(0, 0));
}

TEST_F(CanvasConstructorTest, RowsAndColumnsHaveSpacingSevenAndMarginsThree) {
    // The horizontal group is built first, then the vertical one, both under the same canvas and
    // held to the same numbers.
    for (bool vertical : {false, true}) {
        RectTransform& group = vertical ? CanvasConstructor::AddVertical(*canvasRect)
                                        : CanvasConstructor::AddHorizontal(*canvasRect);
        EXPECT_EQ(group.gameObject().name, vertical ? "Vertical" : "Horizontal");
        // Asking for the concrete layout type makes a group of the wrong direction come back null.
        // The cast gives both branches of the conditional the common base pointer type, as the two
        // sibling types do not convert to each other.
        engine::LayoutGroup* layout = vertical ? static_cast<engine::LayoutGroup*>(
                                                     group.gameObject().GetComponent<engine::VerticalLayoutGroup>())
                                               : group.gameObject().GetComponent<engine::HorizontalLayoutGroup>();
        ASSERT_NE(layout, nullptr) << vertical;
        EXPECT_EQ(layout->spacing, 7.f);
        EXPECT_EQ(layout->padding.left, 3.f);
        EXPECT_EQ(layout->padding.right, 3.f);
        EXPECT_EQ(layout->padding.top, 3.f);
        EXPECT_EQ(layout->padding.bottom, 3.f);
    }
}

TEST_F(CanvasConstructorTest, AddObjectPlacesByAnchorRectAndPivot) {
    RectTransform* rect = nullptr;
    // The four anchor numbers are min x, min y, max x, max y; the Rect gives position, then size
    // delta; the last two are the pivot. As the anchors are apart, 30 is not the final width: in a
    // parent 100 wide it would be 0.8 * 100 + 30 = 110.
    engine::GameObject& go = CanvasConstructor::AddObject("Panel", *canvasRect, rect, {0.1f, 0.2f, 0.9f, 0.8f},
                                                          engine::Rect(5, -6, 30, 40), 0.f, 1.f);
    EXPECT_EQ(go.name, "Panel");
    EXPECT_EQ(rect->parent(), canvasRect);
    EXPECT_EQ(rect->pivot(), Vector2(0, 1));
    EXPECT_EQ(rect->anchorMin(), Vector2(0.1f, 0.2f));
    EXPECT_EQ(rect->anchorMax(), Vector2(0.9f, 0.8f));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(5, -6));
    EXPECT_EQ(rect->sizeDelta(), Vector2(30, 40));
}

TEST_F(CanvasConstructorTest, ButtonLabelIsCentredBlackBestFitAndClicks) {
    int clicks = 0;
    engine::Button& button =
        CanvasConstructor::AddButton(*canvasRect, "Close", engine::Delegate<void()>::Lambda([&clicks] { ++clicks; }));
    EXPECT_EQ(button.gameObject().name, "Button");
    auto* image = button.gameObject().GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    ExpectColor(image->color, 1.f, 1.f, 1.f, 175.f / 255.f);
    auto* label = button.gameObject().GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject().name, "Text");
    EXPECT_EQ(label->text, "Close");
    EXPECT_EQ(label->alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_TRUE(label->resizeTextForBestFit);
    ExpectColor(label->color, 0, 0, 0, 1);
    EXPECT_EQ(label->font, "Arial.ttf");
    EXPECT_TRUE(CanvasConstructor::defaultFont);
    // The cast is unchecked and relies on the label's object having been created with a
    // RectTransform.
    auto* rect = static_cast<RectTransform*>(&label->transform());
    EXPECT_EQ(rect->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(rect->sizeDelta(), Vector2(0, 0));

    // The button sits at the canvas centre, 100 x 100.
    h.Tap({350, 350});
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasConstructorTest, ToggleFlagHalvesAndColoursAndReportsChangesOnly) {
    // Records the sender and the new state of each report, so the test can check how many came,
    // from whom and in what order.
    std::vector<std::pair<CanvasConstructor::ChangeToggle*, bool>> calls;
    engine::Toggle& toggle = CanvasConstructor::AddToggle(
        *canvasRect, "Music", true,
        CanvasConstructor::ToggleHandler::Lambda(
            [&calls](CanvasConstructor::ChangeToggle& sender, bool on) { calls.emplace_back(&sender, on); }));
    EXPECT_EQ(toggle.gameObject().name, "Toggle");
    EXPECT_EQ(toggle.transition, engine::Transition::None);
    ExpectColor(toggle.gameObject().GetComponent<engine::Image>()->color, 0.8f, 0.8f, 0.8f, 1.f);
    // The companion holds the toggle's parts. Its address is kept to compare with the sender the
    // handler receives.
    CanvasConstructor::ChangeToggle* companion = CanvasConstructor::CompanionOf(toggle);
    ASSERT_NE(companion, nullptr);
    ASSERT_TRUE(companion->background && companion->label && companion->toggle);
    EXPECT_EQ(companion->background->gameObject().name, "Flag");
    EXPECT_EQ(toggle.targetGraphic.get(), companion->background.get());
    EXPECT_EQ(companion->label->text, "Music");

    auto* flag = companion->background->rectTransform();
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(calls.empty());  // the initial state is not reported
    EXPECT_EQ(flag->anchorMin(), Vector2(0, 0));
    // While on, the flag covers the left half, x from 0 to 0.5; turning off moves it to the right
    // half, 0.5 to 1, and changes its colour.
    EXPECT_EQ(flag->anchorMax(), Vector2(0.5f, 1));
    ExpectColor(companion->background->color, 150 / 255.f, 220 / 255.f, 160 / 255.f, 1.f);

    h.Tap({350, 350});
    EXPECT_FALSE(toggle.isOn());
    // Must hold before calls[0] is read, and shows that one tap gives exactly one report.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, companion);
    EXPECT_FALSE(calls[0].second);
    EXPECT_EQ(flag->anchorMin(), Vector2(0.5f, 0));
    EXPECT_EQ(flag->anchorMax(), Vector2(1, 1));
    ExpectColor(companion->background->color, 215 / 255.f, 160 / 255.f, 160 / 255.f, 1.f);

    // A change made from code reports and moves the flag just as a tap does, which brings the
    // total to two.
    toggle.SetIsOn(true);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].second);
    EXPECT_EQ(flag->anchorMax(), Vector2(0.5f, 1));
}

TEST_F(CanvasConstructorTest, ToggleCreatedOffShowsTheRedRightHalf) {
    // A null handler is accepted when nobody needs the reports.
    engine::Toggle& toggle = CanvasConstructor::AddToggle(*canvasRect, "Ads", false, nullptr);
    EXPECT_FALSE(toggle.isOn());
    auto* flag = CanvasConstructor::CompanionOf(toggle)->background.get();
    // No change event happens at creation, so the flag's position and colour have to be set from
    // the initial value.
    EXPECT_EQ(flag->rectTransform()->anchorMin(), Vector2(0.5f, 0));
    ExpectColor(flag->color, 215 / 255.f, 160 / 255.f, 160 / 255.f, 1.f);
}

TEST_F(CanvasConstructorTest, RectViewContentIsFiveHundredHighFullWidthAtTheTop) {
    RectTransform* view = nullptr;
    // The content is the return value, while the view around it comes back through the last
    // argument.
    RectTransform& content = CanvasConstructor::AddRectView(*canvasRect, 500, view);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameObject().name, "RectView");
    EXPECT_EQ(view->pivot(), Vector2(0.5f, 1));
    EXPECT_NE(view->gameObject().GetComponent<engine::Mask>(), nullptr);
    ExpectColor(view->gameObject().GetComponent<engine::Image>()->color, 0.8f, 0.8f, 0.8f, 0.3f);
    auto* scroll = view->gameObject().GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_TRUE(scroll->vertical);
    // The view is its own viewport: mask, image and scroll rect all sit on that one object, with
    // the content as its child.
    EXPECT_EQ(scroll->viewport.get(), view);
    EXPECT_EQ(scroll->content.get(), &content);

    EXPECT_EQ(content.gameObject().name, "Content");
    EXPECT_EQ(content.parent(), view);
    EXPECT_EQ(content.pivot(), Vector2(0.5f, 1));
    EXPECT_EQ(content.sizeDelta(), Vector2(0, 500));
    EXPECT_EQ(content.anchorMin(), Vector2(0, 1));
    EXPECT_EQ(content.anchorMax(), Vector2(1, 1));
    // Both y anchors are 1, so the vertical span is zero and the height comes wholly from the size
    // delta, 0 + 500. Across, the anchors span the view and the delta is 0, giving the view's
    // width. The pivot at the top makes the content extend downwards.
    EXPECT_FLOAT_EQ(content.rect().height, 500.f);
    EXPECT_FLOAT_EQ(content.rect().width, view->rect().width);
}

TEST_F(CanvasConstructorTest, InputFieldShowsItsTextLiterally) {
    engine::InputField& field = CanvasConstructor::AddInputField(*canvasRect);
    EXPECT_EQ(field.gameObject().name, "InputField");
    EXPECT_EQ(field.transition, engine::Transition::None);
    EXPECT_NE(field.gameObject().GetComponent<engine::Image>(), nullptr);
    ASSERT_TRUE(field.textComponent);
    // With rich text on, the tags in the string set below would be read as markup instead of being
    // displayed.
    EXPECT_FALSE(field.textComponent->supportRichText);
    EXPECT_EQ(static_cast<RectTransform&>(field.textComponent->transform()).anchorMax(), Vector2(1, 1));
    field.SetText("<b>hi</b>");
    // The step gives the field a frame to pass its text on to the text component before that is
    // read.
    h.Step(1);
    EXPECT_EQ(field.textComponent->text, "<b>hi</b>");
}

}  // namespace
