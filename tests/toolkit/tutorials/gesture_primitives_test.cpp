// The gesture primitives: their events, clips, timings and parents, on the real finger template.
#include <memory>

#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "tests/toolkit/tutorials/tutorial_fixture.hpp"
#include "toolkit/tutorials/drag_gestures.hpp"
#include "toolkit/tutorials/swipe.hpp"
#include "toolkit/tutorials/tap_gestures.hpp"

namespace {

using toolkit_test::TutorialTest;
using Zorv_Tutorials::Directions;
using Zorv_Tutorials::FingerAnimations;
using Zorv_Tutorials::FingerTutorial;
using engine::Vector3;

// Runs tap, swipe, hold, zoom, drag and other gesture primitives on real fingers and checks the
// clip, the hand's position and the callbacks that result. A test typically builds a primitive,
// attaches callbacks, hands it to FingerTutorial::Create for a finger, calls Play and then steps
// the harness frame by frame. Callbacks made with Note append to the fixture's events list, which
// Count reads, so the order and number of calls can be checked afterwards. The current clip is
// read from track 0 of the finger's skeleton and is an empty string when that track has no entry.
// Frames last 1/60 s, and the step counts are chosen to land just before, on or after a gesture's
// boundary.
std::string ClipOf(const Zorv_Tutorials::Finger& finger) {
    auto entry = finger.skeleton->GetCurrent(0);
    return entry ? entry->animationName : std::string();
}

// A 0.6 s tap takes 36 frames. The run is 20 + 360 = 380 frames, and 380 / 36 is about 10.6, so
// the endless tap finishes ten whole steps. The two-loop tap ends at frame 72, long before the run
// is over.
TEST_F(TutorialTest, CompletionComesOnlyForFiniteLoopsOrComplete) {
    auto endless = std::make_shared<Tap>(Vector3(), false);
    endless->SetLoops(-1).OnComplete(Note("endless")).OnStepComplete(Note("step"));
    auto twice = std::make_shared<Tap>(Vector3(), false);
    twice->SetLoops(2).OnComplete(Note("twice"));
    auto a = FingerTutorial::Create(endless);
    auto b = FingerTutorial::Create(twice);
    a->Play();
    b->Play();
    // Twenty frames lie inside the first 36-frame loop, so the late callback joins a tween that is
    // already running and not yet finished.
    h.Step(20);
    // Added while the tween runs: still called when it ends.
    twice->OnComplete(Note("late"));
    h.RunFor(6.f);
    EXPECT_EQ(Count("endless"), 0);
    EXPECT_EQ(Count("step"), 10);  // 0.6 s taps in 6 s and 20 frames
    EXPECT_EQ(Count("twice"), 1);
    EXPECT_EQ(Count("late"), 1);
    // Endless loops never complete by themselves; an explicit Complete still raises the callback,
    // once.
    endless->Complete();
    EXPECT_EQ(Count("endless"), 1);
}

// The tap is never given to a tutorial, so it has no finger and no running tween. Kill must bear
// being called twice in that state, and Complete must still run the callbacks: two kills and one
// completion leave exactly one "done".
TEST_F(TutorialTest, UnplayedPrimitivesCompleteAndKillHarmlessly) {
    auto tap = std::make_shared<Tap>(Vector3(), false);
    tap->OnComplete(Note("done"));
    tap->Kill();
    tap->Kill();
    tap->Complete();
    EXPECT_EQ(Count("done"), 1);
    // The defaults: one linear pass in game time without delay.
    EXPECT_EQ(tap->loops, 1);
    EXPECT_EQ(tap->ease, engine::Ease::Linear);
    EXPECT_FALSE(tap->unscaledTime);
    EXPECT_EQ(tap->delay, 0.f);
    // Without a finger nothing is played.
    tap->Play();
    EXPECT_FALSE(tap->tween.IsActive());
}

TEST_F(TutorialTest, AnAppendDuringARunStopsItWithALoggedError) {
    auto tap = std::make_shared<Tap>(Vector3(), false);
    // The callback captures a raw pointer because a shared_ptr to the tap, stored in the tap's own
    // callback list, would keep the tap alive for ever.
    Tap* raw = tap.get();
    bool appended = false;
    tap->OnComplete([this, raw, &appended] {
        events.push_back("first");
        // The flag lets only the first run append. Without it the second run would change the list
        // again and stop before reaching "second".
        if (appended) return;
        appended = true;
        raw->OnComplete(Note("appended"));
    });
    tap->OnComplete(Note("second"));
    tap->Complete();
    // The list changed while "first" was running, so the run ends there and "second" is not
    // called. The appended callback stays in the list for the next run.
    EXPECT_EQ(events, std::vector<std::string>{"first"});
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "Collection was modified"));
    events.clear();
    tap->Complete();  // the next run runs them all, the appended one included
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second", "appended"}));
}

TEST_F(TutorialTest, EachGestureChoosesItsClip) {
    struct Case {
        std::shared_ptr<Zorv_Tutorials::TutorialPrimitiveBase> primitive;
        const char* clip;
    };
    // Away from the origin, so the position check below can't pass merely because a hand was left
    // at its default place.
    const Vector3 p{1.f, 1.f, 0.f};
    const Case cases[] = {
        {std::make_shared<Tap>(p, false), "Tap"},
        {std::make_shared<Tap>(p, true), "Tap_Scaling"},
        {std::make_shared<DoubleTap>(p, true), "Double_Tap"},
        {std::make_shared<Point>(p, Directions::Left), "Point_Left"},
        {std::make_shared<Swipe>(p, Directions::Down), "Swipe_Down"},
        {std::make_shared<Clean>(p, false), "Clean"},
        {std::make_shared<Shake>(p), "Shake"},
        {std::make_shared<Twist>(p, RotationType::ClockWise), "Twist_ClockWise"},
        {std::make_shared<Twist>(p, RotationType::CounterClockWise), "Twist_CounterClockWise"},
        {std::make_shared<Wipe>(p), "Wipe"},
        {std::make_shared<Zoom>(p, ZoomType::Out), "Zoom_Out"},
        {std::make_shared<TapNHold>(p, 2.f), "Tap_Down"},
        {std::make_shared<Drag>(std::vector<Vector3>{p, Vector3()}, 1.f, engine::PathType::Linear, engine::PathMode::Ignore),
         "Tap_Down_Idle"},
    };
    // Clip and position are read straight after Play with no step between, so Play itself must set
    // both. For gestures with several phases this is the opening clip: a hold begins with its
    // press, while a plain drag begins already held down, at the first point of its path.
    for (const Case& c : cases) {
        auto tutorial = FingerTutorial::Create(c.primitive);
        tutorial->Play();
        EXPECT_EQ(ClipOf(*tutorial->finger), c.clip);
        EXPECT_EQ(tutorial->finger->transform().position(), p) << c.clip;
        tutorial->Stop();
    }
}

// The clip is horizontal when |dx| >= |dy|, otherwise vertical. From (3,0) to (0,1) dx is -3 and
// dy is 1, so the swipe goes left. With no movement both are 0: the tie picks horizontal, and a dx
// of 0 counts as right.
TEST(SwipeClip, TwoPointSwipesFollowTheLargerDistance) {
    struct Case {
        Vector3 start, end;
        FingerAnimations clip;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 0}, FingerAnimations::Swipe_Right_Stationary},   // equal: horizontal
        {{0, 0, 0}, {-1, 1, 0}, FingerAnimations::Swipe_Left_Stationary},
        {{0, 0, 0}, {0, -2, 0}, FingerAnimations::Swipe_Down_Stationary},
        {{0, 0, 0}, {0.5f, 2, 0}, FingerAnimations::Swipe_Up_Stationary},
        {{3, 0, 0}, {0, 1, 0}, FingerAnimations::Swipe_Left_Stationary},
        {{0, 0, 0}, {0, 0, 0}, FingerAnimations::Swipe_Right_Stationary},
    };
    for (const Case& c : cases) EXPECT_EQ(Swipe::StationaryClip(c.start, c.end), c.clip);
}

TEST_F(TutorialTest, TwoPointSwipeMovesTheHandOverOneSwipe) {
    auto swipe = std::make_shared<Swipe>(Vector3(0, 0, 0), Vector3(0, -2, 0));
    auto tutorial = FingerTutorial::Create(swipe);
    tutorial->Play();
    EXPECT_EQ(ClipOf(*tutorial->finger), "Swipe_Down_Stationary");
    h.Step(30);  // half of the 1 s swipe
    // Halfway from y 0 to y -2 is -1. The hand moves 2/60, about 0.033, in a frame, so the
    // tolerance of 0.05 allows for one frame of offset.
    EXPECT_NEAR(tutorial->finger->transform().position().y, -1.f, 0.05f);
    swipe->Pause();
    h.Step(10);
    // Ten more frames would have carried an unpaused hand about 0.33 further, well outside the
    // tolerance.
    EXPECT_NEAR(tutorial->finger->transform().position().y, -1.f, 0.05f);
}

TEST_F(TutorialTest, EndlessHoldHoldsForAThousandSecondsAndSaysSo) {
    auto hold = std::make_shared<TapNHold>(Vector3(), -1.f);
    hold->OnStepComplete(Note("step"));
    auto tutorial = FingerTutorial::Create(hold);
    tutorial->Play();
    // A negative hold time is replaced by a finite 1000 s, and both the primitive's own duration
    // and the tween built from it must show the new value.
    EXPECT_EQ(hold->duration, 1000.f);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "1000"));
    EXPECT_FLOAT_EQ(hold->tween.Duration(), 1000.f);
}

TEST_F(TutorialTest, HoldPressesAgainBeforeEachStepCallback) {
    auto hold = std::make_shared<TapNHold>(Vector3(), 0.5f);
    hold->SetLoops(3, engine::LoopType::Restart);
    std::string clipAtStep;
    auto tutorial = FingerTutorial::Create(hold);
    // Added after Create because the callback reads the tutorial's finger, and before Play so that
    // the first loop is covered.
    hold->OnStepComplete([&clipAtStep, &tutorial] { clipAtStep = ClipOf(*tutorial->finger); });
    tutorial->Play();
    h.Step(40);  // past the first 0.5 s loop: Tap_Down_Idle by then
    // One loop is 30 frames, so by frame 40 the callback has run once, at the end of the first
    // loop. Finding the press clip there means the press was restarted before the callback was
    // called; the other order would have recorded the idle clip.
    EXPECT_EQ(clipAtStep, "Tap_Down");
}

// Every Play adds one more logging step callback and keeps the earlier ones, so after three plays
// a single finished loop logs three lines. The logs are cleared after the plays so that only this
// loop is counted.
TEST_F(TutorialTest, ZoomLogsOneStepLineForEachPlaySoFar) {
    auto zoom = std::make_shared<Zoom>(Vector3(), ZoomType::In);
    zoom->SetLoops(-1);
    auto tutorial = FingerTutorial::Create(zoom);
    tutorial->Play();
    tutorial->Play();
    tutorial->Play();
    h.ClearLogs();
    h.Step(60);  // one 1 s loop of the third play
    int lines = 0;
    for (const auto& m : h.logs()) lines += m.text == "Step Complete" ? 1 : 0;
    EXPECT_EQ(lines, 3);
}

TEST_F(TutorialTest, ParentsAreFollowedOrAdopted) {
    engine::GameObject& target = engine::GameObject::Create("Target");
    target.transform().SetPosition({2.f, 0.f, 0.f});
    // Built from a transform but given no parent: it takes the position at this moment and does
    // not follow later moves.
    auto tap = std::make_shared<Tap>(target.transform(), false);
    auto followed = std::make_shared<Tap>(target.transform(), false);
    followed->SetParent(target.transform());
    auto zoom = std::make_shared<Zoom>(Vector3(), ZoomType::In);
    zoom->SetParent(target.transform());  // before the finger exists: adopted once it is set
    auto a = FingerTutorial::Create(tap);
    auto b = FingerTutorial::Create(followed);
    // This one is never played, so the adoption checked below is done by Create alone.
    auto c = FingerTutorial::Create(zoom);
    a->Play();
    b->Play();
    // Moved after Play to tell the cases apart: the first hand stays at (2,0,0), while the second
    // follows to (-3,1,0).
    target.transform().SetPosition({-3.f, 1.f, 0.f});
    h.Step(2);
    EXPECT_EQ(a->finger->transform().position(), Vector3(2.f, 0.f, 0.f));  // kept from construction
    EXPECT_EQ(b->finger->transform().position(), Vector3(-3.f, 1.f, 0.f));
    EXPECT_EQ(c->finger->transform().parent(), &target.transform());
    // A followed transform that is gone leaves the hand where it is; an adopted hand goes with it.
    engine::Destroy(target);
    h.Step(3);
    // An assertion rather than an expectation, because the next line dereferences this finger.
    ASSERT_NE(b->finger.get(), nullptr);
    EXPECT_EQ(b->finger->transform().position(), Vector3(-3.f, 1.f, 0.f));
    // The finger reference reads as null once its object has been destroyed along with the parent.
    EXPECT_EQ(c->finger.get(), nullptr);
}

TEST_F(TutorialTest, DragNDropKillDoesNotCompleteAndCompleteRunsOnce) {
    std::vector<Vector3> points = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    auto dnd = std::make_shared<DragNDrop>(points, 1.f, engine::PathType::Linear, engine::PathMode::Ignore);
    dnd->OnComplete(Note("complete")).OnStart(Note("start")).OnWayPointChange(Note("waypoint"));
    auto tutorial = FingerTutorial::Create(dnd);
    tutorial->Play();
    h.Step(10);
    dnd->Kill();
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_FALSE(dnd->drag.IsActive());
    // Playing again after Kill must work: the primitive can be reused, and the Complete that
    // follows raises the callback once.
    tutorial->Play();
    dnd->Complete();
    EXPECT_EQ(Count("complete"), 1);
    // Stopping the tutorial mid-drag runs no completion either.
    events.clear();
    tutorial->Play();
    h.Step(10);
    tutorial->Stop();
    // With a 1 s drag the whole gesture takes 0.3 + 1 + 0.3 = 1.6 s, so 2 s would be long enough
    // for a completion that Stop had failed to prevent.
    h.RunFor(2.f);
    EXPECT_EQ(Count("complete"), 0);
}

// The gesture runs through 18 frames of press, 60 of drag and 18 of release, 96 in all. The steps
// below stop at frames 18, 78 and 96, the ends of these phases.
TEST_F(TutorialTest, DragNDropPressesDragsAndReleasesInOnePass) {
    std::vector<Vector3> points = {{0, 0, 0}, {3, 0, 0}};
    auto dnd = std::make_shared<DragNDrop>(points[0], points[1], 1.f);
    // The two-point constructor takes no path settings, so these are its defaults.
    EXPECT_EQ(dnd->type, engine::PathType::CatmullRom);
    EXPECT_EQ(dnd->mode, engine::PathMode::Full3D);
    dnd->OnStart(Note("start")).OnComplete(Note("complete"));
    auto tutorial = FingerTutorial::Create(dnd);
    tutorial->Play();
    h.Step(18);  // 0.3 s of press: the hand has not moved
    EXPECT_NEAR(tutorial->finger->transform().position().x, 0.f, 1e-4f);
    EXPECT_EQ(Count("start"), 1);
    h.Step(60);  // the 1 s drag
    EXPECT_NEAR(tutorial->finger->transform().position().x, 3.f, 1e-3f);
    // The start callback has been called a second time by the end of the drag, so a handler must
    // expect more than one call in a single pass.
    EXPECT_EQ(Count("start"), 2);
    EXPECT_EQ(ClipOf(*tutorial->finger), "Tap_Up");
    // Reaching the last point is not completion: that waits for the release to finish.
    EXPECT_EQ(Count("complete"), 0);
    h.Step(18);  // 0.3 s of release
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_FALSE(tutorial->IsPlaying());
}

// An empty path has no first point to place the hand on, so Play must return without creating a
// tween, for the plain drag and for the drag with a drop.
TEST_F(TutorialTest, PathGesturesWithoutPointsPlayNothing) {
    auto drag = std::make_shared<Drag>(std::vector<Vector3>{}, 1.f, engine::PathType::Linear, engine::PathMode::Ignore);
    auto dnd = std::make_shared<DragNDrop>(std::vector<Vector3>{}, 1.f, engine::PathType::Linear, engine::PathMode::Ignore);
    auto a = FingerTutorial::Create(drag);
    auto b = FingerTutorial::Create(dnd);
    a->Play();
    b->Play();
    h.Step(2);
    EXPECT_FALSE(drag->tween.IsActive());
    EXPECT_FALSE(dnd->drag.IsActive());
}

// Pause on the tutorial sets the skeleton's time scale to 0 but leaves the tap's tween running.
// The chain therefore moves on to the second tap at its usual time, with the hand still frozen.
TEST_F(TutorialTest, TapPauseInAChainFreezesTheHandButNotTheChain) {
    auto a = std::make_shared<Tap>(Vector3(), false);
    auto b = std::make_shared<Tap>(Vector3(1, 0, 0), false);
    b->SetLoops(-1).OnStart(Note("B start"));
    auto tutorial = FingerTutorial::Create({a, b});
    tutorial->Play();
    h.Step(5);
    tutorial->Pause();
    h.Step(31);  // the 0.6 s tap ends on time, in frame 36; B's tween starts in the next update
    EXPECT_EQ(Count("B start"), 0);
    h.Step(1);
    EXPECT_EQ(Count("B start"), 1);
    EXPECT_EQ(tutorial->activePrimitive, b);
    EXPECT_EQ(tutorial->finger->skeleton->timeScale, 0.f);
}

TEST(FingerUtilsCopies, ShuffleReturnsANewListOfTheSameElements) {
    engine::testing::Harness h;
    const std::vector<int> one = {7};
    EXPECT_EQ(Zorv_Tutorials::FingerUtils::Shuffle(one), one);
    const std::vector<int> many = {1, 2, 3, 4, 5, 6};
    std::vector<int> shuffled = Zorv_Tutorials::FingerUtils::Shuffle(many);
    // The order is random, so the result is sorted before comparing. The source list is already in
    // order, and a lost or repeated element would make the two differ.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, many);
}

}  // namespace
