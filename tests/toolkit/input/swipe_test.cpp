// The swipe detector driven by injected pointer input at 16 frames per second on a 1280 x 720
// screen (a camera of size 5: 72 px per world unit, so a click may move up to 7 px).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"
#include "toolkit/input/swipe.hpp"

namespace {

using engine::Vector2;
using engine::Vector3;
using Varnok::Swipe;

// The middle of the screen in pixels. The events report pointer positions in these same pixels,
// not in world units.
constexpr Vector2 kStart{640.f, 360.f};

// Each event appends its name to one list, and those that carry a position also append to a
// second. The indexes of the two lists match only as long as no event without a position has been
// raised.
class SwipeTest : public ::testing::Test {
protected:
    SwipeTest() : h({.frameStep = 1.f / 16.f}) {
        engine::Screen::SetSize(1280, 720);
        h.Start("SwipeScene");
        engine::GameObject& cam = engine::GameObject::Create("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0.f, 0.f, -10.f});
        cam.AddComponent<engine::Camera>().SetOrthographicSize(5.f);
        swipe = &engine::GameObject::Create("Swipe").AddComponent<Swipe>();
        Listen(Swipe::OnSwipeUp, "up");
        Listen(Swipe::OnSwipeDown, "down");
        Listen(Swipe::OnSwipeLeft, "left");
        Listen(Swipe::OnSwipeRight, "right");
        Listen(Swipe::OnSwipeAnyDir, "any");
        Listen(Swipe::OnSwipeMouseDown, "press");
        Listen(Swipe::OnSwipeMouseUP, "release");
        Listen(Swipe::OnMouseClickUpFast, "fast");
        Listen(Swipe::OnMouseClickUpLong, "long");
        Listen(Swipe::OnUpdateLongHoldBeforeSwipe, "hold");
        // One frame runs before any input, so the detector has begun when the first press arrives.
        h.Step(1);
    }
    ~SwipeTest() override {
        // The events are static and outlive the fixture, while the handlers capture it. Left
        // subscribed, they would write into a destroyed object during the next test.
        for (auto& unsubscribe : unsubscribers) unsubscribe();
        // Time scale and screen size are global too. The stopped-time test sets the scale to 0 and
        // relies on this line to restore it.
        engine::Time::SetTimeScale(1.f);
        engine::Screen::ResetForTests();
    }

    void Listen(Swipe::DoSwipe& event, std::string name) {
        // The same delegate is kept by value for the removal, so the unsubscriber takes out
        // exactly the handler that was added.
        engine::Delegate<void()> handler("test " + name, [this, name] { events.push_back(name); });
        event += handler;
        unsubscribers.push_back([&event, handler] { event -= handler; });
    }
    void Listen(Swipe::DoSwipePos& event, std::string name) {
        engine::Delegate<void(Vector3)> handler("test " + name, [this, name](Vector3 p) {
            events.push_back(name);
            positions.push_back(p);
        });
        event += handler;
        unsubscribers.push_back([&event, handler] { event -= handler; });
    }
    // Press, one frame's move by (dx, dy), release there; the swipes raised, in order.
    std::vector<std::string> Flick(float dx, float dy) {
        h.PointerDown(kStart);
        // The press is dropped here and the list is copied before the release, so only what the
        // move itself raised is returned. Each pointer call also runs a frame, which makes the
        // move a single-frame one.
        events.clear();
        h.PointerMove({kStart.x + dx, kStart.y + dy});
        std::vector<std::string> swiped = events;
        h.PointerUp({kStart.x + dx, kStart.y + dy});
        return swiped;
    }

    engine::testing::Harness h;
    Swipe* swipe = nullptr;
    std::vector<std::string> events;
    std::vector<Vector3> positions;
    std::vector<std::function<void()>> unsubscribers;
};

TEST_F(SwipeTest, MovementsAreClassedByTheirSlope) {
    struct Case {
        float dx, dy, rightSens;
        const char* expected;  // "" for no swipe
    };
    // The slope decides: (50, 20) lies at 21.8 degrees, inside the 45-degree right sector, while
    // (50, 60) at 50.2 degrees counts as up. With no vertical part, 10 px sideways gives nothing
    // and 11 px a swipe.
    const Case cases[] = {
        {50.f, 20.f, 45.f, "right"},   {50.f, 60.f, 45.f, "up"},     {50.f, -60.f, 45.f, "down"},
        {-50.f, 20.f, 45.f, "left"},   {-50.f, 60.f, 45.f, "up"},    {-50.f, -60.f, 45.f, "down"},
        {-12.f, -5.f, 45.f, "left"},   {11.f, 0.f, 45.f, "right"},   {-11.f, 0.f, 45.f, "left"},
        {10.f, 0.f, 45.f, ""},         {-10.f, 0.f, 45.f, ""},       {10.f, 50.f, 45.f, "up"},
        {5.f, 50.f, 45.f, "up"},       {-5.f, 50.f, 45.f, "up"},     {5.f, -50.f, 45.f, "down"},
        {-5.f, -50.f, 45.f, "down"},   {0.f, 50.f, 45.f, ""},        {0.f, -50.f, 45.f, ""},
        // Within a degree of the vertical only up-and-right gives a swipe.
        {0.5f, 100.f, 45.f, "up"},     {-0.5f, 100.f, 45.f, ""},     {0.5f, -100.f, 45.f, ""},
        {-0.5f, -100.f, 45.f, ""},
        // A narrower right sector leaves a gap between right and up.
        {50.f, 50.f * std::tan(40.f * 3.1415927f / 180.f), 30.f, ""},
        {50.f, 25.f, 30.f, "right"},   {50.f, 100.f, 30.f, "up"},
    };
    for (const Case& c : cases) {
        // Set for each case, so the 30-degree rows do not affect others. At 30, a slope of 26.6
        // degrees is still right, 63.4 is up and 40 belongs to neither.
        swipe->rightAngleSens = c.rightSens;
        const std::vector<std::string> swiped = Flick(c.dx, c.dy);
        // A swipe raises its own direction first and then the general event, both in the frame of
        // the move.
        const std::vector<std::string> expected =
            *c.expected ? std::vector<std::string>{c.expected, "any"} : std::vector<std::string>{};
        EXPECT_EQ(swiped, expected) << c.dx << ", " << c.dy << " at " << c.rightSens;
    }
}

TEST_F(SwipeTest, AShortTapIsAFastClickAndNoSwipe) {
    h.PointerDown(kStart);
    // 3 px is below both the 7 px a click may drift and the distance a swipe needs, so the press
    // stays a click.
    h.PointerMove({kStart.x + 3.f, kStart.y});
    h.Step(1);
    h.PointerUp({kStart.x + 3.f, kStart.y});  // three frames held: 0.1875 s
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "fast"}));
    EXPECT_FLOAT_EQ(positions[0].x, kStart.x);
    EXPECT_FLOAT_EQ(positions[2].x, kStart.x + 3.f);
    EXPECT_FLOAT_EQ(positions[2].z, 0.f);
}

TEST_F(SwipeTest, AHeldPressRaisesTheHoldEventFromItsFifthFrameThenALongClick) {
    h.PointerDown(kStart);
    h.Step(7);  // eight frames held: 0.5 s; the timer passes 0.3 s in the fifth
    // Four frames make 0.25 s and five make 0.3125 s, so frames five to eight each raise the event
    // once.
    EXPECT_EQ(std::count(events.begin(), events.end(), "hold"), 4);
    h.PointerUp(kStart);
    EXPECT_EQ(events.back(), "long");

    // The timer restarts at every press.
    events.clear();
    // Without the restart the 0.5 s of the previous press would still count and this tap would
    // come out as long.
    h.Tap(kStart);
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "fast"}));
}

TEST_F(SwipeTest, OneSwipePerPressAndTheHoldEventStopsAfterIt) {
    h.PointerDown(kStart);
    h.Step(5);  // hold events in the fifth and sixth frames
    // In this frame the hold event still comes first and the swipe follows it, which gives the
    // third "hold" in the expected list.
    h.PointerMove({kStart.x + 50.f, kStart.y});
    // A further 50 px right and 100 px up would be a swipe of its own, but this press has already
    // used its one. Having moved this far, the release is not a click either.
    h.PointerMove({kStart.x + 100.f, kStart.y + 100.f});
    h.Step(3);
    h.PointerUp({kStart.x + 100.f, kStart.y + 100.f});
    EXPECT_EQ(events, (std::vector<std::string>{"press", "hold", "hold", "hold", "right", "any", "release"}));
    EXPECT_FLOAT_EQ(positions[4].x, kStart.x + 50.f);  // the pointer when it swiped
}

TEST_F(SwipeTest, WhileTimeIsStoppedEveryClickIsFast) {
    engine::Time::SetTimeScale(0.f);
    h.PointerDown(kStart);
    // The timer adds scaled time, so 20 frames at scale 0 leave it at zero. The hold event is
    // never due and the release counts as short, while pointer input itself keeps working.
    h.Step(20);
    h.PointerUp(kStart);
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "fast"}));
    EXPECT_FLOAT_EQ(swipe->_clickTimer, 0.f);
}

TEST_F(SwipeTest, SlopeAnglesNeverDivideZeroByZero) {
    struct Case {
        Vector3 to;
        float angle;
    };
    // The result is the slope of the line, not a full direction: it stays between -90 and 90 and
    // ignores z. (-2, 2) gives -45 and (-3, 0) gives 0, so left and right must be told apart by
    // the sign of the x difference.
    const Case cases[] = {{{0.f, 0.f, 0.f}, 0.f}, {{0.f, 5.f, 0.f}, 90.f}, {{0.f, -5.f, 0.f}, -90.f},
                          {{2.f, 2.f, 9.f}, 45.f}, {{-2.f, 2.f, 0.f}, -45.f}, {{-3.f, 0.f, 0.f}, 0.f}};
    for (const Case& c : cases) {
        const float angle = Swipe::GetAngle({0.f, 0.f, 0.f}, c.to);
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, c.angle, 1e-4f) << c.to.x << ", " << c.to.y;
    }
    EXPECT_NEAR(Swipe::RadToDegree(3.1415927f), 180.f, 1e-4f);
}

TEST_F(SwipeTest, WithoutAMainCameraAReleaseIsLoggedAndNoClick) {
    // The extra frame lets the destruction take effect before the tap. Press and release need no
    // camera, but judging the click does, so neither "fast" nor "long" follows.
    engine::Destroy(*engine::GameObject::Find("Main Camera"));
    h.Step(1);
    h.Tap(kStart);
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "no main camera"));
}

}  // namespace
