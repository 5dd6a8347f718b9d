// Single tweens: values over time, callbacks and their firing rules, loops, controls, lifetime.
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "tween_fixture.hpp"

using namespace engine;
using tween_test::Host;
using tween_test::TweenFixture;

namespace {

using Tweening = TweenFixture;

// The end value is 6 over 1 s with linear ease, so 30 frames (0.5 s) put x at 3. The second batch
// has 31 frames, one more than needed, so that rounding in the summed frame times cannot leave the
// tween just short of its end.
TEST_F(Tweening, MoveRunsOverItsDurationWithCallbacksInOrder) {
    Transform& t = MakeObject();
    Tween tween = Tweens::Move(t, {6, 0, 0}, 1.f)
                      .SetEase(Ease::Linear)
                      .OnStart(Record("start"))
                      .OnUpdate(Record("update"))
                      .OnStepComplete(Record("step"))
                      .OnComplete(Record("complete"));
    EXPECT_EQ(t.position().x, 0.f) << "nothing moves inside the call";
    Frames(30);
    EXPECT_NEAR(t.position().x, 3.f, 1e-3f);
    EXPECT_EQ(Count("start"), 1);
    // OnUpdate fires once for each frame the tween runs, and the frame that fires OnStart counts
    // as one of them.
    EXPECT_EQ(Count("update"), 30);
    EXPECT_TRUE(tween.IsActive());
    Frames(31);
    EXPECT_EQ(t.position().x, 6.f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(events.front(), "start");
    // Step and complete hold the last two places in the record, so the final update must have been
    // reported before either of them, and a finished loop is reported before the finished tween.
    EXPECT_EQ(events[events.size() - 2], "step");
    EXPECT_EQ(events.back(), "complete");
    EXPECT_EQ(Count("complete"), 1);
}

// The fixture sets OutQuad before each test. The ease is fixed when a tween is made: the first
// tween keeps OutQuad although the default changes before any frame runs. At half time OutQuad
// gives 1 - (1 - 0.5)^2 = 0.75 and linear gives 0.5.
TEST_F(Tweening, DefaultEaseIsOutQuadAndCanBeChanged) {
    Host& host = MakeHost();
    float a = 0.f, b = 0.f;
    Tweens::Value<float>(&host, 0.f, 1.f, 1.f, [&](const float& v) { a = v; });
    Tweens::SetDefaultEase(Ease::Linear);
    Tweens::Value<float>(&host, 0.f, 1.f, 1.f, [&](const float& v) { b = v; });
    Frames(30);
    EXPECT_NEAR(a, 0.75f, 1e-3f);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
}

// One row of the loop test: a loop type with the values expected in the middle of the second loop
// and after the last one.
struct LoopCase {
    const char* name;
    LoopType type;
    float at125;   // value 1.25 s into two loops of 0 -> 1 over 1 s
    float atEnd;
};

// googletest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes, so it has to stay in the same namespace as LoopCase.
void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.name; }

class Loops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, SecondLoopFollowsTheLoopType) {
    const LoopCase& c = GetParam();
    Host& host = MakeHost();
    float value = -1.f;
    Tween tween = Tweens::Value<float>(&host, 0.f, 1.f, 1.f, [&](const float& v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetLoops(2, c.type)
                      .OnStepComplete(Record("step"))
                      .OnComplete(Record("complete"));
    // 75 frames are 1.25 s: the first loop is done and the second is a quarter through, so one
    // step has been reported and no completion.
    Frames(75);
    EXPECT_NEAR(value, c.at125, 1e-3f);
    EXPECT_EQ(Count("step"), 1);
    EXPECT_EQ(tween.CompletedLoops(), 1);
    // 125 frames in all are about 2.08 s, past the 2 s that both loops take. OnStepComplete fires
    // for the last loop as well, hence two steps beside the single completion.
    Frames(50);
    EXPECT_FLOAT_EQ(value, c.atEnd);
    EXPECT_EQ(Count("step"), 2);
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_FALSE(tween.IsActive());
}

// A quarter into the second loop, Restart runs 0 -> 1 again and stands at 0.25, Yoyo runs 1 -> 0
// and stands at 0.75, and Incremental goes on from 1 and stands at 1.25. The lambda turns each
// case's name into the test's suffix, so names must be unique and hold only characters googletest
// accepts.
INSTANTIATE_TEST_SUITE_P(AllTypes, Loops,
                         ::testing::Values(LoopCase{"Restart", LoopType::Restart, 0.25f, 1.f},
                                           LoopCase{"Yoyo", LoopType::Yoyo, 0.75f, 0.f},
                                           LoopCase{"Incremental", LoopType::Incremental, 1.25f, 2.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweening, EndlessLoopsNeverCompleteUntilAskedThenEndAtTheLoopEnd) {
    Transform& t = MakeObject();
    Tween tween = Tweens::LocalMoveX(t, 1.f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // Callbacks can also be added through the handle in a later statement, because no frame has
    // run since the tween was made.
    tween.OnStepComplete(Record("step")).OnComplete(Record("complete"));
    Frames(5 * 60 + 15);  // 10.5 loops
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_EQ(Count("step"), 10);
    // With endless loops there is no last loop to jump to, so Complete ends the one that is
    // running. Loops count from 0: ten are done, the current one is number 10, and even loops run
    // from 0 to 1.
    tween.Complete();
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FLOAT_EQ(t.localPosition().x, 1.f) << "loop 10 runs forwards and ends at the end value";
    Frames(5);
    EXPECT_EQ(Count("complete"), 1);
}

TEST_F(Tweening, CompleteFiresOnCompleteOnceAndJumpsToTheEnd) {
    Transform& t = MakeObject();
    // The 10 frames before Complete are about 0.17 s, well inside the 1 s delay, so OnStart has
    // not fired by itself. Complete skips the rest of the delay and still reports the start, once,
    // along with the completion. The single number 3 scales all three axes.
    Tween tween = Tweens::Scale(t, 3.f, 2.f).SetDelay(1.f).OnStart(Record("start")).OnComplete(Record("complete"));
    Frames(10);
    tween.Complete();
    // The tween is already finished here, so a second call must not report another completion.
    tween.Complete();
    Frames(10);
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_EQ(Count("start"), 1);
    EXPECT_EQ(t.localScale(), Vector3(3, 3, 3));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(Tweening, KillByHandleIdOrTargetRunsNoCallbackAndLeavesTheValue) {
    // Each pass makes a new object and tween and kills it in one of four ways. The objects of
    // earlier passes stay in the world, but their tweens are dead, which is why killing by the id
    // "walk" counts exactly 1 each time.
    for (const char* how : {"handle", "id", "target transform", "target object"}) {
        // The record is shared by all passes; without clearing it, the count of 30 updates would
        // hold only in the first.
        events.clear();
        Transform& t = MakeObject();
        Tween tween = Tweens::LocalMoveX(t, 10.f, 1.f)
                          .SetId("walk")
                          .OnUpdate(Record("update"))
                          .OnComplete(Record("complete"))
                          .OnPause(Record("pause"));
        Frames(30);
        const float before = t.localPosition().x;
        const std::string kind = how;
        if (kind == "handle") {
            tween.Kill();
        } else if (kind == "id") {
            EXPECT_EQ(Tweens::Kill("walk"), 1);
        } else if (kind == "target transform") {
            EXPECT_EQ(Tweens::KillTarget(t), 1);
        } else {
            EXPECT_EQ(Tweens::KillTarget(t.gameObject()), 1);
        }
        EXPECT_FALSE(tween.IsActive()) << how;
        Frames(60);
        // An exact comparison is right here: after the kill nothing writes x any more, so it must
        // neither drift nor jump to the end value of 10.
        EXPECT_EQ(t.localPosition().x, before) << how;
        EXPECT_EQ(Count("update"), 30) << how;
        EXPECT_EQ(Count("complete"), 0) << how;
        // A dead handle takes every call without effect.
        tween.SetDelay(1.f).SetLoops(3).OnComplete(Record("complete"));
        tween.Play();
        tween.Complete();
        tween.Restart();
        // The chained OnComplete above must not attach to the dead tween either, or Complete or
        // Restart could bring a record back.
        EXPECT_EQ(Count("complete"), 0) << how;
        EXPECT_EQ(Count("pause"), 0) << how;
    }
}

TEST_F(Tweening, TweenOnADestroyedTargetOrOwnerDiesSilently) {
    Transform& t = MakeObject();
    Host& host = MakeHost();
    Tween move = Tweens::Move(t, {5, 0, 0}, 1.f).OnUpdate(Record("move")).OnComplete(Record("move done"));
    float value = 0.f;
    Tween owned = Tweens::Value<float>(&host, 0.f, 1.f, 1.f, [&](const float& v) { value = v; })
                      .OnComplete(Record("value done"));
    // The call is due after 0.5 s, but its owner goes after about 0.17 s, so it must never run.
    Tween call = Tweens::DelayedCall(&host, 0.5f, Record("called"));
    Frames(10);
    Destroy(t.gameObject());
    Destroy(host.gameObject());
    Frames(1);  // teardown comes after the frame's tween update, so this frame still moves
    // The reference values are taken after the frame in which the objects are torn down. Taken
    // before it, they would miss the last step the tweens still make.
    const float seen = value;
    const int moves = Count("move");
    // 120 frames are 2 s, longer than both 1 s tweens and the 0.5 s call, so anything still alive
    // would have shown itself.
    Frames(120);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(owned.IsActive());
    EXPECT_FALSE(call.IsActive());
    EXPECT_EQ(Count("move"), moves);
    EXPECT_EQ(Count("move done") + Count("value done") + Count("called"), 0);
    EXPECT_EQ(value, seen);
}

// Tweens update in the order they were made. The one on A's x runs first and kills `later` before
// that has moved B. It lasts 0.1 s, so it ends at frame 6 (1 + 5 frames) and makes `created`
// inside its OnComplete, which first moves at frame 7 by 2 / 60.
TEST_F(Tweening, CallbacksMayKillAndCreateTweens) {
    Transform& a = MakeObject("A");
    Transform& b = MakeObject("B");
    Transform& c = MakeObject("C");
    // These handles are declared empty because the callbacks below capture them by reference.
    // `later` gets its tween before the first frame, so the callback finds the real one when it
    // runs.
    Tween later;
    Tween created;
    Tweens::LocalMoveX(a, 1.f, 0.1f).OnUpdate([&] { later.Kill(); }).OnComplete([&] {
        created = Tweens::LocalMoveX(c, 2.f, 1.f).SetEase(Ease::Linear);
    });
    // A tween that kills itself from its own update stops at once.
    later = Tweens::LocalMoveX(b, 5.f, 1.f);
    // Declared apart from its assignment so that the lambda can capture a handle that already
    // exists.
    Tween self;
    self = Tweens::LocalMoveY(a, 3.f, 1.f).OnUpdate([&] { self.Kill(); }).OnComplete(Record("self complete"));
    Frames(1);
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(b.localPosition().x, 0.f) << "killed before its turn in the same update";
    EXPECT_FALSE(self.IsActive());
    const float selfY = a.localPosition().y;
    Frames(5);  // `first` ends at frame 6
    ASSERT_TRUE(created.IsActive());
    EXPECT_EQ(c.localPosition().x, 0.f) << "a tween made during the update first moves next frame";
    Frames(1);
    EXPECT_NEAR(c.localPosition().x, 2.f / 60.f, 1e-4f);
    // The tween on A's x has kept running since, so this also shows that moving x leaves y alone.
    EXPECT_EQ(a.localPosition().y, selfY);
    EXPECT_EQ(Count("self complete"), 0);
}

// With the time scale at 0, scaled tweens and calls stand still. SetUpdate(true) and the last
// argument of DelayedCall select unscaled time, so those two finish within the 60 frames (1 s).
TEST_F(Tweening, UnscaledTweensAndRealTimeCallsRunAtTimeScaleZero) {
    Transform& scaled = MakeObject("Scaled");
    Transform& unscaled = MakeObject("Unscaled");
    Host& host = MakeHost();
    Time::SetTimeScale(0.f);
    Tweens::LocalMoveX(scaled, 1.f, 0.5f);
    Tweens::LocalMoveX(unscaled, 1.f, 0.5f).SetUpdate(true);
    Tweens::DelayedCall(&host, 0.25f, Record("real"), true);
    Tweens::DelayedCall(&host, 0.25f, Record("scaled"));
    Frames(60);
    EXPECT_EQ(scaled.localPosition().x, 0.f);
    EXPECT_EQ(unscaled.localPosition().x, 1.f);
    EXPECT_EQ(Count("real"), 1);
    EXPECT_EQ(Count("scaled"), 0);
    Time::SetTimeScale(1.f);
    // No scaled time passed during the first 60 frames, so the call still has its full 0.25 s to
    // wait. That is 15 frames, and one more allows for rounding.
    Frames(16);
    EXPECT_EQ(Count("scaled"), 1);
}

// Zero length does not mean inside the call: the handle stays active and nothing is written or
// reported until the next update, which then does the start, the end value and the completion
// together.
TEST_F(Tweening, ZeroLengthTweenAppliesAtTheNextUpdate) {
    Transform& t = MakeObject();
    Tween tween = Tweens::Move(t, {4, 5, 0}, 0.f).OnStart(Record("start")).OnComplete(Record("complete"));
    EXPECT_EQ(t.position(), Vector3(0, 0, 0));
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(t.position(), Vector3(4, 5, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(Tweening, FromTweenSetsItsStartAtCreation) {
    Transform& t = MakeObject();
    t.SetLocalPosition({1, 0, 0});
    // From swaps the ends: the tween starts at the given 5 and runs to the position the object
    // had, 1. Half way that is 5 + (1 - 5) * 0.5 = 3.
    Tweens::LocalMove(t, {5, 0, 0}, 1.f).SetEase(Ease::Linear).From();
    EXPECT_EQ(t.localPosition(), Vector3(5, 0, 0)) << "applied inside the call";
    Frames(30);
    EXPECT_NEAR(t.localPosition().x, 3.f, 1e-3f);
    Frames(31);
    EXPECT_EQ(t.localPosition(), Vector3(1, 0, 0));

    Transform& r = MakeObject("Relative");
    r.SetLocalScale({2, 2, 2});
    // SetRelative comes before From because From writes the start value at once. The given 1 is
    // added to the current scale of 2, so the object jumps to 3.
    Tweens::Scale(r, Vector3(1, 1, 1), 1.f).SetRelative().From();
    EXPECT_EQ(r.localScale(), Vector3(3, 3, 3));
}

TEST_F(Tweening, ToTweenReadsItsStartWhenTheDelayEnds) {
    Transform& t = MakeObject();
    Tween tween = Tweens::LocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Record("start"));
    Frames(15);
    t.SetLocalPosition({4, 0, 0});  // moved by something else during the delay
    // This makes 30 frames, the whole 0.5 s delay, so the tween starts now and reads x = 4 rather
    // than the 0 it had at creation.
    Frames(15);
    EXPECT_EQ(Count("start"), 1);
    Frames(30);
    // Half way from 4 to 10 is 7. One frame of movement is 0.1, so the tolerance of 0.02 also
    // catches a start that is a frame early or late.
    EXPECT_NEAR(t.localPosition().x, 7.f, 0.02f) << "half way from 4, the value at the delay's end";
    EXPECT_TRUE(tween.IsActive());
}

TEST_F(Tweening, LaterTweenOnTheSamePropertyWins) {
    Transform& t = MakeObject();
    Tweens::LocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear);
    Tweens::LocalMoveX(t, -10.f, 1.f).SetEase(Ease::Linear);
    // The first tween's first step is 10 / 60, about 0.17, and the second takes that as its start.
    // Half way to -10 it stands near -4.92, which is why the tolerance is 0.1.
    Frames(30);
    // The later one read the first one's step as its start, then overwrote it every frame.
    EXPECT_NEAR(t.localPosition().x, -5.f, 0.1f);
}

// Angles are blended as plain numbers, not as orientations. 360 and 0 degrees are the same
// orientation, so a shortest-path blend would not turn at all, while this one passes through 180.
TEST_F(Tweening, RotationInterpolatesTheKeptEulerAngles) {
    Transform& t = MakeObject();
    t.SetLocalEulerAngles({0, 0, 360});
    Tweens::LocalRotate(t, {0, 0, 0}, 1.f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(t.localEulerAngles().z, 180.f, 0.1f);
    Transform& w = MakeObject("World");
    Tweens::Rotate(w, {0, 0, 270}, 1.f).SetEase(Ease::Linear);
    // A quarter of the second gives 270 * 0.25 = 67.5 degrees. The short way round would have gone
    // backwards by 22.5.
    Frames(15);
    EXPECT_NEAR(w.localEulerAngles().z, 67.5f, 0.1f) << "turns through 270 degrees, not -90";
}

TEST_F(Tweening, RelativeAndSpeedBasedTweens) {
    Transform& t = MakeObject();
    t.SetLocalPosition({1, 0, 0});
    // The relative end is the start plus the given value: 1 + 2 = 3.
    Tweens::LocalMoveX(t, 2.f, 1.f).SetRelative();
    Transform& s = MakeObject("Speed");
    // With SetSpeedBased the 2 is a speed, not a length in seconds. The distance of 4 at 2 units
    // per second gives 2 s, which Duration() reports once the tween has run.
    Tween speed = Tweens::LocalMove(s, {4, 0, 0}, 2.f).SetSpeedBased().SetEase(Ease::Linear);
    Frames(61);
    EXPECT_EQ(t.localPosition().x, 3.f);
    EXPECT_NEAR(s.localPosition().x, 2.f, 0.05f) << "4 units at 2 units per second";
    EXPECT_NEAR(speed.Duration(), 2.f, 1e-5f);
    Frames(60);
    EXPECT_FALSE(speed.IsActive());
}

TEST_F(Tweening, NonFiniteValuesAreRefusedWithAnError) {
    Transform& t = MakeObject();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A refused tween is never started: the caller gets a handle that is not active, so chained
    // calls on it have no effect.
    EXPECT_FALSE(Tweens::Move(t, {nan, 0, 0}, 1.f).IsActive());
    EXPECT_FALSE(Tweens::ScaleX(t, inf, 1.f).IsActive());
    EXPECT_FALSE(Tweens::Move(t, {1, 0, 0}, nan).IsActive());
    Tweens::Move(t, {1, 0, 0}, 1.f).SetDelay(inf);
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "not finite"));
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "duration"));
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "delay"));
    // The tween with the refused delay ends on time at x = 1, and the refused ones have written no
    // NaN over the position.
    Frames(61);
    EXPECT_EQ(t.position(), Vector3(1, 0, 0)) << "the refused delay left the tween undelayed";
}

TEST_F(Tweening, PausePlayAndPauseAll) {
    Transform& t = MakeObject();
    Transform& u = MakeObject("U");
    Tween a = Tweens::LocalMoveX(t, 1.f, 1.f).OnPause(Record("pause a"));
    Tween b = Tweens::LocalMoveX(u, 1.f, 1.f).OnPause(Record("pause b"));
    Frames(10);
    a.Pause();
    // Pausing a paused tween does not fire OnPause again.
    a.Pause();
    const float held = t.localPosition().x;
    Frames(10);
    EXPECT_EQ(t.localPosition().x, held);
    EXPECT_EQ(Count("pause a"), 1);
    // PauseAll fires OnPause only for tweens that were still running, but returns handles to all
    // that are paused now, so playing the returned list resumes both.
    std::vector<Tween> paused = Tweens::PauseAll();
    EXPECT_EQ(paused.size(), 2u) << "the one paused before counts too";
    EXPECT_EQ(Count("pause b"), 1);
    EXPECT_EQ(Count("pause a"), 1);
    const float heldU = u.localPosition().x;
    Frames(10);
    EXPECT_EQ(u.localPosition().x, heldU);
    for (Tween& p : paused) p.Play();
    Frames(1);
    EXPECT_GT(t.localPosition().x, held);
    EXPECT_GT(u.localPosition().x, heldU);
    EXPECT_TRUE(a.IsPlaying() && b.IsPlaying());
}

TEST_F(Tweening, RewindAndRestartPlayFromTheStartWithOnStartAgain) {
    Transform& t = MakeObject();
    Tween tween = Tweens::LocalMoveX(t, 4.f, 1.f).SetDelay(0.25f).OnStart(Record("start"));
    // 40 frames are the 15 of the delay plus 25 of movement, so there is a moved value for Rewind
    // to take back.
    Frames(40);
    tween.Rewind();
    EXPECT_EQ(t.localPosition().x, 0.f);
    EXPECT_FALSE(tween.IsPlaying());
    // Rewind leaves the tween stopped at its start; it needs Play to go on.
    Frames(30);
    EXPECT_EQ(t.localPosition().x, 0.f);
    EXPECT_EQ(Count("start"), 1);
    tween.Play();
    // 16 frames cover the 0.25 s delay if it is waited again, plus one for rounding. A rewound
    // tween reports its start anew.
    Frames(16);
    EXPECT_EQ(Count("start"), 2);
    // Restart goes back to the start and plays at once, without a call to Play.
    tween.Restart();
    EXPECT_EQ(t.localPosition().x, 0.f);
    Frames(16);
    EXPECT_EQ(Count("start"), 3);
}

TEST_F(Tweening, DelayedCallRunsOnceAfterItsDelayAndCanBeKilled) {
    Host& host = MakeHost();
    Tweens::DelayedCall(&host, 0.5f, Record("call"));
    Tween cancelled = Tweens::DelayedCall(&host, 0.5f, Record("cancelled"));
    // A null owner is accepted: the call is then tied to no object. Even with a delay of 0 it
    // waits for the next update instead of running inside this call.
    Tween unowned = Tweens::DelayedCall(nullptr, 0.f, Record("next frame"));
    EXPECT_EQ(Count("next frame"), 0);
    Frames(1);
    EXPECT_EQ(Count("next frame"), 1);
    EXPECT_FALSE(unowned.IsActive());
    Frames(20);
    // 21 frames in, both calls are still waiting for their 30th, so this one can be stopped in
    // time.
    cancelled.Kill();
    EXPECT_EQ(Count("call"), 0);
    Frames(20);
    EXPECT_EQ(Count("call"), 1);
    // Two delays' worth of further frames shows that the call does not repeat.
    Frames(60);
    EXPECT_EQ(Count("call"), 1);
    EXPECT_EQ(Count("cancelled"), 0);
}

TEST_F(Tweening, GenericToTweensAnyProperty) {
    Host& host = MakeHost();
    Color tint = Color::white();
    Vector2 point{0, 0};
    // To works on a getter, a setter and an end value, so it can tween anything the two lambdas
    // reach. Half way, alpha has gone from 1 to 0.5 and point.y from 0 to 2.
    Tweens::To<Color>(&host, [&] { return tint; }, [&](const Color& c) { tint = c; }, Color::clear(), 1.f)
        .SetEase(Ease::Linear);
    Tweens::To<Vector2>(&host, [&] { return point; }, [&](const Vector2& p) { point = p; }, Vector2{2, 4}, 1.f)
        .SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(tint.a, 0.5f, 1e-3f);
    EXPECT_NEAR(point.y, 2.f, 1e-3f);
}

}  // namespace
