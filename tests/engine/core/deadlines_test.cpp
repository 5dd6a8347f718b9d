// Seconds waits, timed calls and delayed destroys agree on the frame in which the clock has reached
// their deadline, at frame steps whose float sums fall short of the deadline and at exact ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

struct DeadlineCase {
    std::string name;
    float step;
    float timeScale;
    float seconds;
    int scaledFrame;  // WaitForSeconds, Invoke, the first InvokeRepeating call, a delayed destroy
    int realFrame;    // WaitForSecondsRealtime
    int secondRepeatFrame;  // InvokeRepeating's second call, one period after its first
    friend void PrintTo(const DeadlineCase& c, std::ostream* os) { *os << c.name; }
};

struct Clocked : Component {
    int waitFrame = 0;
    int realWaitFrame = 0;
    int invokeFrame = 0;
    int repeatFrames[2] = {0, 0};
    int repeats = 0;
    Routine Wait(float seconds) {
        co_yield WaitForSeconds{seconds};
        waitFrame = Time::frameCount();
    }
    Routine WaitReal(float seconds) {
        co_yield WaitForSecondsRealtime{seconds};
        realWaitFrame = Time::frameCount();
    }
};

class Deadlines : public ::testing::TestWithParam<DeadlineCase> {};

TEST_P(Deadlines, EveryKindResumesInTheSameFrame) {
    const DeadlineCase& c = GetParam();
    engine::testing::Harness harness(engine::testing::HarnessOptions{.frameStep = c.step});
    harness.Start("Test");
    Time::SetTimeScale(c.timeScale);
    GameObject& host = GameObject::Create("Host");
    Clocked& clocked = host.AddComponent<Clocked>();
    GameObject& doomed = GameObject::Create("Doomed");
    Ref<GameObject> doomedRef(&doomed);
    // All started before frame 1, at clock 0.
    clocked.StartRoutine(clocked.Wait(c.seconds));
    clocked.StartRoutine(clocked.WaitReal(c.seconds));
    clocked.Invoke("Once", c.seconds, [&clocked] { clocked.invokeFrame = Time::frameCount(); });
    clocked.InvokeRepeating("Again", c.seconds, c.seconds, [&clocked] {
        if (clocked.repeats < 2) clocked.repeatFrames[clocked.repeats] = Time::frameCount();
        ++clocked.repeats;
    });
    Destroy(doomed, c.seconds);
    int destroyedFrame = 0;
    const int lastFrame = std::max(c.secondRepeatFrame, c.realFrame) + 2;
    for (int frame = 1; frame <= lastFrame; ++frame) {
        harness.Step();
        if (!doomedRef && destroyedFrame == 0) destroyedFrame = frame;
    }
    EXPECT_EQ(clocked.waitFrame, c.scaledFrame);
    EXPECT_EQ(clocked.invokeFrame, c.scaledFrame);
    EXPECT_EQ(clocked.repeatFrames[0], c.scaledFrame);
    EXPECT_EQ(destroyedFrame, c.scaledFrame);
    EXPECT_EQ(clocked.realWaitFrame, c.realFrame);
    EXPECT_EQ(clocked.repeatFrames[1], c.secondRepeatFrame);
    Time::SetTimeScale(1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Deadlines,
    ::testing::Values(
        // 50 steps of 0.02f sum to 0.99999998: short of 1 s by less than the tolerance.
        DeadlineCase{"OneSecondAtFiftyHertz", 0.02f, 1.f, 1.f, 50, 50, 100},
        DeadlineCase{"HalfSecondAtFiftyHertz", 0.02f, 1.f, 0.5f, 25, 25, 50},
        DeadlineCase{"OneSecondAtSixtyHertz", 1.f / 60.f, 1.f, 1.f, 60, 60, 120},
        // Binary-exact steps meet the deadline exactly.
        DeadlineCase{"OneSecondAtEighths", 0.125f, 1.f, 1.f, 8, 8, 16},
        // Between two frames: the later one; the second call is due one period after the first due.
        DeadlineCase{"BetweenFrames", 0.02f, 1.f, 0.03f, 2, 2, 3},
        // Just inside the tolerance past a frame's clock: that frame; just beyond it: the next. (The
        // second call's due, twice as far past frame 2's clock, is beyond it.)
        DeadlineCase{"InsideTheTolerance", 0.02f, 1.f, 0.020005f, 1, 1, 3},
        DeadlineCase{"BeyondTheTolerance", 0.02f, 1.f, 0.02002f, 2, 2, 3},
        // Scaled time at half speed takes twice the frames; real time does not.
        DeadlineCase{"HalfTimeScale", 0.02f, 0.5f, 1.f, 100, 50, 200}),
    [](const ::testing::TestParamInfo<DeadlineCase>& info) { return info.param.name; });

}  // namespace
