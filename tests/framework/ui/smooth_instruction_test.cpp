// Zorv::DoSmoothInstruction stepped by a real routine host, frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/testing/harness.hpp"
#include "framework/ui/do_smooth_instruction.hpp"

namespace {

using Zorv::DoSmoothInstruction;
using engine::Vector3;

// Adds nothing to Component; it is there to own the routines, which run on a component and end
// with it.
class Host : public engine::Component {};

// The frame step the expectations count with; it has to agree with the step of a harness built
// without options.
constexpr float kFrame = 1.f / 60.f;

class SmoothFixture : public ::testing::Test {
protected:
    SmoothFixture() {
        h.Start();
        h.Step();  // so the frame's delta time is one frame step
        host = &engine::GameObject::Create("Host").AddComponent<Host>();
    }
    // Each report is appended to values, so the size of values is the number of steps the
    // instruction has made. The callback holds the fixture's this pointer, so the instruction must
    // not report after the test ends.
    std::shared_ptr<DoSmoothInstruction> Float(float from, float to, float duration) {
        return std::make_shared<DoSmoothInstruction>(from, to, duration, [this](float v) { values.push_back(v); });
    }
    // Starts it and steps frames until it completes (or maxFrames pass); returns the frames stepped.
    int RunToEnd(const std::shared_ptr<DoSmoothInstruction>& smooth, int maxFrames = 600) {
        smooth->OnComplete([this] { ++completes; });
        handle = host->StartRoutine(smooth);
        int frames = 0;
        while (handle.IsRunning() && frames < maxFrames) {
            h.Step();
            ++frames;
        }
        return frames;
    }
    engine::testing::Harness h;
    Host* host = nullptr;
    engine::RoutineHandle handle;
    std::vector<float> values;
    int completes = 0;
};

TEST_F(SmoothFixture, AFloatMovesToItsTargetAtAConstantRate) {
    auto smooth = Float(0.f, 1.f, 0.5f);  // 2 units per second
    smooth->OnComplete([this] { ++completes; });
    handle = host->StartRoutine(smooth);
    ASSERT_EQ(values.size(), 1u) << "one step when started";
    EXPECT_NEAR(values[0], 2.f * kFrame, 1e-5f);

    for (int frame = 1; frame <= 10; ++frame) {
        h.Step();
        // One frame gives exactly one report. As an ASSERT this also guards the next line, which
        // reads the last two values.
        ASSERT_EQ(values.size(), static_cast<std::size_t>(frame + 1));
        EXPECT_NEAR(values.back() - values[values.size() - 2], 2.f * kFrame, 1e-5f) << "frame " << frame;
    }
    EXPECT_EQ(completes, 0);
    while (handle.IsRunning() && values.size() < 100) h.Step();
    EXPECT_EQ(values.size(), 30u) << "0.5 s at 60 frames per second";
    EXPECT_NEAR(values.back(), 1.f, 1e-5f);
    EXPECT_EQ(completes, 1);
    // Further frames must neither report again nor call the completion callback a second time.
    h.Step(5);
    EXPECT_EQ(values.size(), 30u);
    EXPECT_EQ(completes, 1);
}

TEST_F(SmoothFixture, AVectorMovesAlongTheStraightLine) {
    std::vector<Vector3> steps;
    auto smooth = std::make_shared<DoSmoothInstruction>(Vector3(1, 1, 0), Vector3(4, 5, 0), 1.f,
                                                        [&](Vector3 v) { steps.push_back(v); });
    EXPECT_TRUE(smooth->likeVector);
    // From (1, 1, 0) to (4, 5, 0) is (3, 4, 0), a distance of 5, and over one second that is a
    // rate of 5 units.
    EXPECT_NEAR(smooth->multiplier, 5.f, 1e-5f);
    int frames = RunToEnd(smooth);
    EXPECT_EQ(steps.size(), 60u);
    EXPECT_EQ(frames, 59);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        float travelled = 5.f * kFrame * static_cast<float>(i + 1);
        // The last step must land on the target and not pass it, so the expected distance is
        // capped at the full 5.
        if (travelled > 5.f) travelled = 5.f;
        // The direction is (3, 4) divided by 5, which gives the factors 0.6 and 0.8. Both axes
        // therefore arrive in the same step.
        Vector3 expected(1.f + 0.6f * travelled, 1.f + 0.8f * travelled, 0.f);
        ASSERT_NEAR(steps[i].x, expected.x, 1e-4f) << "step " << i;
        ASSERT_NEAR(steps[i].y, expected.y, 1e-4f) << "step " << i;
    }
    EXPECT_EQ(completes, 1);
}

// One row of the loop table. A pass of 0.1 s at 60 frames per second takes 6 reports, so two
// passes take 12 and three take 18.
struct LoopCase {
    int loops;
    bool yoyo;
    std::size_t steps;  // reports until complete, at 6 per pass
    float lastValue;
};

TEST_F(SmoothFixture, LoopsAndYoyos) {
    // Loop counts of 0 and 1 both mean a single pass. With yoyo each second pass runs backwards,
    // so two passes end at 0 and three end at 1 again.
    const std::vector<LoopCase> cases = {
        {0, false, 6, 1.f}, {1, false, 6, 1.f}, {2, false, 12, 1.f}, {2, true, 12, 0.f}, {3, true, 18, 1.f},
    };
    for (const LoopCase& c : cases) {
        // The fixture's records are shared by the cases, so they are emptied before each one.
        values.clear();
        completes = 0;
        auto smooth = Float(0.f, 1.f, 0.1f);
        smooth->SetLoop(c.loops, c.yoyo);
        RunToEnd(smooth);
        SCOPED_TRACE(testing::Message() << "SetLoop(" << c.loops << ", " << c.yoyo << ")");
        EXPECT_EQ(values.size(), c.steps);
        ASSERT_FALSE(values.empty());
        EXPECT_NEAR(values.back(), c.lastValue, 1e-4f);
        EXPECT_EQ(completes, 1);
        if (c.yoyo && c.loops >= 2) {
            // Index 5 is the last report of the first pass. It must have reached the top before
            // the direction turns.
            EXPECT_NEAR(values[5], 1.f, 1e-4f) << "the way back starts from the top";
        }
        if (!c.yoyo && c.loops >= 2) {
            // Index 6 is the first report of the second pass, one step of 1/6 above the start
            // value.
            EXPECT_NEAR(values[6], 1.f / 6.f, 1e-4f) << "a plain pass starts over";
        }
    }

    values.clear();
    completes = 0;
    auto endless = Float(0.f, 1.f, 0.1f);
    // A count of -1 never completes, so the frame limit ends the run and the handle still reports
    // a running routine. The bounds below check that no turn overshoots either end.
    endless->SetLoop(-1, true);
    int frames = RunToEnd(endless, 200);
    EXPECT_EQ(frames, 200);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(completes, 0);
    for (float v : values) {
        ASSERT_GE(v, -1e-4f);
        ASSERT_LE(v, 1.f + 1e-4f);
    }
}

TEST_F(SmoothFixture, ZeroDurationIsAtTheTargetInItsFirstStep) {
    auto smooth = Float(3.f, 7.f, 0.f);
    int frames = RunToEnd(smooth);
    // The step made by starting already reaches the target and completes, so no frame has to be
    // waited for.
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(values, (std::vector<float>{7.f}));
    EXPECT_EQ(completes, 1);

    // Looping without a rate still ends: every pass is instant.
    values.clear();
    completes = 0;
    auto looping = Float(3.f, 7.f, 0.f);
    looping->SetLoop(3, false);
    RunToEnd(looping, 50);
    // Each of the three passes reports the target once, while completion is still called a single
    // time at the very end.
    EXPECT_EQ(values, (std::vector<float>{7.f, 7.f, 7.f}));
    EXPECT_EQ(completes, 1);
}

TEST_F(SmoothFixture, FromRunsFromTheTargetBack) {
    auto smooth = Float(0.f, 1.f, 0.1f);
    smooth->From();
    RunToEnd(smooth);
    ASSERT_EQ(values.size(), 6u);
    // The way is reversed, not only the start: the first report is one step below the old target,
    // 1 - 1/6, and the last is the old start value.
    EXPECT_NEAR(values.front(), 1.f - 1.f / 6.f, 1e-4f);
    EXPECT_NEAR(values.back(), 0.f, 1e-4f);
}

TEST_F(SmoothFixture, PausedGameStopsScaledButNotUnscaled) {
    engine::Time::SetTimeScale(0.f);
    auto scaled = Float(0.f, 1.f, 0.5f);
    std::vector<float> unscaledValues;
    auto unscaled = std::make_shared<DoSmoothInstruction>(0.f, 1.f, 0.5f, [&](float v) { unscaledValues.push_back(v); });
    unscaled->SetUnscaleTime(true);
    // Delta time is worked out per frame, so without this step the first step of the scaled
    // routine would still use the delta from before the pause.
    h.Step();  // the paused frame's delta time
    host->StartRoutine(scaled);
    host->StartRoutine(unscaled);
    h.Step(10);
    // Restored before the assertions, because a failing ASSERT leaves the test at once and would
    // leave the global time scale at 0.
    engine::Time::SetTimeScale(1.f);
    // One report at the start and ten from the frames. The scaled routine keeps stepping during
    // the pause, but with a delta of zero, so it reports the start value each time.
    ASSERT_EQ(values.size(), 11u);
    EXPECT_FLOAT_EQ(values.back(), 0.f);
    ASSERT_EQ(unscaledValues.size(), 11u);
    // Eleven steps of 1/30 each come to about 0.367.
    EXPECT_NEAR(unscaledValues.back(), 11.f * 2.f * kFrame, 1e-4f);
}

TEST_F(SmoothFixture, StopsWithItsHost) {
    auto smooth = Float(0.f, 1.f, 1.f);
    handle = host->StartRoutine(smooth);
    h.Step(3);
    host->gameObject().SetActive(false);
    h.Step(3);
    // One report from the start and three from the frames before the host was switched off; the
    // three frames after it add none.
    EXPECT_EQ(values.size(), 4u);
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
