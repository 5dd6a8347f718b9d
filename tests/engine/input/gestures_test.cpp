// The gesture layer: taps, drags and swipes told apart by distance, time and speed; eight-way
// directions; the picked object kept for a touch; the global switch and its reset on scene load;
// several fingers at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/input/gestures.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_picker.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Hears every gesture event while active, the way game components subscribe.
struct GestureLog : Component {
    // The gesture is a copy, but its handle to the picked object can turn null once that object is
    // destroyed. The plain address is therefore stored beside it, and it is only compared, never
    // dereferenced.
    struct Entry {
        std::string event;
        Gesture gesture;
        const GameObject* picked;  // as it was when the event came
    };
    std::vector<Entry> entries;

    void OnActivate() override {
        for (auto& [event, name] : Events()) {
            // The init capture copies the name into the handler. C++17 does not let a lambda
            // capture a structured binding directly, and the vector it refers to is gone after the
            // loop.
            handlers.push_back(Gestures::GestureEvent::Handler::Bound(
                this, [this, name = name](const Gesture& g) { entries.push_back({name, g, g.pickedObject.get()}); }));
            *event += handlers.back();
        }
    }
    // Handler i belongs to event i, so Events() must return the same order here as it did in
    // OnActivate. Clearing the list keeps that pairing right if the component is activated again.
    void OnDeactivate() override {
        auto events = Events();
        for (std::size_t i = 0; i < handlers.size(); ++i) *events[i].first -= handlers[i];
        handlers.clear();
    }

    int Count(const std::string& event) const {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                              [&](const Entry& e) { return e.event == event; }));
    }
    // Searches from the newest entry back and returns null if the event never came. The pointer
    // leads into entries, so it holds only until the next event is appended or the log is cleared.
    const Gesture* Last(const std::string& event) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->event == event) return &it->gesture;
        }
        return nullptr;
    }
    // Event names with runs of the same name folded into one.
    std::vector<std::string> Folded() const {
        std::vector<std::string> out;
        for (const Entry& e : entries) {
            // Only neighbours are folded: held, held, drag, held gives held, drag, held.
            if (out.empty() || out.back() != e.event) out.push_back(e.event);
        }
        return out;
    }

private:
    static std::vector<std::pair<Gestures::GestureEvent*, std::string>> Events() {
        return {{&Gestures::touchStart(), "touchStart"}, {&Gestures::touchHeld(), "touchHeld"},
                {&Gestures::dragStart(), "dragStart"},   {&Gestures::drag(), "drag"},
                {&Gestures::swipe(), "swipe"},           {&Gestures::swipeEnd(), "swipeEnd"},
                {&Gestures::dragEnd(), "dragEnd"},       {&Gestures::simpleTap(), "simpleTap"},
                {&Gestures::touchEnd(), "touchEnd"}};
    }
    std::vector<Gestures::GestureEvent::Handler> handlers;
};

class GesturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.Start("Test");
        log = &GameObject::Create("Log").AddComponent<GestureLog>();
        harness.Step();
    }

    // Down at `from`, held still for `holdFrames`, then `moveFrames` equal steps to `to`, then up.
    void Stroke(Vector2 from, Vector2 to, int moveFrames, int holdFrames = 0) {
        // Press, each move and lift take a frame of their own, so a stroke with ten moves lasts 11
        // frames from press to lift.
        harness.PointerDown(from);
        for (int i = 0; i < holdFrames; ++i) harness.Step();
        // With moveFrames at 0 the loop body never runs, so there is no division by zero, and the
        // lift alone carries the finger to its end point.
        for (int i = 1; i <= moveFrames; ++i) harness.PointerMove(Vector2::Lerp(from, to, float(i) / moveFrames));
        harness.PointerUp(to);
        harness.Step();
    }

    engine::testing::Harness harness;  // frames of 1/60 s
    GestureLog* log = nullptr;
};

TEST_F(GesturesTest, StrokesAreClassedByDistanceTimeAndSpeed) {
    struct Case {
        std::string name;
        Vector2 to;      // from (500, 300)
        int moveFrames;  // frames spent moving
        int holdFrames;  // frames held still first
        // Drag and swipe are not exclusive: a swipe is a drag that was also fast enough, so the
        // swipe cases expect both. A long press without movement is none of the three.
        bool tap, drag, swipe;
    };
    // Defaults at 96 dpi: drag beyond 10 px, tap within 0.5 s, swipe at 400 px/s (6.7 px a frame).
    const std::vector<Case> cases = {
        {"quick tap", {500, 300}, 0, 0, true, false, false},
        {"tap held 0.4 s", {500, 300}, 0, 23, true, false, false},
        {"press held 1 s", {500, 300}, 0, 60, false, false, false},
        {"wobble within the threshold", {508, 304}, 4, 0, true, false, false},
        {"slow drag, 3 px a frame", {560, 300}, 20, 0, false, true, false},
        {"slow drag after a long hold", {560, 300}, 20, 60, false, true, false},
        {"fast stroke, 20 px a frame", {700, 300}, 10, 0, false, true, true},
        {"fast short flick", {530, 300}, 2, 0, false, true, true},
    };
    // At 60 frames a second, 200 px in 10 frames is 1200 px/s and the flick's 30 px in 2 frames is
    // 900 px/s, both above 400, while 3 px a frame is only 180. The wobble ends about 8.9 px away,
    // inside the 10 px threshold. The 23 held frames and the lift make 24 / 60 = 0.4 s.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->entries.clear();
        Stroke({500, 300}, c.to, c.moveFrames, c.holdFrames);
        EXPECT_EQ(log->Count("touchStart"), 1);
        EXPECT_EQ(log->Count("touchEnd"), 1);
        EXPECT_EQ(log->Count("simpleTap"), c.tap ? 1 : 0);
        EXPECT_EQ(log->Count("dragStart"), c.drag ? 1 : 0);
        EXPECT_EQ(log->Count("dragEnd"), c.drag ? 1 : 0);
        EXPECT_EQ(log->Count("swipeEnd"), c.swipe ? 1 : 0);
        // A swipe event can come in many frames of one stroke, so only its presence is checked,
        // not its count.
        EXPECT_EQ(log->Count("swipe") > 0, c.swipe);
    }
}

TEST_F(GesturesTest, AFingerThatLeftTheThresholdAndCameBackIsNoTap) {
    harness.PointerDown({100, 100});
    // 20 px is beyond the 10 px threshold, so a drag starts here. Returning to the start brings
    // the distance back to 0 but must not turn the touch into a tap again.
    harness.PointerMove({120, 100});
    harness.PointerMove({100, 100});
    harness.PointerUp({100, 100});
    EXPECT_EQ(log->Count("simpleTap"), 0);
    EXPECT_EQ(log->Count("dragEnd"), 1);
}

TEST_F(GesturesTest, AFastStrokeRaisesItsEventsInOrder) {
    Stroke({100, 100}, {300, 100}, 10);
    const std::vector<std::string> folded = log->Folded();
    // Down frame and the held of the first move fold together; drag start, drag, swipe; nine more
    // moves of held, drag, swipe; the lift.
    ASSERT_EQ(folded.size(), 2u + 3u + 9u * 3u + 3u);
    // The size check comes first because these ranges reach 8 entries in from the front and 4 from
    // the back.
    EXPECT_EQ(std::vector<std::string>(folded.begin(), folded.begin() + 8),
              (std::vector<std::string>{"touchStart", "touchHeld", "dragStart", "drag", "swipe", "touchHeld", "drag",
                                        "swipe"}));
    EXPECT_EQ(std::vector<std::string>(folded.end() - 4, folded.end()),
              (std::vector<std::string>{"swipe", "swipeEnd", "dragEnd", "touchEnd"}));
    const Gesture* end = log->Last("swipeEnd");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->swipe, SwipeDirection::Right);
    EXPECT_EQ(end->startPosition, Vector2(100, 100));
    EXPECT_EQ(end->position, Vector2(300, 100));
    EXPECT_NEAR(end->swipeLength, 200.f, 1e-3f);
    // Time runs from the press frame: ten moves and the lift make 11 frames.
    EXPECT_NEAR(end->actionTime, 11.f / 60.f, 1e-4f);
    // Every moving frame drags by the same step.
    EXPECT_EQ(log->Count("drag"), 10);
    EXPECT_EQ(log->Last("drag")->deltaPosition, Vector2(20, 0));
    // One in the press frame and one in each of the ten moves; the lift raises none.
    EXPECT_EQ(log->Count("touchHeld"), 11);
}

TEST_F(GesturesTest, SwipeEndsCarryTheirEightWayDirection) {
    struct Case {
        Vector2 to;
        SwipeDirection expected;
    };
    // Screen y grows upward, so a target with a larger y is a swipe up.
    const Vector2 from{600, 300};
    for (Case c : {Case{{600, 500}, SwipeDirection::Up}, Case{{600, 100}, SwipeDirection::Down},
                   Case{{400, 300}, SwipeDirection::Left}, Case{{800, 300}, SwipeDirection::Right},
                   Case{{450, 450}, SwipeDirection::UpLeft}, Case{{750, 450}, SwipeDirection::UpRight},
                   Case{{450, 150}, SwipeDirection::DownLeft}, Case{{750, 150}, SwipeDirection::DownRight}}) {
        SCOPED_TRACE(static_cast<int>(c.expected));
        log->entries.clear();
        // The targets are at least 200 px away, so five moves give 40 px a frame or more, 2400
        // px/s, far above the swipe speed.
        Stroke(from, c.to, 5);
        ASSERT_NE(log->Last("swipeEnd"), nullptr);
        EXPECT_EQ(log->Last("swipeEnd")->swipe, c.expected);
    }
}

TEST(GestureDirection, EightSectorsAroundTheCompassAndOtherOutsideTheTolerance) {
    struct Case {
        float degrees;
        float tolerance;
        SwipeDirection expected;
    };
    // The tolerance is the half width of a sector. At 22.5 the eight sectors meet without gaps, so
    // 20 degrees is Right and 25 is UpRight, and -160 is Left across the wrap at 180. At 15, an
    // angle of 20 is too far from both 0 and 45 and gives Other. At 10, -40 is 5 away from -45 and
    // still counts as DownRight.
    const std::vector<Case> cases = {
        {0, 22.5f, SwipeDirection::Right},      {45, 22.5f, SwipeDirection::UpRight},
        {90, 22.5f, SwipeDirection::Up},        {135, 22.5f, SwipeDirection::UpLeft},
        {180, 22.5f, SwipeDirection::Left},     {-135, 22.5f, SwipeDirection::DownLeft},
        {-90, 22.5f, SwipeDirection::Down},     {-45, 22.5f, SwipeDirection::DownRight},
        {20, 22.5f, SwipeDirection::Right},     {25, 22.5f, SwipeDirection::UpRight},
        {-160, 22.5f, SwipeDirection::Left},    {-110, 22.5f, SwipeDirection::Down},
        {20, 15.f, SwipeDirection::Other},      {10, 15.f, SwipeDirection::Right},
        {-30, 10.f, SwipeDirection::Other},     {-40, 10.f, SwipeDirection::DownRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const float r = c.degrees * 3.14159265f / 180.f;
        EXPECT_EQ(Gestures::DirectionOf({100 * std::cos(r), 100 * std::sin(r)}, c.tolerance), c.expected);
    }
    // A zero vector has no angle, so it must not fall into Right by way of atan2(0, 0).
    EXPECT_EQ(Gestures::DirectionOf({0, 0}), SwipeDirection::Other);
    // Exactly between two directions: the one counter-clockwise of the boundary.
    EXPECT_EQ(Gestures::DirectionOf({std::cos(0.3926991f), std::sin(0.3926991f)}), SwipeDirection::UpRight);
}

TEST_F(GesturesTest, ThresholdsScaleWithTheScreenDensity) {
    // 192 / 96 doubles the thresholds: 10 px becomes 20 and 400 px/s becomes 800. Both strokes
    // below would be classed differently at 96 dpi, the first as a drag and the second as a swipe.
    Screen::SetDpi(192.f);  // everything twice as many pixels
    Stroke({100, 100}, {115, 100}, 3);  // 15 px: within 20
    EXPECT_EQ(log->Count("simpleTap"), 1);
    EXPECT_EQ(log->Count("dragStart"), 0);
    log->entries.clear();
    Stroke({100, 100}, {160, 100}, 6);  // 600 px/s: a drag, below the 800 px/s of a swipe
    EXPECT_EQ(log->Count("dragStart"), 1);
    EXPECT_EQ(log->Count("swipe"), 0);
    EXPECT_FLOAT_EQ(Gestures::pixelScale(), 2.f);
}

TEST_F(GesturesTest, SettingsChangeTheClassesAndBadSettingsAreRefused) {
    GestureSettings wide;
    wide.moveThreshold = 50.f;
    wide.tapMaxTime = 2.f;
    Gestures::SetSettings(wide);
    // The hold, four moves and the lift take 65 frames, about 1.08 s. Both that and the 40 px
    // would rule out a tap under the defaults, but they fit the wider limits of 2 s and 50 px.
    Stroke({100, 100}, {140, 100}, 4, 60);  // 40 px after a one-second hold
    EXPECT_EQ(log->Count("simpleTap"), 1);

    GestureSettings bad = wide;
    // Ordinary comparisons with NaN are false, so a plain check for too small a value would let it
    // pass.
    bad.swipeSpeed = std::numeric_limits<float>::quiet_NaN();
    Gestures::SetSettings(bad);
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "Gestures.SetSettings"));
    EXPECT_FLOAT_EQ(Gestures::settings().moveThreshold, 50.f);
    EXPECT_FALSE(std::isnan(Gestures::settings().swipeSpeed));
    bad = wide;
    // Directions are 45 degrees apart, so a tolerance above 22.5 would make neighbouring sectors
    // overlap. The old value has to stay in force.
    bad.directionTolerance = 40.f;
    Gestures::SetSettings(bad);
    EXPECT_FLOAT_EQ(Gestures::settings().directionTolerance, 22.5f);
}

TEST_F(GesturesTest, ThePickedObjectIsTakenAtTouchStartAndKeptForTheTouch) {
    ScriptedPicker picker;
    GameObject& crate = GameObject::Create("Crate");
    GameObject& shelf = GameObject::Create("Shelf");
    crate.transform().SetPosition({1, 2, 0});
    picker.Add2D(crate, Rect(0, 0, 100, 100));
    picker.Add2D(shelf, Rect(300, 0, 100, 100));

    // The stroke starts on the crate and ends on the shelf, so picking again along the way would
    // put the shelf into the later events.
    Stroke({50, 50}, {350, 50}, 10);
    // The press asks once for the hooks and once for the gestures; the release once for the click.
    EXPECT_EQ(picker.pickCount(), 3);
    ASSERT_FALSE(log->entries.empty());
    for (const auto& e : log->entries) {
        SCOPED_TRACE(e.event);
        EXPECT_EQ(e.picked, &crate);
        EXPECT_EQ(e.gesture.pickedPoint, Vector3(1, 2, 0));
    }

    log->entries.clear();
    // This stroke starts in the gap between the two rectangles and ends on the shelf: a touch that
    // began on nothing keeps nothing.
    Stroke({200, 50}, {350, 50}, 3);
    for (const auto& e : log->entries) EXPECT_EQ(e.picked, nullptr) << e.event;

    log->entries.clear();
    harness.PointerDown({50, 50});
    // The object goes away in the middle of the touch. Events from before keep its address in the
    // log, while the last one must report null and not a dangling object.
    Destroy(crate);
    harness.PointerMove({80, 50});
    harness.PointerUp({80, 50});
    ASSERT_EQ(log->entries.front().event, "touchStart");
    // Compares addresses only; the crate itself must not be used any more.
    EXPECT_EQ(log->entries.front().picked, &crate);
    ASSERT_NE(log->Last("dragEnd"), nullptr);
    EXPECT_EQ(log->entries.back().picked, nullptr);
}

TEST_F(GesturesTest, TheSwitchSilencesEveryEventAndAFingerDownWhileOffStaysSilent) {
    Gestures::SetEnabled(false);
    Stroke({100, 100}, {300, 100}, 5);
    EXPECT_TRUE(log->entries.empty());

    // The press arrives while the switch is off. Turning it on in the middle of the touch must not
    // yield a drag that had no touchStart, so the 100 px move stays silent and only the next press
    // is heard.
    harness.PointerDown({100, 100});
    Gestures::SetEnabled(true);
    harness.PointerMove({200, 100});
    harness.PointerUp({200, 100});
    EXPECT_TRUE(log->entries.empty());

    Stroke({100, 100}, {100, 100}, 0);
    EXPECT_EQ(log->Count("simpleTap"), 1);
}

TEST_F(GesturesTest, EverySceneLoadTurnsTheSwitchOnAgain) {
    SceneManager::RegisterScene("Next", [](Scene) {});
    for (LoadSceneMode mode : {LoadSceneMode::Single, LoadSceneMode::Additive}) {
        Gestures::SetEnabled(false);
        // A frame without a scene load must leave the switch off; otherwise the check after the
        // load would prove nothing.
        harness.Step();
        EXPECT_FALSE(Gestures::enabled());
        SceneManager::LoadScene("Next", mode);
        harness.Step();
        EXPECT_TRUE(Gestures::enabled()) << static_cast<int>(mode);
    }
}

TEST_F(GesturesTest, FingersAreFollowedSeparatelyByTheirIds) {
    ScriptedPicker picker;
    GameObject& left = GameObject::Create("Left");
    GameObject& right = GameObject::Create("Right");
    picker.Add2D(left, Rect(0, 0, 100, 100));
    picker.Add2D(right, Rect(500, 0, 100, 100));

    // Ids 3 and 7 neither start at zero nor follow each other, so a tracker that used them as
    // positions would mix up the fingers. Both are fed before the step and so begin in the same
    // frame.
    Input::FeedTouch(3, true, {50, 50});
    Input::FeedTouch(7, true, {550, 50});
    harness.Step();
    EXPECT_EQ(Gestures::trackedTouchCount(), 2);
    for (int i = 1; i <= 5; ++i) {
        Input::FeedTouch(3, true, {50.f + 20 * i, 50});  // finger 3 drags right
        Input::FeedTouch(7, true, {550, 50});            // finger 7 holds still
        harness.Step();
    }
    // Finger 7 lifts after six frames, 0.1 s, without having moved, which makes it the one tap.
    // Finger 3 is still down and is fed again at its last place.
    Input::FeedTouch(7, false, {550, 50});
    Input::FeedTouch(3, true, {150, 50});
    harness.Step();
    Input::FeedTouch(3, false, {150, 50});
    harness.Step();
    EXPECT_EQ(Gestures::trackedTouchCount(), 0);

    std::vector<int> starts;
    for (const auto& e : log->entries) {
        if (e.event == "touchStart") starts.push_back(e.gesture.fingerId);
        if (e.event == "touchStart" || e.event == "touchEnd") {
            // Finger 3 ends at x = 150, outside the left rectangle, yet its touchEnd still names
            // the object from its start.
            EXPECT_EQ(e.picked, e.gesture.fingerId == 3 ? &left : &right);
        }
        if (e.event == "drag" || e.event == "dragStart") {
            EXPECT_EQ(e.gesture.fingerId, 3);
        }
        if (e.event == "touchStart" && e.gesture.fingerId == 7) {
            // Both fingers are counted already in the touchStart of the second one, since they
            // came down in one frame.
            EXPECT_EQ(e.gesture.touchCount, 2);
        }
    }
    EXPECT_EQ(starts, (std::vector<int>{3, 7}));
    ASSERT_NE(log->Last("simpleTap"), nullptr);
    EXPECT_EQ(log->Last("simpleTap")->fingerId, 7);
    EXPECT_EQ(log->Count("simpleTap"), 1);
    EXPECT_EQ(log->Last("dragEnd")->fingerId, 3);
    EXPECT_EQ(log->Last("dragEnd")->position, Vector2(150, 50));
}

TEST_F(GesturesTest, AFailingHandlerIsLoggedAndTheFrameGoesOn) {
    auto thrower = Gestures::GestureEvent::Handler::Lambda([](const Gesture&) { throw std::runtime_error("boom"); });
    Gestures::touchStart() += thrower;
    harness.Tap({10, 10});
    // The event is static, so a handler left on it would go on throwing at later presses.
    Gestures::touchStart() -= thrower;
    EXPECT_TRUE(harness.HasLog(LogLevel::Exception, "boom"));
    // The tap still runs to its end for the log, which shows that the exception did not stop the
    // frames after it.
    EXPECT_EQ(log->Count("touchEnd"), 1);
    EXPECT_EQ(log->Count("simpleTap"), 1);
}

TEST_F(GesturesTest, TheWorldPointComesFromTheMainCamera) {
    Gesture g;
    g.position = {640, 360};
    // Without a main camera there is nothing to convert with: the result is zero and an error is
    // logged.
    EXPECT_EQ(g.WorldPoint(10.f), Vector3::zero());
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "no main camera"));

    GameObject& go = GameObject::Create("Main Camera");
    // The tag is what makes this camera the main one.
    go.tag = "MainCamera";
    go.transform().SetPosition({3, 1, -10});
    go.AddComponent<Camera>();  // 5 units up from the centre, 1280 x 720 screen
    // (640, 360) is the centre of the screen, so x and y are the camera's own, and a depth of 10
    // from z = -10 gives 0.
    EXPECT_EQ(g.WorldPoint(10.f), Vector3(3, 1, 0));
    g.position = {640 + 36, 360 + 36};  // a tenth of the half height: half a unit
    // 36 of 360 px is a tenth of the 5 unit half height, so x and y each move by 0.5, whatever the
    // depth. z is -10 + 4 = -6.
    const Vector3 w = g.WorldPoint(4.f);
    EXPECT_NEAR(w.x, 3.5f, 1e-4f);
    EXPECT_NEAR(w.y, 1.5f, 1e-4f);
    EXPECT_NEAR(w.z, -6.f, 1e-4f);
}

}  // namespace
