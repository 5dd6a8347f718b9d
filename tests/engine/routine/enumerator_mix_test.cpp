// Hand-written enumerators and coroutines mixed in one routine, the way the framework's delayed
// calls use them: an enumerator whose Current() is a wait object that it resets and hands back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "scheduler_fixture.hpp"

namespace routine_test {
namespace {

using engine::IEnumerator;
using engine::Routine;
using engine::Time;
using engine::Yield;
using Lines = std::vector<std::string>;

// An eighth is exact in binary, so four frames add up to 0.5 with no rounding and a wait ends on a
// predictable frame.
constexpr float kEighth = 0.125f;

// Waits `delay` unscaled seconds from construction or from the last Reset(), one frame at a time.
class RealtimeDelay : public IEnumerator {
public:
    // The clock starts at construction, so an instance made long before its first use would
    // already have spent part or all of its delay.
    explicit RealtimeDelay(float delay) : delay_(delay) { Reset(); }
    // The comparison is strict: the wait is over on the frame whose time equals the deadline, so
    // 0.5 s at 0.125 s a frame ends on the fourth.
    bool MoveNext() override { return Time::unscaledTimeAsDouble() < waitTime_; }
    Yield Current() const override { return nullptr; }
    void Reset() override { waitTime_ = Time::unscaledTimeAsDouble() + delay_; }

private:
    float delay_;
    double waitTime_ = 0.0;
};

// Waits on `instruction`, calls back, and when repeating resets the instruction and waits again.
class CallAfter : public IEnumerator {
public:
    CallAfter(Yield instruction, std::function<void()> callback, bool repeating)
        : instruction_(std::move(instruction)), callback_(std::move(callback)), repeating_(repeating) {}

    bool MoveNext() override {
        // The first call only hands out the instruction. Every later call means that the wait has
        // ended, so the callback runs before anything else is decided.
        if (!waited_) {
            waited_ = true;
            return true;
        }
        callback_();
        if (!repeating_) return false;
        // A nested enumerator is past its deadline by now, and without Reset() its next MoveNext()
        // would return false at once, losing the delay. Resetting after the callback counts the
        // new delay from this frame. Other kinds of instruction are simply yielded again.
        if (const auto* nested = instruction_.As<std::shared_ptr<IEnumerator>>()) (*nested)->Reset();
        return true;
    }
    Yield Current() const override { return instruction_; }

private:
    Yield instruction_;
    std::function<void()> callback_;
    bool repeating_;
    bool waited_ = false;
};

struct RepeatCase {
    std::string name;
    // A factory rather than a finished instruction, because the parameters are built when the
    // suite is registered and a RealtimeDelay would start counting there.
    std::function<Yield()> instruction;
    float timeScale;
    Lines expected;
    friend void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }
};

class RepeatingCall : public SchedulerTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatingCall, WaitsTheFullDelayBeforeEveryCall) {
    Time::SetTimeScale(GetParam().timeScale);
    Recorder* r = &rec;
    scheduler.Start(host, std::make_shared<CallAfter>(
                              GetParam().instruction(), [r] { r->Mark("call"); }, true));
    // Calls fall on frames 4, 8 and 12, and the next is not due until 16. With a time scale of 0
    // the scaled wait never ends, while the unscaled one keeps the same frames.
    Frames(13, kEighth);
    EXPECT_EQ(rec.lines, GetParam().expected);
    // A repeating routine stays registered, even in the paused case where no call was made.
    EXPECT_EQ(scheduler.CountFor(host), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Instructions, RepeatingCall,
    ::testing::Values(RepeatCase{"ScaledSeconds",
                                 [] { return engine::WaitForSeconds{0.5f}; },
                                 1.f,
                                 {"4u:call", "8u:call", "12u:call"}},
                      RepeatCase{"ResetRealtimeEnumerator",
                                 [] { return std::make_shared<RealtimeDelay>(0.5f); },
                                 1.f,
                                 {"4u:call", "8u:call", "12u:call"}},
                      RepeatCase{
                          "ScaledSecondsWhilePaused", [] { return engine::WaitForSeconds{0.5f}; }, 0.f, {}},
                      RepeatCase{"RealtimeEnumeratorWhilePaused",
                                 [] { return std::make_shared<RealtimeDelay>(0.5f); },
                                 0.f,
                                 {"4u:call", "8u:call", "12u:call"}}),
    [](const ::testing::TestParamInfo<RepeatCase>& info) { return info.param.name; });

TEST_F(SchedulerTest, OneShotCallEndsTheRoutineAfterItsCall) {
    Recorder* r = &rec;
    const auto handle =
        scheduler.Start(host, std::make_shared<CallAfter>(
                                  engine::WaitForSeconds{0.25f}, [r] { r->Mark("call"); }, false));
    // The call is due on frame 2 (0.25 / 0.125). A wrongly repeated one would come on frame 4,
    // still within this run.
    Frames(5, kEighth);
    EXPECT_EQ(rec.lines, (Lines{"2u:call"}));
    EXPECT_FALSE(handle.IsRunning());
}

Routine Step(Recorder* rec, int index) {
    rec->Mark("step " + std::to_string(index) + " begins");
    co_yield nullptr;
    rec->Mark("step " + std::to_string(index) + " ends");
}

// A hand-written enumerator whose waits are coroutines it makes as it goes.
class TwoSteps : public IEnumerator {
public:
    explicit TwoSteps(Recorder* rec) : rec_(rec) {}
    bool MoveNext() override {
        // The index is raised before the test, so the calls make step 1, then step 2, and the
        // third ends the enumerator.
        if (++index_ > 2) return false;
        // Each coroutine is made only when the previous one has finished, which is why step 2
        // begins in frame 1, right after step 1 ends there.
        current_ = std::make_shared<Routine>(Step(rec_, index_));
        return true;
    }
    Yield Current() const override { return current_; }

private:
    Recorder* rec_;
    int index_ = 0;
    std::shared_ptr<IEnumerator> current_;
};

Routine Outer(Recorder* rec) {
    rec->Mark("outer begins");
    // This enumerator is yielded by value and the next one through a shared pointer; both forms
    // must nest.
    co_yield TwoSteps{rec};
    rec->Mark("outer after hand-written");
    co_yield std::make_shared<CallAfter>(
        engine::WaitForEndOfFrame{}, [rec] { rec->Mark("call"); }, false);
    rec->Mark("outer ends");
}

TEST_F(SchedulerTest, CoroutinesAndHandWrittenEnumeratorsNestInBothDirections) {
    scheduler.Start(host, Outer(&rec));
    Frames(4);
    // Only the null yield inside each step costs a frame. Moving between the levels costs none, so
    // the second step's end, the end-of-frame call and the outer routine's last line all share
    // frame 2.
    EXPECT_EQ(rec.lines,
              (Lines{"0s:outer begins", "0s:step 1 begins", "1u:step 1 ends", "1u:step 2 begins",
                     "2u:step 2 ends", "2u:outer after hand-written", "2e:call", "2e:outer ends"}));
    EXPECT_EQ(scheduler.CountFor(host), 0);
}

}  // namespace
}  // namespace routine_test
