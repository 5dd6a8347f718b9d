// Routine hosts (persistent and scene-bound) and delayed or repeating calls in scaled and real time.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/routine/routine.hpp"
#include "engine/testing/harness.hpp"
#include "framework/services/delayed_call_handler.hpp"
#include "framework/services/routine_handler.hpp"

namespace {

using Zorv::DelayedCallHandler;
using Zorv::RoutineHandler;

// Counts before each yield, so n is one for the run inside Start plus one per frame resumed after
// it. The routine has no end of its own and has to be stopped or lose its host. It holds n by
// reference, so the caller's int must live as long as the routine can still be resumed.
engine::Routine CountFrames(int& n) {
    while (true) {
        ++n;
        co_yield nullptr;
    }
}

TEST(RoutineHandler, PersistentRoutinesSurviveSceneLoadsSceneBoundOnesDoNot) {
    engine::testing::Harness h;
    engine::SceneManager::RegisterScene("Next", [](engine::Scene) {});
    h.Start();
    int persistent = 0, bound = 0, boundCallbacks = 0;
    RoutineHandler::Start(CountFrames(persistent));
    RoutineHandler::StartOnScene(CountFrames(bound));
    RoutineHandler::Start(engine::WaitForSeconds{0.5f}, [&] { ++boundCallbacks; });  // scene-bound default
    // One count inside Start and one for each of the three frames gives the 4 expected below. Both
    // hosts tick alike as long as no scene is loaded.
    h.Step(3);
    EXPECT_EQ(persistent, 4);  // the body runs to its first yield inside Start
    EXPECT_EQ(bound, 4);
    ASSERT_TRUE(RoutineHandler::routinesOnScene);
    EXPECT_EQ(RoutineHandler::routinesOnScene->gameObject().name, "RoutineOnScene");

    engine::SceneManager::LoadScene("Next");
    h.Step(2);
    // Sampled two frames after the load, so the test does not depend on whether the old scene's
    // routine got a last tick while the load took effect.
    int boundAtLoad = bound;
    h.RunFor(1.f);
    // One second is about 60 frames at 1/60 s, and the persistent count was level with the bound
    // one before the load. The margin of 30 leaves room without letting a stalled routine through.
    EXPECT_GT(persistent, boundAtLoad + 30);
    EXPECT_EQ(bound, boundAtLoad);
    EXPECT_EQ(boundCallbacks, 0);  // its scene went away before the delay ended
    EXPECT_FALSE(RoutineHandler::routinesOnScene);

    int again = 0;
    // The first scene host is gone by now, so StartOnScene has to make another in the new scene.
    // One count in the start and one in the step give 2.
    RoutineHandler::StartOnScene(CountFrames(again));
    ASSERT_TRUE(RoutineHandler::routinesOnScene);
    h.Step();
    EXPECT_EQ(again, 2);
}

TEST(RoutineHandler, StopReachesEitherHost) {
    engine::testing::Harness h;
    h.Start();
    int a = 0, b = 0;
    engine::RoutineHandle ha = RoutineHandler::Start(CountFrames(a));
    engine::RoutineHandle hb = RoutineHandler::StartOnScene(CountFrames(b));
    RoutineHandler::Stop(engine::RoutineHandle{});  // an empty handle does nothing
    // Brings both counters to 2: one in the start, one in this frame. Any later growth would mean
    // that Stop missed a host.
    h.Step();
    RoutineHandler::Stop(ha);
    RoutineHandler::Stop(hb);
    h.Step(3);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(ha.IsRunning());
    int c = 0;
    RoutineHandler::StartOnScene(CountFrames(c));
    // Called before a frame has passed, so c keeps the 1 it got inside StartOnScene.
    RoutineHandler::StopAllOnScene();
    h.Step(2);
    EXPECT_EQ(c, 1);
}

TEST(RoutineHandler, StopByTheRoutineObjectReachesEitherHost) {
    engine::testing::Harness h;
    h.Start();
    int a = 0, b = 0, other = 0;
    // The test keeps the shared pointers because here Stop finds a routine by its object, not by
    // the handle that Start returned.
    auto routineA = std::make_shared<engine::Routine>(CountFrames(a));
    auto routineB = std::make_shared<engine::Routine>(CountFrames(b));
    // Creating a routine does not run its body, so other stays 0. Stopping it must be harmless and
    // must leave the two running routines alone.
    auto neverStarted = std::make_shared<engine::Routine>(CountFrames(other));
    engine::RoutineHandle ha = RoutineHandler::Start(routineA);
    engine::RoutineHandle hb = RoutineHandler::StartOnScene(routineB);
    RoutineHandler::Stop(std::shared_ptr<engine::IEnumerator>{});  // null does nothing
    RoutineHandler::Stop(neverStarted);
    h.Step();
    EXPECT_EQ(a, 2);
    RoutineHandler::Stop(routineA);
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_TRUE(hb.IsRunning()) << "only the routine asked for";
    // Only routineB still ticks: 1 at its start, 1 in the first step and 2 here make 4. The two
    // frames after its own Stop must add nothing.
    h.Step(2);
    RoutineHandler::Stop(routineB);
    h.Step(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    EXPECT_FALSE(hb.IsRunning());
    RoutineHandler::Stop(routineA);  // stopped already: nothing
    EXPECT_EQ(other, 0);
}

// Calls in scaled and in real time, once and repeating, with the game running and paused.
TEST(DelayedCallHandler, ScaledAndRealTimeCalls) {
    struct Case {
        bool realtime;
        bool repeating;
        float timeScale;
        int expectedCalls;  // over 1.05 s of real time, 0.25 s delay or period
    };
    // Without time scaling, 1.05 s holds four full periods of 0.25 s. At scale 0 scaled time
    // stands still, so only the real-time rows count calls.
    const std::vector<Case> cases = {
        {false, false, 1.f, 1}, {true, false, 1.f, 1}, {false, true, 1.f, 4}, {true, true, 1.f, 4},
        {false, false, 0.f, 0}, {true, false, 0.f, 1}, {false, true, 0.f, 0}, {true, true, 0.f, 4},
        // Each period is measured from the frame that made the call, so at 1/60 s frames and double
        // speed a 0.25 s period takes 8 frames (0.267 s): 7 calls in 2.1 scaled seconds, not 8.
        {false, true, 2.f, 7},
    };
    for (const Case& c : cases) {
        engine::testing::Harness h;
        h.Start();
        h.Step();
        engine::Time::SetTimeScale(c.timeScale);
        // Runs one frame at the new scale before the call is scheduled, so the wait does not begin
        // on a frame timed at the old one.
        h.Step();
        int calls = 0;
        auto callback = [&] { ++calls; };
        if (c.repeating) {
            DelayedCallHandler::InvokeRepeating(callback, 0.25f, c.realtime, true);
        } else {
            DelayedCallHandler::Invoke(callback, 0.25f, c.realtime, true);
        }
        h.RunFor(1.05f);
        EXPECT_EQ(calls, c.expectedCalls) << "realtime " << c.realtime << " repeating " << c.repeating
                                          << " scale " << c.timeScale;
    }
}

TEST(DelayedCallHandler, ShortDelayGoesThroughTheNextFrameQueue) {
    engine::testing::Harness h;
    h.Start();
    h.Step();
    int calls = 0;
    // 0.001 s is shorter than a frame of 1/60 s, so the call is queued for the next frame. No
    // routine is started, and the returned handle is therefore empty.
    engine::RoutineHandle handle = DelayedCallHandler::Invoke([&] { ++calls; }, 0.001f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(calls, 0);
    h.Step();
    EXPECT_EQ(calls, 1);
    // Paused, the frame's scaled delta is 0, so even 0 s starts a wait instead.
    engine::Time::SetTimeScale(0.f);
    h.Step();
    EXPECT_TRUE(DelayedCallHandler::Invoke([&] { ++calls; }, 0.f));
}

TEST(DelayedCallHandler, BadArgumentsThrowAndFailingCallbacksKeepRepeating) {
    engine::testing::Harness h;
    h.Start();
    struct BadCase {
        std::function<void()> call;
        const char* message;
    };
    // In each row just one argument is bad, so the text found in the exception shows which check
    // refused the call.
    const std::vector<BadCase> cases = {
        {[] { DelayedCallHandler::Invoke(nullptr, 1.f); }, "callback"},
        {[] { DelayedCallHandler::InvokeRepeating(nullptr, 1.f); }, "callback"},
        {[] { DelayedCallHandler::InvokeRepeating([] {}, 0.f); }, "cannot be zero"},
        {[] { DelayedCallHandler::InvokeRepeating([] {}, -1.f); }, "cannot be zero"},
    };
    for (const BadCase& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no throw for " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    int calls = 0;
    DelayedCallHandler::InvokeRepeating(
        [&] {
            ++calls;
            // The exception is logged and the repetition goes on. With a period of 0.1 s, 0.55 s
            // holds five ticks, and every one of them throws.
            throw std::runtime_error("tick failed");
        },
        0.1f);
    h.RunFor(0.55f);
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "RoutineHandler std::runtime_error - tick failed"));
}

}  // namespace
