// The scene transition service and its transitions: one transition at a time, the zero-scene
// start, the offer walk, the fallback to the first scene, progress, the ad waits and Stop.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_manager.hpp"
#include "engine/core/startup.hpp"
#include "engine/platform/screen.hpp"
#include "engine/testing/harness.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/scenes/transition_handler.hpp"
#include "framework/scenes/transition_messages.hpp"
#include "tests/framework/scenes/scenes_fixture.hpp"

namespace {

using scenes_test::FakeOffer;
using scenes_test::ScenesTest;
using Zorv::OfferReply;
using Zorv::ADS::Core::AdsInterop;
using Zorv::SceneManagement::SceneLoaderBase;
using Zorv::SceneManagement::TransitionHandler;
using Zorv::SceneManagement::TransitionMessages;

// Runs only in a process whose build list lacks the first scene (ctest runs each test alone).
TEST(SceneLoaderDeadEnd, AMissingFirstSceneLeavesTheScreenDarkWithTheNoConnectionPanel) {
    // Other tests in this program register MainMenu for the whole process. With it in the build
    // the fallback would succeed, so the dead end cannot be staged and the test is skipped, not
    // failed.
    if (engine::SceneManager::IsInBuild("MainMenu"))
        GTEST_SKIP() << "the first scene is in this process's build";
    SceneLoaderBase::ResetForTests();
    engine::SceneManager::RegisterScene("Home", [](engine::Scene) {});
    engine::testing::Harness h;
    h.Start("Home");
    int panels = 0;
    // The hook is static and refers to the local counter, so it is set back to null before the
    // test ends.
    TransitionMessages::showNoConnection = [&] { ++panels; };
    auto handler = SceneLoaderBase::SwitchToScene("AlsoMissing", 0.f);
    // A fixed number of frames, because this transition does not become idle: AlsoMissing falls
    // back to MainMenu, MainMenu is missing as well, and there is no further scene to try. The
    // frames after the failure also show that the panel comes up once and not again in every
    // frame.
    h.Step(60);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "SceneLoader ► First scene MainMenu are not found."));
    EXPECT_EQ(panels, 1);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(handler->target_scene, "MainMenu");
    EXPECT_EQ(SceneLoaderBase::SwitchToScene("Other", 0.f), handler);
    TransitionMessages::showNoConnection = nullptr;
    SceneLoaderBase::ResetForTests();
}

TEST_F(ScenesTest, ASecondSwitchDuringATransitionReturnsTheRunningOneAndLogsTheError) {
    auto first = SceneLoaderBase::SwitchToScene("Other", 0.f);
    ASSERT_TRUE(first);
    auto second = SceneLoaderBase::SwitchToScene("Third", 0.f);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(h.HasLog(
        engine::LogLevel::Error,
        "SceneLoader ► There is still a transition to the scene, so the next transition is impossible!"));
    // Fluent calls on the refused request land on the running transition.
    second->FadeOutDuration(0.25f);
    EXPECT_FLOAT_EQ(first->fade_out_duration, 0.25f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Other");
}

TEST_F(ScenesTest, EmptyAndNoneTargetsStartNothing) {
    for (const std::string target : {"None", ""}) {
        h.ClearLogs();
        EXPECT_EQ(SceneLoaderBase::SwitchToScene(target, -1.f), nullptr) << target;
        EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
        EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "Switch to Null scene is impossible!")) << target;
        // A switch begins on a later frame than the call, so a few frames are needed to see that
        // nothing was posted.
        h.Step(3);
        EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Home");
    }
}

TEST_F(ScenesTest, ASpentHandlerIsNotAppliedAgain) {
    auto handler = SceneLoaderBase::SwitchToScene("Other", 0.f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(SceneLoaderBase::ApplyTransition(handler), nullptr);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error,
                         "The current transition is considered completed and cannot be reused."));
}

TEST_F(ScenesTest, DefaultTransitionReportsProgressFromAHundredthToOne) {
    std::vector<float> reports;
    SceneLoaderBase::AddLoadProgressListener(
        SceneLoaderBase::ProgressListener::Lambda([&](float p) { reports.push_back(p); }));
    SceneLoaderBase::SwitchToScene("Other", 0.f);
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_GE(reports.size(), 3u);
    EXPECT_FLOAT_EQ(reports.front(), 0.01f);
    EXPECT_FLOAT_EQ(reports.back(), 1.f);
    // Leaves out the first and last reports, which have their own checks; with four reports it
    // looks at indexes 1 and 2. Writing the bound as i + 1 < size avoids a subtraction from the
    // unsigned size, which would wrap around at zero.
    for (std::size_t i = 1; i + 1 < reports.size(); ++i) {
        EXPECT_GE(reports[i], 0.05f);
        EXPECT_LE(reports[i], 1.f);
    }
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "Home");
}

TEST_F(ScenesTest, AFailingProgressListenerIsLoggedAndTheTransitionGoesOn) {
    SceneLoaderBase::AddLoadProgressListener(
        SceneLoaderBase::ProgressListener::Lambda([](float) { throw std::runtime_error("bar broke"); }));
    SceneLoaderBase::SwitchToScene("Other", 0.f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Other");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "SceneLoader ► OnLoadProgressChange Error:"));
}

TEST_F(ScenesTest, AMissingTargetFallsBackToTheFirstScene) {
    engine::SceneManager::RegisterScene("MainMenu", [](engine::Scene) {});
    ASSERT_TRUE(SceneLoaderBase::SwitchToScene("Other", 0.f));
    ASSERT_TRUE(RunUntilIdle());
    auto handler = SceneLoaderBase::SwitchToScene("NotInBuild", 0.f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "MainMenu");
    EXPECT_EQ(handler->target_scene, "MainMenu");
}

TEST_F(ScenesTest, HeldActivationKeepsTheScreenDarkUntilAllowed) {
    auto handler = SceneLoaderBase::SwitchToScene("Other", 0.f);
    // The start is posted, so a flag set right after the call is still in time. The scene is then
    // held back from activation, and the service stays busy with Home as the active scene.
    handler->AllowSceneActivation(false);
    h.Step(40);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Home");
    handler->AllowSceneActivation(true);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Other");
}

TEST_F(ScenesTest, StopRevealsTheSceneAtOnceAndMakesTheServiceIdle) {
    auto handler = SceneLoaderBase::SwitchToScene("Other", 0.f);
    handler->AllowSceneActivation(false);
    h.Step(5);
    // Makes sure that the load has really begun; otherwise the test would only cover a stop before
    // the start.
    ASSERT_TRUE(handler->loadAction);
    TransitionHandler::Stop();
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
    // The held load is already under way when Stop comes. These frames show that it does not bring
    // in Other later.
    h.Step(10);
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Home");
}

TEST_F(ScenesTest, AStoppedTransitionDoesNotClearANewerOne) {
    auto stopped = SceneLoaderBase::SwitchToScene("Other", 0.f);
    stopped->AllowSceneActivation(false);
    TransitionHandler::Stop();  // before its start: the posted start must do nothing either
    auto newer = SceneLoaderBase::SwitchToScene("Third", 0.f);
    ASSERT_TRUE(newer);
    ASSERT_NE(newer, stopped);
    // Completion is tied to a handler: a late report from the stopped one, by either route, must
    // leave the newer transition in place. If completion just cleared the service, newer would be
    // lost and the service would look idle while Third was still to come.
    SceneLoaderBase::CompleteTransition(stopped.get());
    stopped->Complete();
    EXPECT_EQ(SceneLoaderBase::GetTransitionHandler(), newer);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Third");
    EXPECT_FALSE(stopped->loadAction);
}

TEST_F(ScenesTest, ViaEmptyUnloadsFirstThenLoadsTheTarget) {
    std::vector<float> reports;
    SceneLoaderBase::AddLoadProgressListener(
        SceneLoaderBase::ProgressListener::Lambda([&](float p) { reports.push_back(p); }));
    ASSERT_TRUE(SceneLoaderBase::SwitchViaEmpty("Other"));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Other");
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("Home").isLoaded());
    ASSERT_FALSE(reports.empty());
    EXPECT_FLOAT_EQ(reports.front(), 0.01f);
    EXPECT_FLOAT_EQ(reports.back(), 1.f);
    // Progress leaps from the unload's range to the load's: 0.5 and 0.6 themselves are allowed,
    // while 0.55 would fail.
    for (float p : reports) EXPECT_FALSE(p > 0.5f && p < 0.6f) << p;
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "Home");
}

TEST_F(ScenesTest, AnOfferAdThatClosesAtOnceDoesNotLeaveTheScreenDark) {
    // The ad fails inside the show call: its "gone" report comes before the transition listens.
    AddOffer(std::make_shared<FakeOffer>("ad", 10, OfferReply::ShowWithAds, calls, [] {
        // Both changes happen before the transition has subscribed, so a wait for the closing
        // event alone would not end. The transition has to go by the current visibility instead of
        // relying on the event.
        AdsInterop::SetFullscreenAdVisible(true);
        AdsInterop::SetFullscreenAdVisible(false);
    }));
    SceneLoaderBase::SwitchToScene("Other", 0.f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Other");
    EXPECT_EQ(AdsInterop::OnFullscreenAdVisibilityChanged().Count(), 0);
}

TEST_F(ScenesTest, AnOfferAdHoldsTheTransitionUntilItCloses) {
    AddOffer(std::make_shared<FakeOffer>("ad", 10, OfferReply::ShowWithAds, calls,
                                         [] { AdsInterop::SetFullscreenAdVisible(true); }));
    auto handler = SceneLoaderBase::SwitchToScene("Other", 0.f);
    h.Step(30);
    EXPECT_TRUE(handler->waitingForAd());
    EXPECT_FALSE(handler->loadAction);
    AdsInterop::SetFullscreenAdVisible(true);  // still up: ignored
    h.Step(2);
    EXPECT_FALSE(handler->loadAction);
    AdsInterop::SetFullscreenAdVisible(false);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Other");
}

TEST_F(ScenesTest, StopUnsubscribesTheAdWait) {
    AddOffer(std::make_shared<FakeOffer>("ad", 10, OfferReply::ShowWithAds, calls,
                                         [] { AdsInterop::SetFullscreenAdVisible(true); }));
    auto handler = SceneLoaderBase::SwitchToScene("Other", 0.f);
    h.Step(5);
    ASSERT_TRUE(handler->waitingForAd());
    TransitionHandler::Stop();
    EXPECT_FALSE(handler->waitingForAd());
    EXPECT_EQ(AdsInterop::OnFullscreenAdVisibilityChanged().Count(), 0);
    // The ad closes after the stop. A subscription still in place would now start loading Other
    // for a transition that has been given up.
    AdsInterop::SetFullscreenAdVisible(false);
    h.Step(10);
    EXPECT_FALSE(handler->loadAction);
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Home");
}

TEST_F(ScenesTest, TheOlderTransitionMethodFormPicksTheFadeDurations) {
    struct Case {
        Zorv::SceneManagement::TransitionMethod method;
        float expected;
    };
    using Zorv::SceneManagement::TransitionMethod;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    for (Case c : {Case{TransitionMethod::None, 0.f}, Case{TransitionMethod::Tween, 2.f},
                   Case{TransitionMethod::Default, 2.f}}) {  // the settings' method is Tween
        // The duration passed is 2, so None must override it with 0, while Tween keeps it. Default
        // takes the method from the settings and so ends with 2 as well.
        auto handler = SceneLoaderBase::SwitchToScene("Other", c.method, 2.f, 0);
        ASSERT_TRUE(handler);
        EXPECT_FLOAT_EQ(handler->fade_in_duration, c.expected);
        EXPECT_FLOAT_EQ(handler->fade_out_duration, c.expected);
        // Without the stop the next case would get the running handler back and check the
        // durations of the old one.
        TransitionHandler::Stop();
    }
#pragma GCC diagnostic pop
    auto byDefault = SceneLoaderBase::SwitchToScene("Other", -1.f);
    EXPECT_FLOAT_EQ(byDefault->fade_in_duration, SceneLoaderBase::transition_duration());
}

TEST_F(ScenesTest, TargetAndActiveSceneQueries) {
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "Home");  // idle: the active scene
    EXPECT_TRUE(SceneLoaderBase::IsSceneActive("hOmE"));
    EXPECT_FALSE(SceneLoaderBase::IsSceneActive("Other"));
    SceneLoaderBase::SetTargetScene("Third");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error,
                         "You can set the target scene only when switching the scene transition."));
    SceneLoaderBase::SwitchToScene("Other", 0.f);
    // This works because the transition has just been requested and no frame has run: the load has
    // not started yet, and when it does it goes by the changed target, Third.
    SceneLoaderBase::SetTargetScene("Third");
    EXPECT_EQ(SceneLoaderBase::GetTargetSceneName(), "Third");
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Third");
}

// The rows cover an ad that closes later, one that is up before the call and one that closes while
// it is being shown. With an ad already up the show call is left out, hence the expected count of
// 0 there.
struct SimulationCase {
    const char* name;
    bool adAlreadyVisible;
    bool adClosesInsideTheCall;
    int expectedShowCalls;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const SimulationCase& c, std::ostream* out) { *out << c.name; }

class SimulationTest : public ScenesTest, public ::testing::WithParamInterface<SimulationCase> {};

TEST_P(SimulationTest, CompletesWithoutChangingTheSceneAndCallsBackWhenIdle) {
    const SimulationCase& c = GetParam();
    AdsInterop::SetFullscreenAdVisible(c.adAlreadyVisible);
    int shows = 0;
    bool calledWhileIdle = false;
    int callbacks = 0;
    SceneLoaderBase::SimulateTransition(
        [&] {
            ++callbacks;
            // Recorded inside the callback, because the state at the end of the test would not
            // tell: the service must already be idle when the callback runs, so that the callback
            // can start a transition of its own.
            calledWhileIdle = !SceneLoaderBase::IsLoadingLevel();
        },
        [&] {
            ++shows;
            AdsInterop::SetFullscreenAdVisible(true);
            if (c.adClosesInsideTheCall) AdsInterop::SetFullscreenAdVisible(false);
        },
        0.f);
    h.Step(10);
    // Only the first row still has an open ad that the simulation waits for, so it is closed from
    // here. In the second row the ad stays up to the end and the simulation still completes: it
    // does not wait for an ad it did not show.
    if (!c.adAlreadyVisible && !c.adClosesInsideTheCall) {
        EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
        AdsInterop::SetFullscreenAdVisible(false);
    }
    ASSERT_TRUE(RunUntilIdle());
    h.Step(2);
    EXPECT_EQ(shows, c.expectedShowCalls);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(calledWhileIdle);
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Home");
}

INSTANTIATE_TEST_SUITE_P(Ads, SimulationTest,
                         ::testing::Values(SimulationCase{"AdShownThenClosed", false, false, 1},
                                           SimulationCase{"AdAlreadyOnScreen", true, false, 0},
                                           SimulationCase{"AdClosesInsideTheCall", false, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScenesTest, ASimulationCallbackMayStartTheNextTransition) {
    SceneLoaderBase::SimulateTransition([] { SceneLoaderBase::SwitchToScene("Other", 0.f); }, nullptr, 0.f);
    // Waits for the scene and not for idle, as the service is idle for a moment between the
    // simulation and the switch made in its callback, and a wait for idle could end there.
    ASSERT_TRUE(h.RunUntil([] { return SceneLoaderBase::GetCurrentSceneName() == "Other"; }, 5.f));
    EXPECT_FALSE(h.HasLog(engine::LogLevel::Error, "There is still a transition"));
}

// The harness is not started in SetUp, since the start scene is what the tests vary: the
// registered start-up acts on InitScene and leaves Elsewhere alone.
class ZeroSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneLoaderBase::ResetForTests();
        // Start-up entries are static. Those left by earlier tests are cleared before the scene
        // entry is registered, or they could run along with it at Start.
        engine::Startup::Clear();
        Zorv::SceneManagement::RegisterSceneStartup();
        engine::SceneManager::RegisterScene("InitScene", [](engine::Scene) {});
        engine::SceneManager::RegisterScene("MainMenu", [](engine::Scene) {});
        engine::SceneManager::RegisterScene("Elsewhere", [](engine::Scene) {});
        // The handler captures the fixture, so TearDown has to remove it before the object goes.
        engine::Screen::SetClearNowHandler([this](const engine::Color& c) { clears.push_back(c); });
    }
    void TearDown() override {
        engine::Screen::SetClearNowHandler(nullptr);
        engine::Startup::Clear();
        SceneLoaderBase::ResetForTests();
    }
    engine::testing::Harness h;
    std::vector<engine::Color> clears;
};

TEST_F(ZeroSceneTest, TheFirstTransitionBeginsAtTheEndOfTheFirstFrameAndFadesOneFrameLater) {
    h.Start("InitScene");
    // One clear, before the first frame is stepped: an alpha of 1 and a colour sum of 0 mean
    // opaque black.
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].a, 1.f);
    EXPECT_EQ(clears[0].r + clears[0].g + clears[0].b, 0.f);
    // Start itself only paints. The handler appears after the first step, at the end of that
    // frame, and the next step moves it from waiting to preparing. A change that merges these
    // steps would break the load state checks below.
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
    h.Step();
    auto handler = SceneLoaderBase::GetTransitionHandler();
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->target_scene, "MainMenu");
    EXPECT_EQ(handler->loadState, TransitionHandler::loadStateWaitOfPrepare);
    h.Step();
    EXPECT_EQ(handler->loadState, TransitionHandler::loadStatePrepare);
    ASSERT_TRUE(h.RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "MainMenu");
}

TEST_F(ZeroSceneTest, AnyOtherStartSceneStartsNothing) {
    h.Start("Elsewhere");
    h.Step(5);
    EXPECT_TRUE(clears.empty());
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Elsewhere");
}

}  // namespace
