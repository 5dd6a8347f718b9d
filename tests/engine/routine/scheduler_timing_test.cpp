// When routines resume: one frame at a time, recorded and compared with the expected sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "scheduler_fixture.hpp"

namespace routine_test {
namespace {

using engine::Routine;
using engine::RoutineHandle;
using engine::Time;
using engine::Yield;
using Lines = std::vector<std::string>;

constexpr float kEighth = 0.125f;  // exact in binary, so seconds land on known frames

// "before" is recorded inside Start, as the first step runs at once, and "after" when the wait
// ends. The two stamps therefore show where the wait began and where it finished.
Routine MarkAround(Recorder* rec, Yield wait) {
    rec->Mark("before");
    co_yield std::move(wait);
    rec->Mark("after");
}

// Used as a child that finishes in its first step; the co_return makes it a coroutine although it
// has nothing to wait for.
Routine MarkOnly(Recorder* rec, std::string what) {
    rec->Mark(what);
    co_return;
}

// Goes on after `frames` next-frame steps.
class FrameCountdown : public engine::IEnumerator {
public:
    explicit FrameCountdown(int frames) : left_(frames) {}
    // With 2, the steps at the start and in frame 1 return true and the one in frame 2 finds 0 and
    // returns false, so the parent goes on at 2u. The counter drops even on the failing call.
    bool MoveNext() override { return left_-- > 0; }
    Yield Current() const override { return nullptr; }

private:
    int left_;
};

struct Flag : engine::CustomYieldInstruction {
    explicit Flag(bool keep) : keep(keep) {}
    bool keepWaiting() override { return keep; }
    bool keep;
};

// ---- one wait, started before frame 1 or during frame 1 before its routines phase ----

struct SingleWaitCase {
    std::string name;
    // A function rather than a finished Yield, so the wait is built inside the test, where the
    // recorder exists, and nothing is shared between runs.
    std::function<Yield(Recorder*)> wait;
    Lines expected;
    float dt = kEighth;
    bool startDuringFrame = false;  // started where Tick runs, in frame 1 before the routines phase
    friend void PrintTo(const SingleWaitCase& c, std::ostream* os) { *os << c.name; }
};

class SingleWait : public SchedulerTest, public ::testing::WithParamInterface<SingleWaitCase> {};

TEST_P(SingleWait, ResumesWhereExpected) {
    const SingleWaitCase& c = GetParam();
    // Start is wrapped so that both branches launch the same routine and differ just in the moment
    // they do it.
    auto start = [&] { scheduler.Start(host, MarkAround(&rec, c.wait(&rec))); };
    if (c.startDuringFrame) {
        // The frame is driven by hand because Frame() leaves no gap between BeginFrame and the
        // routines phase. BeginFrame makes the frame number 1, which gives the 1t stamp, and the
        // later frames then count on from 2.
        Time::BeginFrame(c.dt);
        rec.phase = "t";
        start();
        rec.phase = "u";
        scheduler.RunUpdatePhase();
        rec.phase = "e";
        scheduler.RunEndOfFramePhase();
        rec.phase = "s";
    } else {
        start();
    }
    // Long enough for the slowest case, one second at sixty frames per second, which resumes in
    // frame 60.
    Frames(70, c.dt);
    EXPECT_EQ(rec.lines, c.expected);
    EXPECT_EQ(scheduler.CountFor(host), 0);
}

// The operation is completed before it is yielded. Its case still expects 1u, so a finished
// operation costs one frame, unlike a condition that already holds, which goes on at 0s.
auto AsyncDone() {
    auto op = std::make_shared<engine::AsyncOperation>("load:Done");
    op->Complete();
    return op;
}

// Seconds waits end in the first routines phase at or after their due time: with steps of 0.125,
// 0.3 ends in frame 3 at 0.375. Zero, negative and NaN lengths wait one frame. A wait begun during
// frame 1 counts from that frame's time, so 0.25 from 0.125 is due at 0.375, also frame 3.
INSTANTIATE_TEST_SUITE_P(
    Waits, SingleWait,
    ::testing::Values(
        SingleWaitCase{"NextFrame", [](Recorder*) { return nullptr; }, {"0s:before", "1u:after"}},
        SingleWaitCase{
            "EndOfFrame", [](Recorder*) { return engine::WaitForEndOfFrame{}; }, {"0s:before", "1e:after"}},
        SingleWaitCase{
            "FixedStep", [](Recorder*) { return engine::WaitForFixedUpdate{}; }, {"0s:before", "1f:after"}},
        SingleWaitCase{
            "HalfSecond", [](Recorder*) { return engine::WaitForSeconds{0.5f}; }, {"0s:before", "4u:after"}},
        SingleWaitCase{"BetweenFrames",
                       [](Recorder*) { return engine::WaitForSeconds{0.3f}; },
                       {"0s:before", "3u:after"}},
        SingleWaitCase{"OneSecondAtSixtyFps",
                       [](Recorder*) { return engine::WaitForSeconds{1.f}; },
                       {"0s:before", "60u:after"},
                       1.f / 60.f},
        // 0.02f is a hair below 0.02 and 0.1f a hair above 0.1: five steps must still be enough.
        SingleWaitCase{"FloatRoundingOfTheStep",
                       [](Recorder*) { return engine::WaitForSeconds{0.1f}; },
                       {"0s:before", "5u:after"},
                       0.02f},
        SingleWaitCase{
            "ZeroSeconds", [](Recorder*) { return engine::WaitForSeconds{0.f}; }, {"0s:before", "1u:after"}},
        SingleWaitCase{"NegativeSeconds",
                       [](Recorder*) { return engine::WaitForSeconds{-2.f}; },
                       {"0s:before", "1u:after"}},
        SingleWaitCase{
            "NaNSeconds",
            [](Recorder*) { return engine::WaitForSeconds{std::numeric_limits<float>::quiet_NaN()}; },
            {"0s:before", "1u:after"}},
        SingleWaitCase{"RealHalfSecond",
                       [](Recorder*) { return engine::WaitForSecondsRealtime{0.5f}; },
                       {"0s:before", "4u:after"}},
        SingleWaitCase{"UntilHoldingAtOnce",
                       [](Recorder*) { return engine::WaitUntil{[] { return true; }}; },
                       {"0s:before", "0s:after"}},
        SingleWaitCase{"WhileNotHoldingAtOnce",
                       [](Recorder*) { return engine::WaitWhile{[] { return false; }}; },
                       {"0s:before", "0s:after"}},
        SingleWaitCase{"CustomDoneAtOnce",
                       [](Recorder*) { return std::make_shared<Flag>(false); },
                       {"0s:before", "0s:after"}},
        SingleWaitCase{"AsyncAlreadyDone", [](Recorder*) { return AsyncDone(); }, {"0s:before", "1u:after"}},
        SingleWaitCase{"NestedEndingAtOnce",
                       [](Recorder* r) { return MarkOnly(r, "child"); },
                       {"0s:before", "0s:child", "0s:after"}},
        SingleWaitCase{
            "NestedHandWritten", [](Recorder*) { return FrameCountdown{2}; }, {"0s:before", "2u:after"}},
        SingleWaitCase{"EmptyHandle", [](Recorder*) { return RoutineHandle{}; }, {"0s:before", "0s:after"}},
        SingleWaitCase{"NullEnumerator",
                       [](Recorder*) { return std::shared_ptr<engine::IEnumerator>{}; },
                       {"0s:before", "1u:after"}},
        SingleWaitCase{
            "NullAsync", [](Recorder*) { return engine::AsyncOperationPtr{}; }, {"0s:before", "1u:after"}},
        SingleWaitCase{
            "NullCustom", [](Recorder*) { return std::shared_ptr<Flag>{}; }, {"0s:before", "1u:after"}},
        // Yielded during a frame, before that frame's routines phase.
        SingleWaitCase{
            "NextFrameFromTick", [](Recorder*) { return nullptr; }, {"1t:before", "2u:after"}, kEighth, true},
        SingleWaitCase{"ZeroSecondsFromTick",
                       [](Recorder*) { return engine::WaitForSeconds{0.f}; },
                       {"1t:before", "2u:after"},
                       kEighth,
                       true},
        SingleWaitCase{"EndOfFrameFromTick",
                       [](Recorder*) { return engine::WaitForEndOfFrame{}; },
                       {"1t:before", "1e:after"},
                       kEighth,
                       true},
        SingleWaitCase{"SecondsFromTick",
                       [](Recorder*) { return engine::WaitForSeconds{0.25f}; },
                       {"1t:before", "3u:after"},
                       kEighth,
                       true}),
    [](const ::testing::TestParamInfo<SingleWaitCase>& info) { return info.param.name; });

// ---- waits that are polled until the test releases them after frame 2 ----

struct Probe {
    // Read by the conditions through a pointer, so the test can let a suspended routine go by
    // changing this one flag.
    bool released = false;
    int polls = 0;
    engine::AsyncOperationPtr operation = std::make_shared<engine::AsyncOperation>("load:Probe");
};

// Counts on every check, including those that let the routine go on, so the total covers the final
// poll as well.
struct PolledCountingFlag : engine::CustomYieldInstruction {
    explicit PolledCountingFlag(Probe* probe) : probe(probe) {}
    bool keepWaiting() override {
        ++probe->polls;
        return !probe->released;
    }
    Probe* probe;
};

struct PolledCase {
    std::string name;
    // Takes the probe as an argument because each test run creates a new one on its own stack.
    std::function<Yield(Probe*)> wait;
    int expectedPolls;  // -1: not observable
    friend void PrintTo(const PolledCase& c, std::ostream* os) { *os << c.name; }
};

class PolledWait : public SchedulerTest, public ::testing::WithParamInterface<PolledCase> {};

// The yield itself polls once, then frames 1, 2 and 3 poll once each. The release comes after
// frame 2, so the fourth poll is the one that succeeds. Frames 4 and 5 would reveal polling that
// went on after the wait had ended.
TEST_P(PolledWait, IsCheckedOnceAtYieldThenOncePerRoutinesPhase) {
    Probe probe;
    scheduler.Start(host, MarkAround(&rec, GetParam().wait(&probe)));
    Frames(2);
    probe.released = true;
    // Completed along with the flag so that one test body serves the async case too; the other
    // cases ignore the operation.
    probe.operation->Complete();
    Frames(3);
    EXPECT_EQ(rec.lines, (Lines{"0s:before", "3u:after"}));
    if (GetParam().expectedPolls >= 0) {
        EXPECT_EQ(probe.polls, GetParam().expectedPolls);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Waits, PolledWait,
    ::testing::Values(PolledCase{"Until",
                                 [](Probe* p) {
                                     // Captures the pointer and not the probe, so the closure
                                     // counts in the object the test reads even if the closure
                                     // itself is copied.
                                     return engine::WaitUntil{[p] {
                                         ++p->polls;
                                         return p->released;
                                     }};
                                 },
                                 4},
                      PolledCase{"While",
                                 [](Probe* p) {
                                     // The answer is inverted compared with the Until case,
                                     // because this wait goes on while the condition holds.
                                     return engine::WaitWhile{[p] {
                                         ++p->polls;
                                         return !p->released;
                                     }};
                                 },
                                 4},
                      PolledCase{"Custom", [](Probe* p) { return std::make_shared<PolledCountingFlag>(p); },
                                 4},
                      PolledCase{"Async", [](Probe* p) { return p->operation; }, -1}),
    [](const ::testing::TestParamInfo<PolledCase>& info) { return info.param.name; });

// ---- seconds waits counted from each yield ----

Routine ReusesOneWait(Recorder* rec) {
    // One object is yielded three times, so a start time or remaining time stored in it would make
    // the second and third waits end early.
    const engine::WaitForSeconds wait{0.5f};
    for (int i = 0; i < 3; ++i) {
        co_yield wait;
        rec->Mark("tick");
    }
}

// At 0.125 per frame each 0.5 second wait takes four frames: 4, 8 and 12. The two frames beyond
// that show that nothing more is recorded once the loop is done.
TEST_F(SchedulerTest, ReyieldedSecondsWaitWaitsItsFullLengthAgain) {
    scheduler.Start(host, ReusesOneWait(&rec));
    Frames(14, kEighth);
    EXPECT_EQ(rec.lines, (Lines{"4u:tick", "8u:tick", "12u:tick"}));
}

// Real time passes at scale 0, so 0.25 is reached in frame 2. Scaled time stands still for four
// frames and then needs frames 5 and 6, which gives 6u.
TEST_F(SchedulerTest, RealSecondsRunAtTimeScaleZeroWhileScaledSecondsWait) {
    scheduler.Start(host, MarkAround(&rec, engine::WaitForSecondsRealtime{0.25f}), "real");
    scheduler.Start(host, MarkAround(&rec, engine::WaitForSeconds{0.25f}), "scaled");
    // Drops the two "before" lines recorded by Start.
    rec.lines.clear();
    Time::SetTimeScale(0.f);
    Frames(4, kEighth);
    EXPECT_EQ(rec.lines, (Lines{"2u:after"}));

    Time::SetTimeScale(1.f);
    Frames(3, kEighth);
    EXPECT_EQ(rec.lines, (Lines{"2u:after", "6u:after"}));
}

// ---- order ----

Routine Loop(Recorder* rec, std::string name) {
    for (;;) {
        rec->Mark(name);
        co_yield nullptr;
    }
}

// Start is called from within a running phase, so the new loop takes its first step inside that
// call, which puts "late" directly after "spawn".
Routine SpawnsInFrameOne(Recorder* rec, engine::RoutineScheduler* scheduler, const engine::Object* host) {
    co_yield nullptr;
    rec->Mark("spawn");
    scheduler->Start(*host, Loop(rec, "late"));
    // Keeps this routine alive and silent, so it holds its place in the order without adding
    // lines.
    for (;;) co_yield nullptr;
}

// "late" joins the end of the start order: it is not stepped a second time in frame 1, and from
// frame 2 it comes after "c". Stopping "b" between frames closes the gap without changing the
// order of the rest.
TEST_F(SchedulerTest, RoutinesResumeInStartOrderAndNewOnesWaitForTheNextPhase) {
    scheduler.Start(host, Loop(&rec, "a"));
    scheduler.Start(host, SpawnsInFrameOne(&rec, &scheduler, &host));
    const RoutineHandle b = scheduler.Start(host, Loop(&rec, "b"));
    scheduler.Start(host, Loop(&rec, "c"));
    rec.lines.clear();
    Frame();
    scheduler.Stop(b, host);
    Frames(2);
    EXPECT_EQ(rec.lines, (Lines{"1u:a", "1u:spawn", "1u:late", "1u:b", "1u:c",  //
                                "2u:a", "2u:c", "2u:late",                      //
                                "3u:a", "3u:c", "3u:late"}));
}

// Yields before recording, so each line stands for one resumption and nothing is recorded at
// Start.
Routine FixedLoop(Recorder* rec) {
    for (;;) {
        co_yield engine::WaitForFixedUpdate{};
        rec->Mark("fixed");
    }
}

Routine EndOfFrameLoop(Recorder* rec) {
    for (;;) {
        co_yield engine::WaitForEndOfFrame{};
        rec->Mark("eof");
    }
}

TEST_F(SchedulerTest, FixedAndEndOfFrameWaitsResumeOncePerPass) {
    scheduler.Start(host, FixedLoop(&rec));
    scheduler.Start(host, EndOfFrameLoop(&rec));
    // The step count varies from 2 to 0 to 1: frame 1 resumes the fixed loop twice, frame 2 not at
    // all. The end of frame loop resumes once in each frame regardless. A loop that waits again
    // during a pass must not be resumed twice in it.
    Frame(kEighth, 2);
    Frame(kEighth, 0);
    Frame(kEighth, 1);
    EXPECT_EQ(rec.lines, (Lines{"1f:fixed", "1f:fixed", "1e:eof", "2e:eof", "3f:fixed", "3e:eof"}));
}

// ---- nesting ----

Routine Child(Recorder* rec) {
    rec->Mark("child start");
    co_yield engine::WaitForSeconds{0.25f};
    rec->Mark("child end");
}

// Yielding the child hands control to it at once, so its first line comes in the same step as the
// parent's and not one frame later.
Routine Parent(Recorder* rec) {
    rec->Mark("parent start");
    co_yield Child(rec);
    rec->Mark("parent end");
}

// The child's 0.25 seconds take two frames. The parent's line carries the same 2u stamp, so ending
// a nested routine costs no additional frame.
TEST_F(SchedulerTest, ParentResumesInTheStepItsNestedRoutineEnds) {
    scheduler.Start(host, Parent(&rec));
    Frames(4, kEighth);
    EXPECT_EQ(rec.lines, (Lines{"0s:parent start", "0s:child start", "2u:child end", "2u:parent end"}));
}

// Each level yields the one below it and just level 0 has waits of its own, so any delay added by
// passing through a level would shift the "out" lines.
Routine Level(Recorder* rec, int depth) {
    rec->Mark("in" + std::to_string(depth));
    if (depth == 0) {
        co_yield engine::WaitForEndOfFrame{};
        rec->Mark("leaf eof");
        co_yield engine::WaitForFixedUpdate{};
        rec->Mark("leaf fixed");
        co_yield nullptr;
        rec->Mark("leaf next");
        // The condition already holds, so this adds a wait of a further kind at the leaf without
        // costing a frame.
        co_yield engine::WaitUntil{[] { return true; }};
    } else {
        co_yield Level(rec, depth - 1);
    }
    rec->Mark("out" + std::to_string(depth));
}

// The leaf moves between phases: end of frame 1, fixed step of frame 2, then a plain yield. That
// yield is made in frame 2 before its routines phase, yet it resumes in frame 3, because it means
// the next frame and not the next phase. All four levels then unwind in that single step.
TEST_F(SchedulerTest, DeepNestingWaitsOnWhatTheInnermostWaitsOn) {
    scheduler.Start(host, Level(&rec, 3));
    Frames(4);
    EXPECT_EQ(rec.lines, (Lines{"0s:in3", "0s:in2", "0s:in1", "0s:in0", "1e:leaf eof", "2f:leaf fixed",
                                "3u:leaf next", "3u:out0", "3u:out1", "3u:out2", "3u:out3"}));
    EXPECT_EQ(scheduler.CountFor(host), 0);
}

// ---- waiting on a started routine's handle ----

Routine Work(Recorder* rec, int frames) {
    // Yields once per frame, so with 3 the work ends in frame 3; with 0 it would end inside Start.
    for (int i = 0; i < frames; ++i) co_yield nullptr;
    rec->Mark("work done");
}

// The handle is copied into the coroutine frame, so the caller's own handle need not outlive the
// wait.
Routine AwaitHandle(Recorder* rec, RoutineHandle handle) {
    rec->Mark("await");
    co_yield handle;
    rec->Mark("awaited");
}

// Started before the work exists, so it stands earlier in start order than what it waits on.
Routine AwaitLater(Recorder* rec, std::shared_ptr<RoutineHandle> slot) {
    // Puts off reading the slot until frame 1. Read during Start it would still hold an empty
    // handle, which does not wait at all.
    co_yield nullptr;
    rec->Mark("await");
    co_yield *slot;
    rec->Mark("awaited");
}

// The waiter stands after the work in start order, so the same pass reaches it once the work has
// ended.
TEST_F(SchedulerTest, HandleWaitResumesInThePhaseTheRoutineEnds) {
    const RoutineHandle work = scheduler.Start(host, Work(&rec, 3));
    scheduler.Start(host, AwaitHandle(&rec, work));
    Frames(5);
    EXPECT_EQ(rec.lines, (Lines{"0s:await", "3u:work done", "3u:awaited"}));
}

// Here the waiter's turn in frame 3 comes before the work ends. The scheduler therefore has to
// come back to it within the phase, or "awaited" would slip to 4u. The two also live on different
// hosts, which must not matter.
TEST_F(SchedulerTest, HandleWaitResumesInThatPhaseEvenWhenEarlierInStartOrder) {
    auto slot = std::make_shared<RoutineHandle>();
    scheduler.Start(host, AwaitLater(&rec, slot));
    *slot = scheduler.Start(otherHost, Work(&rec, 3));
    Frames(5);
    EXPECT_EQ(rec.lines, (Lines{"1u:await", "3u:work done", "3u:awaited"}));
}

// Begins waiting in the very phase the work ends in, but before the work's turn in start order.
Routine AwaitInFrameThree(Recorder* rec, std::shared_ptr<RoutineHandle> slot) {
    // Three yields bring the routine to frame 3, the frame in which work of length 3 ends.
    for (int i = 0; i < 3; ++i) co_yield nullptr;
    rec->Mark("await");
    co_yield *slot;
    rec->Mark("awaited");
}

// The waiter has already been resumed once in this phase when it begins to wait, and it must still
// be resumed again when the work ends moments later.
TEST_F(SchedulerTest, HandleWaitBegunInThePhaseTheRoutineEndsResumesInThatPhase) {
    auto slot = std::make_shared<RoutineHandle>();
    scheduler.Start(host, AwaitInFrameThree(&rec, slot));
    *slot = scheduler.Start(host, Work(&rec, 3));
    Frames(4);
    EXPECT_EQ(rec.lines, (Lines{"3u:await", "3u:work done", "3u:awaited"}));
}

Routine StartsAWaiter(Recorder* rec, engine::RoutineScheduler* scheduler, const engine::Object* host,
                      std::shared_ptr<RoutineHandle> slot) {
    co_yield nullptr;
    // Runs the waiter's first step inside this call, so the wait on the slot's handle begins in
    // the middle of the phase.
    scheduler->Start(*host, AwaitHandle(rec, *slot));
}

// The work ends in frame 1, right after the waiter was started, yet the waiter goes on in frame 2.
// A routine started during a phase gets no further turn in that phase, in contrast to the test
// above, where the waiter was started before it.
TEST_F(SchedulerTest, HandleWaiterStartedDuringThePhaseDoesNotRunAgainInIt) {
    auto slot = std::make_shared<RoutineHandle>();
    scheduler.Start(host, StartsAWaiter(&rec, &scheduler, &host, slot));
    *slot = scheduler.Start(host, Work(&rec, 1));
    Frames(3);
    EXPECT_EQ(rec.lines, (Lines{"1u:await", "1u:work done", "2u:awaited"}));
}

Routine WorkUntilEndOfFrame(Recorder* rec) {
    co_yield engine::WaitForEndOfFrame{};
    rec->Mark("work done");
}

// The wait is not tied to the routines phase: when the work ends in the end of frame phase, the
// waiter goes on in that phase too, at 1e.
TEST_F(SchedulerTest, HandleWaitFollowsARoutineEndingAtEndOfFrame) {
    const RoutineHandle work = scheduler.Start(host, WorkUntilEndOfFrame(&rec));
    scheduler.Start(host, AwaitHandle(&rec, work));
    Frames(2);
    EXPECT_EQ(rec.lines, (Lines{"0s:await", "1e:work done", "1e:awaited"}));
}

TEST_F(SchedulerTest, HandleWaitEndsWhenTheRoutineIsStopped) {
    const RoutineHandle work = scheduler.Start(otherHost, Work(&rec, 100));
    scheduler.Start(host, AwaitHandle(&rec, work));
    Frame();
    // Stopped between frames. The handle reports this at once, but the waiter has to wait for the
    // next routines phase, so it resumes at 2u. Being stopped counts as an end just like finishing
    // does.
    scheduler.Stop(work, otherHost);
    EXPECT_FALSE(work.IsRunning());
    Frames(2);
    EXPECT_EQ(rec.lines, (Lines{"0s:await", "2u:awaited"}));
}

TEST_F(SchedulerTest, HandleOfAFinishedRoutineDoesNotWait) {
    const RoutineHandle done = scheduler.Start(host, MarkOnly(&rec, "instant"));
    // The handle converts to true although the routine is over: it says that a routine was
    // started, while IsRunning says whether it is still going.
    EXPECT_TRUE(done);
    EXPECT_FALSE(done.IsRunning());
    scheduler.Start(host, AwaitHandle(&rec, done));
    // No frame is run in this test, so all three lines must come from the two Start calls.
    EXPECT_EQ(rec.lines, (Lines{"0s:instant", "0s:await", "0s:awaited"}));
}

// The work would take 100 frames, so the early resumption can come just from its host going away.
// The waiter is on a host that stays, and it must not be dropped along with the work.
TEST_F(SchedulerTest, HandleWaitEndsWhenTheRoutinesHostIsTornDown) {
    auto doomed = std::make_unique<FakeHost>();
    const RoutineHandle work = scheduler.Start(*doomed, Work(&rec, 100));
    scheduler.Start(host, AwaitHandle(&rec, work));
    Frame();
    doomed.reset();
    Frame();
    EXPECT_EQ(rec.lines, (Lines{"0s:await", "2u:awaited"}));
}

}  // namespace
}  // namespace routine_test
