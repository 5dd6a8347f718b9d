// Routine and Yield seen by code that steps enumerators by hand (no scheduler).
#include "engine/routine/routine.hpp"

#include <gtest/gtest.h>

#include <memory>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::IEnumerator;
using engine::Routine;
using engine::Yield;

// `seen` is kept as a plain pointer in the coroutine frame, so the vector must outlive the
// routine. With upTo 3, three steps suspend after a push and the fourth leaves the loop and ends
// the body.
Routine Count(std::vector<int>* seen, int upTo) {
    for (int i = 1; i <= upTo; ++i) {
        seen->push_back(i);
        co_yield nullptr;
    }
}

// The co_return is what makes this a coroutine; it has no yield, so its first MoveNext already
// returns false.
Routine Empty() {
    co_return;
}

Routine FailsOnSecondStep(std::vector<int>* seen) {
    seen->push_back(1);
    co_yield nullptr;
    throw std::runtime_error("engine on fire");
}

struct NeverWaits : engine::CustomYieldInstruction {
    bool keepWaiting() override { return false; }
};

// A hand-written enumerator with no coroutine behind it: the flag lets one MoveNext succeed and
// makes later ones return false.
class OneStep : public IEnumerator {
public:
    bool MoveNext() override {
        if (stepped_) return false;
        stepped_ = true;
        return true;
    }
    Yield Current() const override { return engine::WaitForEndOfFrame{}; }

private:
    bool stepped_ = false;
};

Routine YieldsEveryKind() {
    co_yield nullptr;
    co_yield Yield::NextFrame();
    co_yield engine::WaitForEndOfFrame{};
    co_yield engine::WaitForFixedUpdate{};
    co_yield engine::WaitForSeconds{1.5f};
    co_yield engine::WaitForSecondsRealtime{2.5f};
    co_yield engine::WaitUntil{[] { return true; }};
    co_yield engine::WaitWhile{[] { return false; }};
    co_yield std::make_shared<NeverWaits>();
    auto op = std::make_shared<engine::AsyncOperation>("load:Test");
    co_yield op;
    co_yield Empty();
    co_yield OneStep{};
    co_yield std::make_shared<OneStep>();
    co_yield engine::RoutineHandle{};
}

TEST(Routine, BodyStartsAtFirstMoveNextAndRunsOneStepPerCall) {
    std::vector<int> seen;
    Routine routine = Count(&seen, 3);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(routine.IsDone());

    // Each entry is a copy of `seen` taken between two steps, so a body that ran ahead by one push
    // would show up in the comparison.
    std::vector<std::vector<int>> afterEachStep;
    while (routine.MoveNext()) afterEachStep.push_back(seen);

    EXPECT_EQ(afterEachStep, (std::vector<std::vector<int>>{{1}, {1, 2}, {1, 2, 3}}));
    EXPECT_TRUE(routine.IsDone());
    EXPECT_FALSE(routine.MoveNext());
}

TEST(Routine, EveryYieldableConvertsToItsKind) {
    using K = Yield::Kind;
    Routine routine = YieldsEveryKind();
    std::vector<K> kinds;
    while (routine.MoveNext()) kinds.push_back(routine.Current().kind());
    // A null pointer and Yield::NextFrame() share one kind, and a Routine, an enumerator by value
    // and a shared enumerator all become Nested.
    EXPECT_EQ(kinds, (std::vector<K>{K::NextFrame, K::NextFrame, K::EndOfFrame, K::FixedStep, K::Seconds,
                                     K::RealSeconds, K::Until, K::While, K::Custom, K::Async, K::Nested,
                                     K::Nested, K::Nested, K::Handle}));
}

TEST(Routine, CurrentCarriesTheYieldedValues) {
    Routine routine = YieldsEveryKind();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(routine.MoveNext());
    const Yield seconds = routine.Current();
    ASSERT_NE(seconds.As<engine::WaitForSeconds>(), nullptr);
    EXPECT_FLOAT_EQ(seconds.As<engine::WaitForSeconds>()->seconds, 1.5f);
    // Asking for a type other than the one held gives null, even though both waits carry a number
    // of seconds.
    EXPECT_EQ(seconds.As<engine::WaitForSecondsRealtime>(), nullptr);

    // Five more steps after the first five stop at the tenth yield, the async operation.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(routine.MoveNext());
    const Yield operation = routine.Current();
    ASSERT_NE(operation.As<engine::AsyncOperationPtr>(), nullptr);
    EXPECT_EQ((*operation.As<engine::AsyncOperationPtr>())->id(), "load:Test");

    // A Routine yielded by value arrives as a shared enumerator that has not started yet.
    ASSERT_TRUE(routine.MoveNext());
    const auto nested = *routine.Current().As<std::shared_ptr<IEnumerator>>();
    ASSERT_NE(nested, nullptr);
    EXPECT_FALSE(nested->MoveNext());
}

TEST(Routine, FailureLeavesMoveNextAndEndsTheRoutine) {
    std::vector<int> seen;
    Routine routine = FailsOnSecondStep(&seen);
    ASSERT_TRUE(routine.MoveNext());
    EXPECT_THROW(
        {
            try {
                routine.MoveNext();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "engine on fire");
                // Rethrown so that the surrounding EXPECT_THROW still sees the exception after its
                // text has been checked.
                throw;
            }
        },
        std::runtime_error);
    EXPECT_TRUE(routine.IsDone());
    EXPECT_FALSE(routine.MoveNext());
    // The single 1 shows that the call after the failure did not run the body again.
    EXPECT_EQ(seen, std::vector<int>{1});
}

TEST(Routine, CannotBeResetOrResumedFromItsOwnBody) {
    std::vector<int> seen;
    Routine routine = Count(&seen, 2);
    EXPECT_THROW(routine.Reset(), std::logic_error);

    // The routine needs a pointer to itself before it exists. The struct's address is passed in
    // first and its field filled afterwards, which works because the body does not start until
    // MoveNext.
    struct Self {
        Routine* routine = nullptr;
    } self;
    auto stepsItself = [](Self* s) -> Routine {
        s->routine->MoveNext();
        co_return;
    };
    Routine recursive = stepsItself(&self);
    self.routine = &recursive;
    // The inner MoveNext throws inside the body, and since nothing there catches it, the exception
    // leaves through the outer MoveNext and ends the routine.
    EXPECT_THROW(recursive.MoveNext(), std::logic_error);
    EXPECT_TRUE(recursive.IsDone());
}

TEST(Routine, MovedFromRoutineIsEmptyAndTheMoveKeepsTheBody) {
    std::vector<int> seen;
    Routine first = Count(&seen, 2);
    ASSERT_TRUE(first.MoveNext());
    Routine second = std::move(first);
    EXPECT_FALSE(first.IsValid());
    EXPECT_FALSE(first.MoveNext());
    EXPECT_TRUE(second.MoveNext());
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));

    Routine third;
    third = std::move(second);
    // Both yields were used up through `first` and `second`, so this step runs off the end of the
    // loop.
    EXPECT_FALSE(third.MoveNext());
    EXPECT_TRUE(third.IsDone());
}

TEST(IEnumerator, DefaultResetIsRefused) {
    OneStep step;
    EXPECT_THROW(step.Reset(), std::logic_error);
}

TEST(RoutineHandle, EmptyHandlesAreEqualAndNotRunning) {
    engine::RoutineHandle a, b;
    EXPECT_FALSE(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(a, b);
}

}  // namespace

namespace {

// A condition written in place, capturing a shared value: the closure must be destroyed exactly
// once (some compilers destroy such temporaries in a co_yield expression twice).
engine::Routine WaitForShared(std::shared_ptr<int> value) {
    co_yield engine::WaitUntil{[value] { return *value > 0; }};
}

TEST(RoutineTemporaries, AConditionWrittenInPlaceIsDestroyedOnce) {
    auto value = std::make_shared<int>(0);
    {
        engine::Routine routine = WaitForShared(value);
        ASSERT_TRUE(routine.MoveNext());
        *value = 1;
        EXPECT_FALSE(routine.MoveNext());
    }
    // The routine is gone at the end of the scope, so the test's own reference must be the one
    // left. A closure that leaked would leave a higher count, and one destroyed twice would
    // release a reference too many.
    EXPECT_EQ(value.use_count(), 1);
}

}  // namespace
