// Stopping routines, failures inside them, hosts that go away, and misuse that must not hang.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "scheduler_fixture.hpp"

namespace routine_test {
namespace {

using engine::LogLevel;
using engine::Object;
using engine::Routine;
using engine::RoutineHandle;
using engine::RoutineScheduler;
using engine::Yield;
using Lines = std::vector<std::string>;

// Counts destructions, to show that a stopped or dropped routine's coroutine frame is released.
struct FrameProbe {
    explicit FrameProbe(int* destroyed) : destroyed(destroyed) {}
    // A copy would add a second destruction to the count for a single frame.
    FrameProbe(const FrameProbe&) = delete;
    ~FrameProbe() { ++*destroyed; }
    int* destroyed;
};

// The name is taken by value so that it lives in the coroutine frame; a reference to the caller's
// temporary would dangle after the first yield.
Routine Loop(Recorder* rec, std::string name, int* destroyed = nullptr) {
    // Stands in as the counter when the caller passes none. It is declared before the probe so
    // that it still exists when the probe's destructor increments it.
    int unused = 0;
    FrameProbe probe(destroyed ? destroyed : &unused);
    // The loop has no exit, so the routine lasts until it is stopped, its host goes away or the
    // scheduler is destroyed.
    for (;;) {
        rec->Mark(name);
        co_yield nullptr;
    }
}

// ---- stopping ----

TEST_F(SchedulerTest, StopByNameStopsEveryRoutineOfThatNameOnThatHostOnly) {
    int destroyed = 0;
    scheduler.Start(host, Loop(&rec, "blink1", &destroyed), "blink");
    scheduler.Start(host, Loop(&rec, "blink2", &destroyed), "blink");
    scheduler.Start(host, Loop(&rec, "walk"), "walk");
    scheduler.Start(otherHost, Loop(&rec, "other blink"), "blink");
    scheduler.Start(host, Loop(&rec, "unnamed"));
    // Start runs the first step at once, which has already recorded five lines stamped 0s; they
    // are dropped so that just the frame after the stop is compared.
    rec.lines.clear();

    scheduler.StopByName(host, "blink");
    scheduler.StopByName(host, "");  // names nothing: the unnamed routine keeps going
    // Checked before any frame runs: the frames of stopped routines are released within the stop
    // call, not at the next phase.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(scheduler.CountFor(host), 2);
    EXPECT_EQ(scheduler.CountFor(otherHost), 1);
    Frame();
    EXPECT_EQ(rec.lines, (Lines{"1u:walk", "1u:other blink", "1u:unnamed"}));
}

// The other host's routine is started between the two that get stopped, so removing its neighbours
// must not disturb it.
TEST_F(SchedulerTest, StopAllStopsOnlyThatHostsRoutines) {
    scheduler.Start(host, Loop(&rec, "mine1"));
    scheduler.Start(otherHost, Loop(&rec, "theirs"));
    scheduler.Start(host, Loop(&rec, "mine2"));
    rec.lines.clear();
    scheduler.StopAll(host);
    Frame();
    EXPECT_EQ(rec.lines, (Lines{"1u:theirs"}));
    EXPECT_EQ(scheduler.CountFor(host), 0);
}

// A stop takes effect when the handle, the host and the scheduler belong together; with any one of
// them mismatched, `theirs` has to keep running.
TEST_F(SchedulerTest, StoppingAFinishedOrForeignHandleDoesNothing) {
    const RoutineHandle theirs = scheduler.Start(otherHost, Loop(&rec, "theirs"));
    scheduler.Stop(theirs, host);  // hosted elsewhere
    RoutineScheduler elsewhere;
    elsewhere.Stop(theirs, otherHost);  // started by another scheduler
    scheduler.Stop(RoutineHandle{}, otherHost);
    EXPECT_TRUE(theirs.IsRunning());

    const RoutineHandle mine = scheduler.Start(host, Loop(&rec, "mine"));
    scheduler.Stop(mine, host);
    scheduler.Stop(mine, host);  // already stopped
    rec.lines.clear();
    Frame();
    EXPECT_FALSE(mine.IsRunning());
    EXPECT_TRUE(theirs.IsRunning());
    EXPECT_EQ(rec.lines, (Lines{"1u:theirs"}));
}

// Each case holds one way of stopping as a callable, so the same routine and the same expected
// sequence serve all of them. PrintTo makes a failing case show its name instead of raw bytes.
struct StopFromInsideCase {
    std::string name;
    std::function<void(RoutineScheduler&, const Object&)> stop;
    friend void PrintTo(const StopFromInsideCase& c, std::ostream* os) { *os << c.name; }
};

Routine StopsItself(Recorder* rec, RoutineScheduler* scheduler, const Object* host,
                    std::function<void(RoutineScheduler&, const Object&)> stop, int* destroyed) {
    FrameProbe probe(destroyed);
    rec->Mark("a");
    co_yield nullptr;
    rec->Mark("b");
    // The stop arrives while this very body is executing, so its frame cannot be released yet. The
    // body goes on to the next co_yield, which is why "after stop" is recorded and "never" is not.
    stop(*scheduler, *host);
    rec->Mark("after stop");
    co_yield nullptr;
    rec->Mark("never");
}

class StopFromInside : public SchedulerTest, public ::testing::WithParamInterface<StopFromInsideCase> {};

// The bystander has the same routine name on the other host, so a stop by name that ignored the
// host would end it too and lose the lines from 1u onwards.
TEST_P(StopFromInside, RoutineRunsToItsNextYieldAndNeverResumes) {
    int destroyed = 0;
    const RoutineHandle self =
        scheduler.Start(host, StopsItself(&rec, &scheduler, &host, GetParam().stop, &destroyed), "self");
    scheduler.Start(otherHost, Loop(&rec, "bystander"), "self");
    Frames(3);
    EXPECT_EQ(rec.lines, (Lines{"0s:a", "0s:bystander", "1u:b", "1u:after stop", "1u:bystander",
                                "2u:bystander", "3u:bystander"}));
    EXPECT_FALSE(self.IsRunning());
    // Exactly one: the frame is released after the routine suspends, and it is not released a
    // second time by the scheduler's later passes.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scheduler.CountFor(host), 0);
    EXPECT_EQ(scheduler.CountFor(otherHost), 1);
}

// The handle case asks the scheduler for Running(), because the routine starts before the test has
// its handle to pass in.
INSTANTIATE_TEST_SUITE_P(
    Stops, StopFromInside,
    ::testing::Values(
        StopFromInsideCase{"ByHandle", [](RoutineScheduler& s, const Object& h) { s.Stop(s.Running(), h); }},
        StopFromInsideCase{"ByName", [](RoutineScheduler& s, const Object& h) { s.StopByName(h, "self"); }},
        StopFromInsideCase{"All", [](RoutineScheduler& s, const Object& h) { s.StopAll(h); }}),
    [](const ::testing::TestParamInfo<StopFromInsideCase>& info) { return info.param.name; });

// The victims are shared through a pointer because the list is completed after this routine has
// started. The first yield delays reading it until frame 1, when both handles are present.
Routine StopsOthers(Recorder* rec, RoutineScheduler* scheduler, const Object* host,
                    std::shared_ptr<std::vector<RoutineHandle>> victims) {
    co_yield nullptr;
    rec->Mark("stopper");
    for (const RoutineHandle& victim : *victims) scheduler->Stop(victim, *host);
    // Keeps the stopper alive without recording anything, so its own end cannot affect the order
    // being tested.
    for (;;) co_yield nullptr;
}

TEST_F(SchedulerTest, RoutineStopsRoutinesBeforeAndAfterItInStartOrder) {
    auto victims = std::make_shared<std::vector<RoutineHandle>>();
    victims->push_back(scheduler.Start(host, Loop(&rec, "earlier")));
    scheduler.Start(host, StopsOthers(&rec, &scheduler, &host, victims));
    victims->push_back(scheduler.Start(host, Loop(&rec, "later")));
    scheduler.Start(host, Loop(&rec, "kept"));
    rec.lines.clear();
    Frames(2);
    // In frame 1 "earlier" has already had its turn when the stopper runs, so it appears once.
    // "later" is still to come in that same phase and must be skipped, while "kept" behind it
    // still gets its turn.
    EXPECT_EQ(rec.lines, (Lines{"1u:earlier", "1u:stopper", "1u:kept", "2u:kept"}));
}

// After the stop the child ends without another yield. That is the moment a parent would normally
// resume, so it shows whether the stop reaches the outer routine as well.
Routine NestedStopper(Recorder* rec, RoutineScheduler* scheduler, const Object* host) {
    co_yield nullptr;
    scheduler->StopAll(*host);
    rec->Mark("child stopped all");
}

Routine ParentOfStopper(Recorder* rec, RoutineScheduler* scheduler, const Object* host, int* destroyed) {
    FrameProbe probe(destroyed);
    co_yield NestedStopper(rec, scheduler, host);
    rec->Mark("parent never");
}

TEST_F(SchedulerTest, StopFromInsideANestedRoutineStopsTheWholeRoutine) {
    int destroyed = 0;
    scheduler.Start(host, ParentOfStopper(&rec, &scheduler, &host, &destroyed));
    Frames(2);
    EXPECT_EQ(rec.lines, (Lines{"1u:child stopped all"}));
    // The probe sits in the parent's frame, so this shows that stopping from the child releases
    // the whole chain.
    EXPECT_EQ(destroyed, 1);
}

// ---- failures ----

struct Faulty : engine::CustomYieldInstruction {
    bool keepWaiting() override { throw std::runtime_error("engine on fire"); }
};

// The unreachable co_return makes this a coroutine. Without it the function would throw when
// called, before Start could receive a routine to run.
Routine FailAtOnce(Recorder* rec) {
    rec->Mark("faulty");
    throw std::runtime_error("engine on fire");
    co_return;
}

Routine FailLater(Recorder* rec) {
    rec->Mark("faulty");
    co_yield nullptr;
    throw std::runtime_error("engine on fire");
}

Routine FailInCondition(Recorder* rec) {
    rec->Mark("faulty");
    // The closure refers to this local by reference, which works because the local lives in the
    // suspended coroutine frame while the condition is polled. The first poll, at the yield,
    // returns false; the second, in frame 1, throws.
    int polls = 0;
    co_yield engine::WaitUntil{[&polls]() -> bool {
        if (++polls > 1) throw std::runtime_error("engine on fire");
        return false;
    }};
    rec->Mark("never");
}

// The plain yield comes first so that the custom wait is first checked in frame 1, inside the
// scheduler's phase and not inside Start.
Routine FailInCustomWait(Recorder* rec) {
    rec->Mark("faulty");
    co_yield nullptr;
    co_yield std::make_shared<Faulty>();
}

Routine FailingChild() {
    co_yield nullptr;
    throw std::runtime_error("engine on fire");
}

// The child's exception does not resume the parent: both end, and the log names the routine that
// was started, not the child.
Routine FailInNested(Recorder* rec) {
    rec->Mark("faulty");
    co_yield FailingChild();
    rec->Mark("never");
}

// An int has no what(), so the log can give no message text, just a placeholder for the type.
Routine ThrowNonStandard(Recorder* rec) {
    rec->Mark("faulty");
    co_yield nullptr;
    throw 42;
}

// A plain function pointer is enough since the cases capture nothing; the routine is created
// inside the test, when the fixture's recorder exists.
struct FailureCase {
    std::string name;
    Routine (*routine)(Recorder*);
    std::string exceptionType;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class Failure : public SchedulerTest, public ::testing::WithParamInterface<FailureCase> {};

// The steady routine starts after the faulty one, so it also shows that a failure does not cut
// short the phase for those still waiting for their turn.
TEST_P(Failure, IsLoggedWithRoutineAndHostAndStopsOnlyThatRoutine) {
    const RoutineHandle faulty = scheduler.Start(host, GetParam().routine(&rec), "faulty");
    scheduler.Start(host, Loop(&rec, "steady"), "steady");
    Frames(3);

    EXPECT_EQ(rec.lines, (Lines{"0s:faulty", "0s:steady", "1u:steady", "2u:steady", "3u:steady"}));
    EXPECT_FALSE(faulty.IsRunning());
    EXPECT_EQ(scheduler.CountFor(host), 1);
    ASSERT_EQ(CountLogs(LogLevel::Exception), 1);
    const engine::LogMessage& logged = logs.back();
    EXPECT_EQ(logged.level, LogLevel::Exception);
    EXPECT_EQ(logged.exceptionType, GetParam().exceptionType);
    EXPECT_NE(logged.text.find("routine \"faulty\""), std::string::npos) << logged.text;
    // The instance ID is read from the host at run time, as it is not a fixed number the test
    // could spell out.
    EXPECT_NE(logged.text.find("FakeHost #" + std::to_string(host.GetInstanceID())), std::string::npos)
        << logged.text;
    // The case that throws an int is left out here because it has no message to look for.
    if (GetParam().exceptionType == "std::runtime_error") {
        EXPECT_NE(logged.text.find("engine on fire"), std::string::npos) << logged.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, Failure,
    ::testing::Values(FailureCase{"InFirstStep", FailAtOnce, "std::runtime_error"},
                      FailureCase{"AfterYield", FailLater, "std::runtime_error"},
                      FailureCase{"InCondition", FailInCondition, "std::runtime_error"},
                      FailureCase{"InCustomWait", FailInCustomWait, "std::runtime_error"},
                      FailureCase{"InNestedRoutine", FailInNested, "std::runtime_error"},
                      FailureCase{"NotAStdException", ThrowNonStandard, "unknown exception"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// ---- hosts ----

TEST_F(SchedulerTest, RoutinesOfATornDownHostAreDroppedSilently) {
    int destroyed = 0;
    // Held by pointer so that the test can destroy the host between two frames while its routines
    // are still suspended.
    auto doomed = std::make_unique<FakeHost>();
    const RoutineHandle lost = scheduler.Start(*doomed, Loop(&rec, "doomed", &destroyed));
    scheduler.Start(*doomed, Loop(&rec, "doomed too", &destroyed));
    scheduler.Start(host, Loop(&rec, "survivor"));
    rec.lines.clear();

    doomed.reset();
    Frame();
    EXPECT_EQ(rec.lines, (Lines{"1u:survivor"}));
    // Counted after a frame has run: by then both frames of the lost host's routines are released,
    // without either body resuming or anything being logged.
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(lost.IsRunning());
    EXPECT_EQ(scheduler.CountFor(host), 1);
    EXPECT_TRUE(logs.empty());
}

// Receives the address of the test's unique_ptr, so the body can destroy its own host while it
// runs. The recorder belongs to the fixture and stays valid afterwards.
Routine DestroysItsHost(Recorder* rec, std::unique_ptr<FakeHost>* holder) {
    co_yield nullptr;
    holder->reset();
    rec->Mark("host gone");
    co_yield nullptr;
    rec->Mark("never");
}

TEST_F(SchedulerTest, RoutineThatTearsDownItsOwnHostEndsAtItsNextYield) {
    auto holder = std::make_unique<FakeHost>();
    scheduler.Start(*holder, DestroysItsHost(&rec, &holder));
    Frames(3);
    EXPECT_EQ(rec.lines, (Lines{"1u:host gone"}));
    EXPECT_TRUE(logs.empty());
}

TEST_F(SchedulerTest, StartsThatCannotRunLogAnErrorAndReturnAnEmptyHandle) {
    // A null enumerator and an empty Routine are both refused up front. The returned handle
    // converts to false, so callers can detect it, and nothing is added to the host's count.
    EXPECT_FALSE(scheduler.Start(host, std::shared_ptr<engine::IEnumerator>{}, "null"));
    EXPECT_FALSE(scheduler.Start(host, Routine{}, "empty"));
    EXPECT_EQ(CountLogs(LogLevel::Error), 2);
    EXPECT_EQ(scheduler.CountFor(host), 0);
}

// ---- misuse that would otherwise never go on ----

Routine WaitsOnItself(Recorder* rec, RoutineScheduler* scheduler) {
    co_yield nullptr;
    // Waiting for its own end could not finish, since the routine would have to end before it
    // could resume.
    co_yield scheduler->Running();
    rec->Mark("went on");
}

// The unused second parameter keeps the signature the same as the function pointer in MisuseCase.
Routine WaitsOnNoCondition(Recorder* rec, RoutineScheduler*) {
    co_yield nullptr;
    co_yield engine::WaitUntil{};
    rec->Mark("went on");
}

struct MisuseCase {
    std::string name;
    Routine (*routine)(Recorder*, RoutineScheduler*);
    friend void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.name; }
};

class Misuse : public SchedulerTest, public ::testing::WithParamInterface<MisuseCase> {};

// Start runs to the plain yield, frame 1 reaches the bad wait and logs, and frame 2 resumes, hence
// 2u. A single error shows that the bad wait is reported once and not again on each frame.
TEST_P(Misuse, LogsAnErrorAndWaitsOneFrameInstead) {
    scheduler.Start(host, GetParam().routine(&rec, &scheduler));
    Frames(3);
    EXPECT_EQ(rec.lines, (Lines{"2u:went on"}));
    EXPECT_EQ(CountLogs(LogLevel::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(Misuses, Misuse,
                         ::testing::Values(MisuseCase{"OwnHandle", WaitsOnItself},
                                           MisuseCase{"EmptyCondition", WaitsOnNoCondition}),
                         [](const ::testing::TestParamInfo<MisuseCase>& info) { return info.param.name; });

// An enumerator that yields itself as its own nested enumerator.
class YieldsItself : public engine::IEnumerator, public std::enable_shared_from_this<YieldsItself> {
public:
    explicit YieldsItself(Recorder* rec) : rec_(rec) {}
    // Step 1 happens in Start and offers the enumerator itself, step 2 in frame 1 offers a plain
    // frame wait, and step 3 in frame 2 records the line and ends.
    bool MoveNext() override {
        ++steps_;
        if (steps_ == 3) rec_->Mark("went on");
        return steps_ < 3;
    }
    Yield Current() const override {
        // In a const method shared_from_this gives a pointer to const, so the cast is needed to
        // offer it as an enumerator. The object must already be owned by a shared_ptr, which is
        // why the test uses make_shared.
        if (steps_ == 1) return std::const_pointer_cast<YieldsItself>(shared_from_this());
        return nullptr;
    }

private:
    Recorder* rec_;
    int steps_ = 0;
};

TEST_F(SchedulerTest, EnumeratorNestingItselfLogsAnErrorAndWaitsOneFrame) {
    scheduler.Start(host, std::make_shared<YieldsItself>(&rec));
    Frames(3);
    EXPECT_EQ(rec.lines, (Lines{"2u:went on"}));
    EXPECT_EQ(CountLogs(LogLevel::Error), 1);
}

// ---- the runtime's scheduler ----

TEST(RoutineSchedulerCurrent, FallsBackWhenNoneIsSet) {
    // The address is taken before another scheduler is set, so the last check can tell that the
    // same fallback object comes back.
    RoutineScheduler& fallback = RoutineScheduler::Current();
    {
        RoutineScheduler mine;
        RoutineScheduler::SetCurrent(&mine);
        EXPECT_EQ(&RoutineScheduler::Current(), &mine);
    }
    // Destroying the current scheduler clears it rather than leaving it dangling.
    EXPECT_EQ(&RoutineScheduler::Current(), &fallback);
}

}  // namespace
}  // namespace routine_test
