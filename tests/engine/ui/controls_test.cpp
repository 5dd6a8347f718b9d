/*
 * Drives UI controls through simulated pointer input and checks what they report and draw. The
 * fixture puts coloured boxes on a small canvas, and the tests turn them into buttons, toggles or
 * a slider and then move, press, tap or drag at screen positions. Pointer events reach the
 * controls only once an EventSystem exists, so the interactive tests create one first. Two tests
 * read the rendered pixels back, one of them from the demo scene, which sets its own screen size
 * and does not use the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/platform/screen.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/toggle_group.hpp"
#include "demos/ui_demo.hpp"

namespace {

using engine::Image;
using engine::RectTransform;
using engine::Vector2;

// 400 x 200 screen, overlay canvas at 1:1 (no scaler): canvas units are screen pixels, the canvas
// centre at (200, 100).
class UiFixture : public ::testing::Test {
protected:
    // The harness is a member, so it is constructed before this body runs and before the canvas is
    // created. The screen size is set first so that the canvas is made for 400 x 200.
    UiFixture() {
        engine::Screen::SetSize(400, 200);
        canvas = &engine::Canvas::Create("Canvas");
    }
    // Takes the centre in screen pixels and turns it into an offset from the canvas centre: {100,
    // 100} becomes (-100, 0). With another parent this holds only if the parent is centred on the
    // canvas too, as the ones used here are.
    Image& Box(const char* name, Vector2 centre, Vector2 size, engine::Color color, engine::Transform* parent = nullptr) {
        auto& rt = RectTransform::Create(name, parent ? parent : &canvas->rectTransform());
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(centre - Vector2(200, 100));
        auto& image = rt.gameObject().AddComponent<Image>();
        image.color = color;
        return image;
    }
    engine::testing::Harness h;
    engine::Canvas* canvas = nullptr;
};

std::vector<std::string> Names(const std::vector<engine::RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const auto& r : hits) out.push_back(r.gameObject->name);
    return out;
}

TEST_F(UiFixture, RaycastIsTopmostFirstAndHonoursTargetsAndGroups) {
    Image& back = Box("Back", {200, 100}, {200, 100}, engine::Color::red());
    Image& front = Box("Front", {200, 100}, {50, 50}, engine::Color::green());
    auto& top = engine::Canvas::Create("Top");
    top.sortingOrder = 5;
    Image& popup = Box("Popup", {200, 100}, {20, 20}, engine::Color::blue(), &top.rectTransform());
    (void)back;
    h.Step();
    // The separate canvas wins through its higher sortingOrder. Within one canvas the later
    // sibling, Front, lies above Back.
    EXPECT_EQ(Names(engine::UiSystem::RaycastAll({200, 100})), (std::vector<std::string>{"Popup", "Front", "Back"}));
    // Back covers x from 100 to 300 and Front only 175 to 225, so x = 120 meets Back alone. The
    // point (20, 20) below lies outside every box.
    EXPECT_EQ(Names(engine::UiSystem::RaycastAll({120, 100})), (std::vector<std::string>{"Back"}));
    EXPECT_TRUE(engine::UiSystem::RaycastAll({20, 20}).empty());

    // An image that is no raycast target lets the ray through to what lies behind it. The change
    // counts at once, without another Step.
    front.raycastTarget = false;
    EXPECT_EQ(Names(engine::UiSystem::RaycastAll({200, 100})), (std::vector<std::string>{"Popup", "Back"}));
    // blocksRaycasts works on the whole group, so Popup drops out although its own raycastTarget
    // is still true.
    popup.gameObject().AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(Names(engine::UiSystem::RaycastAll({200, 100})), (std::vector<std::string>{"Back"}));
    // A later sibling is on top: moving Front last puts it above nothing new, moving Back last wins.
    front.raycastTarget = true;
    back.transform().SetAsLastSibling();
    EXPECT_EQ(Names(engine::UiSystem::RaycastAll({200, 100})), (std::vector<std::string>{"Back", "Front"}));
}

TEST_F(UiFixture, ClicksReachButtonsOnlyWithAnEventSystemAndWhenInteractable) {
    Image& image = Box("Button", {100, 100}, {80, 60}, engine::Color::white());
    auto& button = image.gameObject().AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick += engine::Delegate<void()>::Lambda([&] { ++clicks; });
    h.Step();
    h.Tap({100, 100});
    EXPECT_EQ(clicks, 0) << "no event system, no UI events";

    auto& es = engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    EXPECT_EQ(engine::EventSystem::current(), &es);
    h.Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    // A tap on a control also selects it, and a tap that hits nothing clears the selection.
    EXPECT_EQ(es.currentSelectedGameObject(), &button.gameObject());
    h.Tap({300, 100});  // a miss
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(es.currentSelectedGameObject(), nullptr);

    // Pressed on the button, released elsewhere: no click.
    h.PointerDown({100, 100});
    h.PointerMove({300, 100});
    h.PointerUp({300, 100});
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    h.Tap({100, 100});
    // The button itself is switched on again, so from here only the CanvasGroup can hold the click
    // back. The state is Disabled even though the button's own flag is true.
    button.SetInteractable(true);
    image.gameObject().AddComponent<engine::CanvasGroup>().interactable = false;
    h.Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.currentSelectionState(), engine::SelectionState::Disabled);
}

TEST_F(UiFixture, TintFollowsHoverAndPress) {
    Image& image = Box("Button", {100, 100}, {80, 60}, engine::Color::white());
    auto& button = image.gameObject().AddComponent<engine::Button>();
    // Without a fade the tint is in place at once, so the colour can be checked right after the
    // press with no frames in between.
    button.colors.fadeDuration = 0.f;
    button.colors.pressedColor = engine::Color(0.5f, 0.5f, 0.5f, 1.f);
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    h.PointerMove({100, 100});
    EXPECT_EQ(button.currentSelectionState(), engine::SelectionState::Highlighted);
    h.PointerDown({100, 100});
    EXPECT_EQ(button.currentSelectionState(), engine::SelectionState::Pressed);
    // The image's own colour is white, so the drawn colour is the pressed tint of 0.5.
    EXPECT_NEAR(image.drawColor().r, 0.5f, 1e-4f);
    h.PointerUp({100, 100});
    h.PointerMove({300, 100});
    // The press selected the button, so when the pointer leaves, it falls back to Selected rather
    // than to its normal state.
    EXPECT_EQ(button.currentSelectionState(), engine::SelectionState::Selected);
}

TEST_F(UiFixture, ToggleGroupsKeepOneOn) {
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    auto& group = canvas->gameObject().AddComponent<engine::ToggleGroup>();
    std::vector<engine::Toggle*> toggles;
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        Image& image = Box("Toggle", {60.f + 100.f * i, 100}, {60, 60}, engine::Color::white());
        auto& toggle = image.gameObject().AddComponent<engine::Toggle>();
        // The start state is set before the toggle joins the group and before the listener is
        // added, so all change counts begin at 0. Toggle 0 starts on.
        toggle.SetIsOnWithoutNotify(i == 0);
        toggle.SetGroup(&group);
        // The index is captured by value because the loop variable is gone by the time the
        // listener runs.
        toggle.onValueChanged += engine::Delegate<void(bool)>::Lambda([&changes, i](bool) { ++changes[i]; });
        toggles.push_back(&toggle);
    }
    h.Step();
    h.Tap({160, 100});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    // One tap causes two changes: toggle 1 goes on and the group switches toggle 0 off, each
    // telling its listeners once. Toggle 2 was off already and reports nothing.
    EXPECT_EQ(changes, (std::vector<int>{1, 1, 0}));
    h.Tap({160, 100});  // the one on cannot switch itself off
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(group.ActiveToggles().size(), 1u);

    group.allowSwitchOff = true;
    h.Tap({160, 100});
    EXPECT_FALSE(group.AnyTogglesOn());
    // The rule of one on also holds for changes made from code: switching on toggle 0 switches
    // toggle 2 off again.
    toggles[2]->SetIsOn(true);
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(group.ActiveToggles(), (std::vector<engine::Toggle*>{toggles[0]}));
}

TEST_F(UiFixture, SliderClampsAndFollowsThePointer) {
    Image& track = Box("Slider", {200, 100}, {200, 20}, engine::Color::gray());
    auto& slider = track.gameObject().AddComponent<engine::Slider>();
    auto& fill = RectTransform::Create("Fill", &track.transform());
    fill.SetSizeDelta({0, 0});
    slider.fillRect = &fill;
    std::vector<float> seen;
    slider.onValueChanged += engine::Delegate<void(float)>::Lambda([&](float v) { seen.push_back(v); });

    struct Case {
        float min, max;
        bool whole;
        float write, expected;
    };
    // The cases run in turn on the same slider, so each sets its range before it writes. Values
    // outside the range are clamped, 4.6 is rounded to 5 with whole numbers, and NaN ends up at
    // the minimum.
    for (const Case& c : std::vector<Case>{{0, 1, false, 0.25f, 0.25f},
                                           {0, 1, false, 3.f, 1.f},
                                           {0, 1, false, -2.f, 0.f},
                                           {2, 10, true, 4.6f, 5.f},
                                           {2, 10, true, 40.f, 10.f},
                                           {2, 10, false, std::nanf(""), 2.f}}) {
        slider.SetMinValue(c.min);
        slider.SetMaxValue(c.max);
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.write);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.write;
    }
    // The cases above have filled the record. The last one left the value at 2, so writing 2 again
    // is no change.
    seen.clear();
    slider.SetValue(2.f);  // unchanged: no event
    EXPECT_TRUE(seen.empty());

    slider.SetWholeNumbers(false);
    slider.SetMinValue(0.f);
    slider.SetMaxValue(1.f);
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    h.Step();
    // The track runs from x = 100 to 300, so 150 is (150 - 100) / 200 = 0.25. The fill has no size
    // of its own and takes that share of the track, 50 px.
    h.Tap({150, 100});  // a quarter along the 200 px track
    EXPECT_NEAR(slider.value(), 0.25f, 0.01f);
    EXPECT_NEAR(fill.rect().width, 50.f, 0.5f);
    // The value follows the pointer to the end of the drag: (280 - 100) / 200 = 0.9.
    h.Drag({150, 100}, {280, 100}, 0.2f);
    EXPECT_NEAR(slider.value(), 0.9f, 0.01f);
}

TEST_F(UiFixture, RenderedUiHasTheExpectedPixels) {
    engine::FrameRenderer::Install();
    Box("Red", {100, 100}, {100, 100}, engine::Color::red());
    Image& half = Box("Half", {300, 100}, {100, 100}, engine::Color::green());
    half.type = engine::ImageType::Filled;
    half.fillMethod = engine::FillMethod::Horizontal;
    // The box covers x from 250 to 350. Filled to a half, it is drawn from 250 to 300, so the
    // sample at 270 is green and the one at 330 stays black.
    half.SetFillAmount(0.5f);
    auto& faded = RectTransform::Create("Faded", &canvas->rectTransform());
    // The group's alpha applies to its children: Blue itself is opaque but comes out at 255 * 0.5,
    // about 128, over black.
    faded.gameObject().AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    Box("Blue", {100, 170}, {40, 40}, engine::Color::blue(), &faded);
    h.Step();
    std::vector<engine::Color32> px;
    int w = 0, hgt = 0;
    ASSERT_TRUE(engine::FrameRenderer::ReadLastFrame(px, w, hgt));
    ASSERT_EQ(w, 400);
    // Pixels are stored row by row, with row 0 at y = 0 of the canvas, so the screen positions
    // given to Box can be used directly.
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; };
    EXPECT_EQ(at(100, 100), engine::Color32(255, 0, 0, 255));
    EXPECT_EQ(at(30, 100), engine::Color32(0, 0, 0, 255));   // outside: the black of no camera
    EXPECT_EQ(at(270, 100), engine::Color32(0, 255, 0, 255));  // filled half
    EXPECT_EQ(at(330, 100), engine::Color32(0, 0, 0, 255));    // unfilled half
    const engine::Color32 blue = at(100, 170);
    EXPECT_NEAR(blue.b, 128, 3);  // half alpha over black
    EXPECT_EQ(blue.r, 0);
}

}  // namespace

namespace {

TEST(UiDemoScene, DrawsItsControlsWhereTheLayoutPutsThem) {
    engine::Screen::SetSize(1280, 720);
    engine::testing::Harness h;
    // The demo scene has to be registered before Start can open it by name.
    engine::RegisterUiDemo();
    h.Start("UiDemo");
    h.Step(2);
    auto* red = engine::testing::Harness::FindByPath("Canvas/Panel/Buttons/Red");
    ASSERT_NE(red, nullptr);
    // Corners 0 and 2 lie diagonally opposite, so together they give the whole rectangle. The cast
    // to a reference throws if the object has no rect transform.
    const auto corners = dynamic_cast<RectTransform&>(red->transform()).GetWorldCorners();
    // A point inside the button but below its centred label.
    const Vector2 centre((corners[0].x + corners[2].x) / 2.f, corners[0].y + (corners[2].y - corners[0].y) * 0.15f);
    std::vector<engine::Color32> px;
    int w = 0, hgt = 0;
    ASSERT_TRUE(engine::FrameRenderer::ReadLastFrame(px, w, hgt));
    const engine::Color32 c = px[static_cast<std::size_t>(centre.y) * w + static_cast<std::size_t>(centre.x)];
    EXPECT_NEAR(c.r, 0xE8, 4);
    EXPECT_NEAR(c.g, 0x46, 4);
    EXPECT_NEAR(c.b, 0x3C, 4);
    // Writes a screenshot only when the environment variable is set, to the path it holds.
    if (const char* out = std::getenv("STARPORT_UI_SCREENSHOT")) h.Screenshot(out);

    // The toggle in the demo starts on; a tap turns it off.
    auto* toggleObject = engine::testing::Harness::FindByPath("Canvas/Panel/Toggle");
    ASSERT_NE(toggleObject, nullptr);
    auto* toggle = toggleObject->GetComponent<engine::Toggle>();
    const auto tc = dynamic_cast<RectTransform&>(toggleObject->transform()).GetWorldCorners();
    // The middle of the diagonal is the toggle's centre, so the tap follows the layout instead of
    // relying on fixed coordinates.
    h.Tap({(tc[0].x + tc[2].x) / 2.f, (tc[0].y + tc[2].y) / 2.f});
    EXPECT_FALSE(toggle->isOn());
}

}  // namespace
