// Gui controls placed at screen rectangles: a button pressed by a tap (also while it moves), a
// slider dragged to its end, controls inside a scroll view, and calls outside the GUI pass.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.hpp"
#include "engine/gui/gui.hpp"
#include "engine/platform/screen.hpp"
#include "engine/testing/harness.hpp"

namespace {

using engine::Rect;

class PlacedProbe : public engine::Component {
public:
    std::function<void()> draw;
    void OnDrawGui() override {
        if (draw) draw();
    }
};

class GuiPlacedTest : public ::testing::Test {
protected:
    GuiPlacedTest() {
        engine::Screen::SetSize(640, 360);
        h.Start("GuiPlaced");
        probe = &engine::GameObject::Create("Probe").AddComponent<PlacedProbe>();
    }
    ~GuiPlacedTest() override { engine::Screen::ResetForTests(); }
    engine::testing::Harness h;
    PlacedProbe* probe = nullptr;
};

TEST_F(GuiPlacedTest, AButtonAtARectangleIsPressedByATapInsideIt) {
    int presses = 0;
    Rect place(100, 200, 120, 60);
    probe->draw = [&] {
        if (engine::Gui::Button(place, "Go", 20)) ++presses;
        engine::Gui::Label(Rect(300, 300, 200, 40), "<b>Scale x1</b> <color=red>slow</color>", 16);
    };
    h.Step(2);
    h.Tap({50, 50});  // outside
    h.Step(1);
    EXPECT_EQ(presses, 0);
    h.Tap({160, 230});
    h.Step(1);
    EXPECT_EQ(presses, 1);
    place = Rect(400, 20, 120, 60);  // the same button, moved
    h.Step(2);
    h.Tap({460, 50});
    h.Step(1);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

TEST_F(GuiPlacedTest, ASliderDraggedToItsEndsGivesMinAndMax) {
    float value = 2.f;
    probe->draw = [&] { value = engine::Gui::HorizontalSlider(Rect(100, 100, 300, 40), value, 0.f, 6.f); };
    h.Step(2);
    EXPECT_FLOAT_EQ(value, 2.f);  // untouched
    h.Drag({200, 120}, {600, 120}, 0.2f);
    EXPECT_FLOAT_EQ(value, 6.f);
    h.Drag({390, 120}, {10, 120}, 0.2f);
    EXPECT_FLOAT_EQ(value, 0.f);
}

TEST_F(GuiPlacedTest, ControlsInsideAScrollViewAreRelativeToItsContent) {
    float scrollY = 0.f;
    int presses = 0;
    probe->draw = [&] {
        if (engine::Gui::BeginScrollView(Rect(0, 0, 640, 360), scrollY, {600, 1000})) {
            // The button covers the top 100 pixels of the content.
            if (engine::Gui::Button(Rect(0, 900, 600, 100), "")) ++presses;
            engine::Gui::EndScrollView();
        }
    };
    h.Step(2);
    h.Tap({300, 320});
    h.Step(1);
    EXPECT_EQ(presses, 1);
    scrollY = 640.f;  // the end: the top of the content is out of view
    h.Step(3);
    EXPECT_FLOAT_EQ(scrollY, 640.f);
    h.Tap({300, 320});
    h.Step(1);
    EXPECT_EQ(presses, 1);
    EXPECT_GT(engine::Gui::LineHeight(20), 20.f);
}

TEST_F(GuiPlacedTest, CallsOutsideTheGuiPassDoNothing) {
    EXPECT_FALSE(engine::Gui::Button(Rect(0, 0, 10, 10), "x"));
    EXPECT_FLOAT_EQ(engine::Gui::HorizontalSlider(Rect(0, 0, 10, 10), 0.5f, 0.f, 1.f), 0.5f);
    float scroll = 0.f;
    EXPECT_FALSE(engine::Gui::BeginScrollView(Rect(0, 0, 10, 10), scroll, {10, 10}));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "outside OnDrawGui"));
}

}  // namespace
