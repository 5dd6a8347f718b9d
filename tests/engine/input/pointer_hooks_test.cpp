// Collider pointer hooks: pressed, dragged only when moved, released, and clicked only when released
// over the object the pointer went down on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/input/pointer_hooks.hpp"
#include "engine/input/scripted_picker.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// One log shared by all recorders, so the order of calls across objects can be compared. It is
// static and outlives each test, which is why SetUp clears it.
std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

struct Recorder : Component {
    // Writes entries such as "A.Pressed". They are plain strings, so they can still be checked
    // after the object that wrote them has been destroyed.
    void Note(const char* hook) { HookLog().push_back(name() + "." + hook); }
    void OnPressed() override { Note("Pressed"); }
    void OnDragged() override { Note("Dragged"); }
    void OnReleased() override { Note("Released"); }
    void OnClicked() override { Note("Clicked"); }
};

// Fails in the press hook alone; the release and click of its object go through undisturbed.
struct Thrower : Component {
    void OnPressed() override { throw std::runtime_error("press failed"); }
};

// Destroys its own object in the middle of the release, between the hook that is running and the
// click that would follow.
struct DestroyOnRelease : Component {
    void OnReleased() override { Destroy(gameObject()); }
};

// A covers x from 0 to 100 and B covers x from 200 to 300, with a gap between them. So (50, 50)
// hits A, (250, 50) hits B and (150, 50) hits nothing.
class PointerHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        HookLog().clear();
        harness.Start("Test");
        a = &GameObject::Create("A");
        b = &GameObject::Create("B");
        a->AddComponent<Recorder>();
        b->AddComponent<Recorder>();
        picker.Add2D(*a, Rect(0, 0, 100, 100));
        picker.Add2D(*b, Rect(200, 0, 100, 100));
        harness.Step();
    }

    // Down at the first point, one frame per further point, up at the last.
    void Stroke(const std::vector<Vector2>& points) {
        // Needs at least one point, since front and back of an empty vector are undefined. With a
        // single point the stroke is a tap: down and up at the same place, with no move between.
        harness.PointerDown(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) harness.PointerMove(points[i]);
        harness.PointerUp(points.back());
    }

    engine::testing::Harness harness;
    // Declared after the harness, so it is destroyed first and takes itself out of the picking
    // while the harness still exists.
    ScriptedPicker picker;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

TEST_F(PointerHooksTest, StrokesGiveTheHooksOfThePressedObject) {
    struct Case {
        std::string name;
        std::vector<Vector2> points;
        std::vector<std::string> expected;
    };
    // Only a changed position counts as a drag: "moved within" makes three moves, but the second
    // (60, 50) repeats the first, so two drags are heard. Once pressed, A gets all drags and the
    // release, even with the pointer over the gap or over B. The click depends on the release
    // point alone, so "out and back" clicks although the pointer left A on the way.
    const std::vector<Case> cases = {
        {"tap", {{50, 50}}, {"A.Pressed", "A.Released", "A.Clicked"}},
        {"held still", {{50, 50}, {50, 50}, {50, 50}}, {"A.Pressed", "A.Released", "A.Clicked"}},
        {"moved within", {{50, 50}, {60, 50}, {60, 50}, {70, 55}},
         {"A.Pressed", "A.Dragged", "A.Dragged", "A.Released", "A.Clicked"}},
        {"released over another", {{50, 50}, {150, 50}, {250, 50}},
         {"A.Pressed", "A.Dragged", "A.Dragged", "A.Released"}},
        {"out and back", {{50, 50}, {150, 50}, {40, 40}},
         {"A.Pressed", "A.Dragged", "A.Dragged", "A.Released", "A.Clicked"}},
        {"down on nothing", {{150, 50}, {250, 50}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in the same world, so the log has to be emptied before each stroke or the
        // entries of earlier cases would be compared too.
        HookLog().clear();
        Stroke(c.points);
        harness.Step();
        EXPECT_EQ(HookLog(), c.expected);
        EXPECT_EQ(PointerHooks::pressedObject(), nullptr);
    }
}

TEST_F(PointerHooksTest, ThePressedObjectIsKnownWhileHeld) {
    // (250, 10) lies in B's rectangle. The pressed object is known as soon as PointerDown returns
    // and forgotten as soon as PointerUp does.
    harness.PointerDown({250, 10});
    EXPECT_EQ(PointerHooks::pressedObject(), b);
    harness.PointerUp({250, 10});
    EXPECT_EQ(PointerHooks::pressedObject(), nullptr);
}

TEST_F(PointerHooksTest, DisabledComponentsAndInactiveObjectsHearNothing) {
    a->GetComponent<Recorder>()->SetEnabled(false);
    harness.Tap({50, 50});
    EXPECT_TRUE(HookLog().empty());

    a->GetComponent<Recorder>()->SetEnabled(true);
    harness.PointerDown({50, 50});
    // Here the object goes inactive in the middle of a stroke, after it has heard the press. The
    // move and the release that follow must not reach it.
    a->SetActive(false);
    harness.PointerMove({60, 60});
    harness.PointerUp({60, 60});
    EXPECT_EQ(HookLog(), std::vector<std::string>{"A.Pressed"});
}

TEST_F(PointerHooksTest, AnObjectDestroyedWhilePressedHearsNoMore) {
    harness.PointerDown({50, 50});
    // The hooks still have A as the pressed object at this point, so they must notice that it is
    // gone before passing on the move and the release.
    Destroy(*a);
    harness.PointerMove({60, 60});
    harness.PointerUp({60, 60});
    EXPECT_EQ(HookLog(), std::vector<std::string>{"A.Pressed"});
}

TEST_F(PointerHooksTest, ReleaseThatDestroysTheObjectGivesNoClick) {
    a->AddComponent<DestroyOnRelease>();
    harness.Tap({50, 50});
    // The recorder comes first, so it hears the release; the click never comes.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"A.Pressed", "A.Released"}));
}

TEST_F(PointerHooksTest, AFailingHookIsLoggedAndTheOthersStillRun) {
    GameObject& c = GameObject::Create("C");
    // The thrower is added before the recorder, and hooks run in the order the components were
    // added. The recorder's press therefore shows that the exception did not stop the round.
    c.AddComponent<Thrower>();
    c.AddComponent<Recorder>();
    picker.Add2D(c, Rect(400, 0, 10, 10));
    harness.Tap({405, 5});
    EXPECT_TRUE(harness.HasLog(LogLevel::Exception, "press failed"));
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"C.Pressed", "C.Released", "C.Clicked"}));
}

TEST_F(PointerHooksTest, ARealTouchZeroDrivesTheHooks) {
    Input::FeedTouch(0, true, {250, 50});
    harness.Step();
    // Feeding a touch that is already down with a new position is a move. From x = 250 to x = 260
    // it stays within B, so a drag is heard and the release still clicks.
    Input::FeedTouch(0, true, {260, 50});
    harness.Step();
    Input::FeedTouch(0, false, {260, 50});
    harness.Step();
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"B.Pressed", "B.Dragged", "B.Released", "B.Clicked"}));
}

TEST_F(PointerHooksTest, HooksRunWhileTheGameIsPaused) {
    // With a time scale of 0 game time stands still, but frames go on, and the hooks follow
    // frames.
    Time::SetTimeScale(0.f);
    harness.Tap({50, 50});
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"A.Pressed", "A.Released", "A.Clicked"}));
}

}  // namespace
