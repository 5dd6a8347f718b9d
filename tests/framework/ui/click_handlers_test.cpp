// Zorv::PointerClickBase / PointerClickHandler / ButtonClickHandler / ToggleButton driven by taps
// through the event system, and Zorv::EndlessRotation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/ui/button_click_handler.hpp"
#include "framework/ui/endless_rotation.hpp"
#include "framework/ui/pointer_click_handler.hpp"
#include "framework/ui/toggle_button.hpp"

namespace {

using engine::RectTransform;
using engine::Vector2;

// Counts the calls of the protected OnButtonClick hook, so a test can tell a click that arrived
// from one that did not.
class CountingButton : public Zorv::ButtonClickHandler {
public:
    int clicks = 0;

protected:
    void OnButtonClick() override { ++clicks; }
};

// Keeps the value of each OnValueChanged call in order, so a test sees a call too many as well as
// a wrong value.
class RecordingToggle : public Zorv::ToggleButton {
public:
    std::vector<bool> changes;

protected:
    void OnValueChanged(bool on) override { changes.push_back(on); }
};

// 400 x 200 screen and an overlay canvas at 1:1, so canvas units are screen pixels and the canvas
// centre is (200, 100).
class ClickFixture : public ::testing::Test {
protected:
    // Members are built before this body runs, so the harness already exists when the screen size
    // is set and the canvas and event system are created.
    ClickFixture() {
        engine::Screen::SetSize(400, 200);
        canvas = &engine::Canvas::Create("Canvas");
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    }
    // Places a box by its centre in screen pixels. The anchored position counts from the canvas
    // centre, so a centre of (100, 100) becomes (-100, 0). The Image gives the pointer something
    // to hit.
    engine::GameObject& Box(const char* name, Vector2 centre, Vector2 size = {80, 60}) {
        auto& rt = RectTransform::Create(name, &canvas->rectTransform());
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(centre - Vector2(200, 100));
        rt.gameObject().AddComponent<engine::Image>();
        return rt.gameObject();
    }
    engine::testing::Harness h;
    engine::Canvas* canvas = nullptr;
};

TEST_F(ClickFixture, PointerClickHandlerRaisesClickWithThePointerEvent) {
    auto& handler = Box("Star", {100, 100}).AddComponent<Zorv::PointerClickHandler>();
    std::vector<Vector2> clicks;
    // OnClick returns the handler itself so that calls can be chained; the address comparison
    // below would fail if it returned a copy.
    Zorv::PointerClickHandler& same = handler.OnClick(engine::Delegate<void(engine::PointerEventData&)>::Lambda(
        [&](engine::PointerEventData& e) { clicks.push_back(e.position); }));
    EXPECT_EQ(&same, &handler);
    h.Step();

    // The 80 x 60 box around (100, 100) covers x 60 to 140 and y 70 to 130, so this tap is inside
    // but off the centre. That way the recorded position must come from the event and not from the
    // box.
    h.Tap({110, 95});
    h.Tap({300, 100});  // beside it
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NEAR(clicks[0].x, 110.f, 1e-3f);
    EXPECT_NEAR(clicks[0].y, 95.f, 1e-3f);
}

TEST_F(ClickFixture, ClicksCountOnlyWhileTheObjectsSelectableIsInteractable) {
    engine::GameObject& go = Box("Button", {100, 100});
    auto& button = go.AddComponent<engine::Button>();
    auto& handler = go.AddComponent<Zorv::PointerClickHandler>();
    int clicks = 0;
    handler.OnClick(engine::Delegate<void(engine::PointerEventData&)>::Lambda([&](auto&) { ++clicks; }));
    // The test never assigns the field: the handler found the Button on its own object, which was
    // added before it.
    EXPECT_EQ(handler.selectable.get(), &button);
    h.Step();

    h.Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    // The state is read at each click and not once at creation: the same handler ignores a tap
    // while this is false and counts again after it is set back.
    button.SetInteractable(false);
    h.Tap({100, 100});
    EXPECT_EQ(clicks, 1) << "a non-interactable selectable swallows the click";
    button.SetInteractable(true);
    h.Tap({100, 100});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ClickFixture, ButtonClickHandlerHearsItsButtonAndCentresItsPivot) {
    engine::GameObject& go = Box("Play", {100, 100}, {80, 60});
    auto& rt = static_cast<RectTransform&>(go.transform());
    rt.SetPivot({0.f, 0.f});  // the anchored position now places the lower-left corner at (100, 100)
    go.AddComponent<engine::Button>();
    auto& animator = go.AddComponent<engine::Animator>();
    // Adding the handler does all the set-up checked below, so the pivot, the Button and the
    // Animator have to be in place before this line.
    auto& handler = go.AddComponent<CountingButton>();

    EXPECT_EQ(handler.rectTransform.get(), &rt);
    EXPECT_NEAR(rt.pivot().x, 0.5f, 1e-5f);
    EXPECT_NEAR(rt.pivot().y, 0.5f, 1e-5f);
    // Moving the pivot from the corner to the centre shifts it by half the size, (40, 30). The
    // anchored position must grow by the same amount, from (-100, 0) to (-60, 30), or the
    // rectangle would jump.
    EXPECT_NEAR(rt.anchoredPosition().x, -100.f + 40.f, 1e-3f) << "the rectangle must not move";
    EXPECT_NEAR(rt.anchoredPosition().y, 0.f + 30.f, 1e-3f);
    EXPECT_EQ(animator.updateMode, engine::AnimatorUpdateMode::UnscaledTime);
    h.Step();

    // The rectangle still covers x 100 to 180 and y 100 to 160, so the next tap, at x 90, misses
    // it by ten pixels.
    h.Tap({140, 130});  // the middle of the rectangle
    h.Tap({90, 130});   // left of it
    EXPECT_EQ(handler.clicks, 1);
}

TEST_F(ClickFixture, WithoutCentrePivotOrButtonNothingIsTouched) {
    engine::GameObject& go = Box("Plain", {100, 100});
    auto& rt = static_cast<RectTransform&>(go.transform());
    rt.SetPivot({0.f, 1.f});
    go.SetActive(false);  // fields are set before the creation hook runs
    auto& handler = go.AddComponent<CountingButton>();
    // This has to be set while the object is inactive; once the creation hook has run with the
    // default, the pivot is already centred.
    handler.center_pivot = false;
    go.SetActive(true);
    EXPECT_NEAR(rt.pivot().y, 1.f, 1e-5f);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "has no Button"));
    h.Step();
    // With the pivot at the upper-left corner the box covers x 100 to 180 and y 40 to 100. The tap
    // therefore hits it, and the count stays 0 because there is no Button to listen to.
    h.Tap({110, 90});
    EXPECT_EQ(handler.clicks, 0);
}

TEST_F(ClickFixture, ToggleButtonHearsTapsAndSetToggleOnlyOnChanges) {
    engine::GameObject& go = Box("Music", {300, 100});
    auto& toggle = go.AddComponent<engine::Toggle>();  // starts on
    auto& handler = go.AddComponent<RecordingToggle>();
    h.Step();

    // The toggle starts on, so one tap turns it off and the first recorded value is false.
    h.Tap({300, 100});
    EXPECT_EQ(handler.changes, (std::vector<bool>{false}));
    EXPECT_FALSE(toggle.isOn());

    handler.SetToggle(false);
    EXPECT_EQ(handler.changes, (std::vector<bool>{false})) << "no change, no call";
    handler.SetToggle(true);
    EXPECT_EQ(handler.changes, (std::vector<bool>{false, true}));
}

float ZAngle(const engine::Transform& t) { return t.eulerAngles().z; }

TEST(EndlessRotation, TurnsByItsSpeedEveryFrameWhateverTheFrameTime) {
    // The two frame times differ by a factor of four, so a rotation scaled by delta time could not
    // give ten degrees in ten frames for both.
    for (float frameStep : {1.f / 60.f, 1.f / 15.f}) {
        engine::testing::Harness h({.frameStep = frameStep});
        h.Start();
        auto& go = engine::GameObject::Create("Spinner");
        auto& spin = go.AddComponent<Zorv::EndlessRotation>();
        h.Step();
        float before = ZAngle(go.transform());
        h.Step(10);
        EXPECT_NEAR(ZAngle(go.transform()) - before, 10.f, 1e-2f) << "one degree per frame at step " << frameStep;

        spin.SetSpeed({0.f, 0.f, -4.f});
        EXPECT_EQ(spin.speed(), engine::Vector3(0.f, 0.f, -4.f));
        float start = ZAngle(go.transform());
        h.Step(5);
        // Five frames at -4 degrees make -20. Adding 360 before the remainder removes the wrap of
        // the Euler angle: going from 11 to -9 gives 340 whether the angle reads -9 or 351.
        EXPECT_NEAR(std::fmod(ZAngle(go.transform()) - start + 360.f, 360.f), 340.f, 1e-2f);
    }
}

}  // namespace
