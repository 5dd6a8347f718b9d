// Raw input: per-frame button edges, mouse-driven touch 0, keys, real touches.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// One frame's view of mouse button 0 and the touch list, kept so that states lasting a single
// frame can still be checked after the harness has stepped past them.
struct FrameLog {
    bool down, held, up;
    int touches;
    // Phase of touch 0, or Canceled as a filler when the frame had no touches; read it together
    // with the touch count.
    TouchPhase phase;
};

struct Sampler : Component {
    std::vector<FrameLog> frames;
    // Adds one entry per tick, so an index into frames is a frame number counted from the last
    // clear.
    void Tick() override {
        // Touch 0 is asked for only when a touch exists, because GetTouch with an index out of
        // range logs an error.
        FrameLog f{Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                   Input::touchCount(), Input::touchCount() ? Input::GetTouch(0).phase : TouchPhase::Canceled};
        frames.push_back(f);
    }
};

class InputTest : public ::testing::Test {
protected:
    // The sampler ticks once during the first step and that entry is dropped, so frames[0] is the
    // first frame a test causes itself.
    void SetUp() override {
        harness.Start("Test");
        sampler = &GameObject::Create("S").AddComponent<Sampler>();
        harness.Step();
        sampler->frames.clear();
    }
    engine::testing::Harness harness;
    Sampler* sampler = nullptr;
};

TEST_F(InputTest, ATapGivesDownThenUpOnSeparateFramesAndDrivesTouchZero) {
    // Tap runs two frames by itself, one for the press and one for the release, hence two entries
    // without a Step here.
    harness.Tap({100, 200});
    ASSERT_EQ(sampler->frames.size(), 2u);
    EXPECT_TRUE(sampler->frames[0].down && sampler->frames[0].held && !sampler->frames[0].up);
    EXPECT_EQ(sampler->frames[0].phase, TouchPhase::Began);
    EXPECT_TRUE(!sampler->frames[1].down && !sampler->frames[1].held && sampler->frames[1].up);
    EXPECT_EQ(sampler->frames[1].phase, TouchPhase::Ended);
    harness.Step();
    // The third entry comes from the Step above. The ended touch is gone by then, while the mouse
    // position stays where the tap was.
    EXPECT_EQ(sampler->frames[2].touches, 0);
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
}

TEST_F(InputTest, PressAndReleaseFedBeforeOneFrameAreSpreadOverTwo) {
    // Both edges are queued before any frame runs. If the frame took them together, a quick click
    // would leave the button up and the press would be lost.
    Input::FeedMouseButton(0, true, {5, 5});
    Input::FeedMouseButton(0, false, {5, 5});
    harness.Step(2);
    ASSERT_EQ(sampler->frames.size(), 2u);
    EXPECT_TRUE(sampler->frames[0].down);
    EXPECT_TRUE(sampler->frames[1].up);
}

TEST_F(InputTest, DraggingMovesTouchZeroWithDeltas) {
    harness.PointerDown({0, 0});
    harness.PointerMove({30, 0});
    // The pointer went from x = 0 to x = 30 in one frame, so the delta is (30, 0). A frame without
    // movement then turns the phase to Stationary.
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, Vector2(30, 0));
    harness.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    harness.PointerUp({30, 0});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, KeysHaveEdgesAndEscapeIsTheBackButton) {
    Input::FeedKey(KeyCode::Escape, true);
    harness.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    // Nothing is fed before this frame: the down edge ends, but the key counts as held until a
    // release is fed.
    harness.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::FeedKey(KeyCode::Escape, false);
    harness.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, RealTouchesReplaceTheMouseTouchAndTouchZeroDrivesButtonZero) {
    Input::FeedTouch(0, true, {10, 10});
    Input::FeedTouch(1, true, {50, 50});
    harness.Step();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // A lifted touch stays listed for one more frame with phase Ended, so the count is still 2
    // after the next step and drops to 1 after the one that follows.
    Input::FeedTouch(1, false, {50, 50});
    harness.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    harness.Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, OutOfRangeTouchIsLoggedNotACrash) {
    Touch t = Input::GetTouch(3);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "out of range"));
}

}  // namespace

namespace {

TEST(InputText, TypedTextIsSeenForOneFrame) {
    engine::testing::Harness harness;
    harness.Start("Test");
    // Two pieces fed before one frame are joined in feeding order, "4" then "2" giving "42", and
    // the next frame starts empty.
    engine::Input::FeedText("4");
    engine::Input::FeedText("2");
    harness.Step();
    EXPECT_EQ(engine::Input::inputString(), "42");
    harness.Step();
    EXPECT_EQ(engine::Input::inputString(), "");
}

}  // namespace
