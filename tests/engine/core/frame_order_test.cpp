// The phases of one frame, in order, as the components see them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Records the phases of a frame as a flat list that the tests compare or count. PhaseRecorder's
// hooks, its three routines and a repeating timed call all append to this shared global, so a test
// clears it just before the frames it measures. Warm-up frames come first, to get OnBegin and the
// routine starts out of the way.
std::vector<std::string> gPhases;

struct PhaseRecorder : Component {
    void OnBegin() override {
        StartRoutine(EveryFrame());
        StartRoutine(EveryEndOfFrame());
        StartRoutine(EveryFixedStep());
        // A period of half a 1/60 s frame keeps the call due in each frame. The expected trace
        // holds a single entry for the frame, so missed periods are not made up within it.
        InvokeRepeating("Timed", 0.f, 1.f / 120.f, [] { gPhases.push_back("timed"); });
    }
    void FixedTick() override { gPhases.push_back("fixed"); }
    void Tick() override { gPhases.push_back("tick"); }
    void LateTick() override { gPhases.push_back("late"); }
    Routine EveryFrame() {
        for (;;) {
            // Yielding before recording matters: a routine runs up to its first yield inside
            // StartRoutine, so an entry pushed first would land in the wrong phase.
            co_yield nullptr;
            gPhases.push_back("routine");
        }
    }
    Routine EveryEndOfFrame() {
        for (;;) {
            co_yield WaitForEndOfFrame{};
            gPhases.push_back("endOfFrame");
        }
    }
    Routine EveryFixedStep() {
        for (;;) {
            co_yield WaitForFixedUpdate{};
            gPhases.push_back("fixedWait");
        }
    }
};

TEST(FrameOrderTest, PhasesRunInTheDocumentedOrder) {
    engine::testing::Harness harness;
    harness.Start("Test");
    // Matching the fixed step to the frame length gives the measured frame one fixed step; with a
    // 0.02 s step some frames would have none.
    Time::SetFixedDeltaTime(1.f / 60.f);
    GameObject::Create("P").AddComponent<PhaseRecorder>();
    harness.Step(3);
    gPhases.clear();
    harness.Step();
    EXPECT_EQ(gPhases, (std::vector<std::string>{"fixed", "fixedWait", "tick", "routine", "timed", "late",
                                                 "endOfFrame"}));
}

TEST(FrameOrderTest, NoFixedStepsWhileTheTimeScaleIsZero) {
    engine::testing::Harness harness;
    harness.Start("Test");
    GameObject::Create("P").AddComponent<PhaseRecorder>();
    harness.Step(3);
    Time::SetTimeScale(0.f);
    gPhases.clear();
    harness.Step(10);
    EXPECT_EQ(std::count(gPhases.begin(), gPhases.end(), "fixed"), 0);
    // Ticks go on at time scale zero, so the ten frames did run and the zero counts are not due to
    // a stalled loop.
    EXPECT_EQ(std::count(gPhases.begin(), gPhases.end(), "tick"), 10);
    EXPECT_EQ(std::count(gPhases.begin(), gPhases.end(), "timed"), 0);  // scaled time stands still
}

TEST(FrameOrderTest, FrameDeltasClampAtAThirdOfASecond) {
    engine::testing::Harness harness;
    harness.Start("Test");
    // Five seconds is passed straight to the world, bypassing the harness step. The clamp applies
    // to the unscaled delta too, not just the scaled one.
    harness.world().Frame(5.f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.f / 3.f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.f / 3.f);
}

}  // namespace
