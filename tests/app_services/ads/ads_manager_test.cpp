// The ad manager: its start 5 s of game time after launch, the creation of the managers, the
// full-screen ads and the rewarded flow with their one-shot callbacks and events, the banner
// position waiting for the manager, and the ad state reaching the service.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app_services/ads/ads_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/services/ad_network.hpp"
#include "engine/storage/prefs.hpp"
#include "app_services/audio/audio_controller_base.hpp"
#include "framework/base/awake_static.hpp"
#include "tests/app_services/ads/ads_fixture.hpp"

namespace {

using ads_test::AdsTest;
using engine::AdType;
using engine::LogLevel;
using Zorv::AdsManager;
using Zorv::ADS::AdPosition;
using Zorv::ADS::AdTypeFlags;
using Zorv::ADS::Core::AdsInterop;
using Strings = std::vector<std::string>;

// --- the start ---

class AdsStartTest : public AdsTest {
public:
    // Frames until the manager exists (checked after each frame), or -1 within `limit` frames.
    int FramesUntilCreated(int limit) {
        // Counting starts at 1 and the check follows the step, so the result is the number of the
        // frame in which the manager first appeared. A manager that already existed before the
        // call would be reported as 1, not 0.
        for (int frame = 1; frame <= limit; ++frame) {
            h.Step();
            if (AdsManager::current()) return frame;
        }
        // Frame numbers start at 1, so -1 cannot be taken for one; a test that expects no start at
        // all compares with it.
        return -1;
    }
};

// The null check right after AwakeManager shows that the call itself creates nothing, and the
// frame count then measures the wait: 5 x 60 = 300. The limit of 400 leaves room above that, so a
// slightly late start fails with its real frame number and only a start after frame 400 shows as
// -1.
TEST_F(AdsStartTest, TheManagerComesUpAfterFiveSecondsOfGameTime) {
    AdsManager::AwakeManager();
    EXPECT_EQ(AdsManager::current(), nullptr);
    // 5 s at 60 frames a second; the wait resumes in the frame whose clock reaches it.
    EXPECT_EQ(FramesUntilCreated(400), 300);
    EXPECT_TRUE(network->isInitialized());
}

// At time scale 0.5 a frame of 1/60 s adds 1/120 s of game time, so the 5 s need 600 frames. The
// limit must stay above that: the 400 used by the other tests would return -1 here.
TEST_F(AdsStartTest, TheWaitIsInGameTimeSoASlowGameWaitsLonger) {
    engine::Time::SetTimeScale(0.5f);
    AdsManager::AwakeManager();
    EXPECT_EQ(FramesUntilCreated(700), 600);
}

// The wait has to carry on across the load, neither lost nor restarted. Of its 300 frames, 100
// pass before the load and 10 after it, which leaves 190 for the count; a restarted wait would
// give a larger number.
TEST_F(AdsStartTest, TheWaitSurvivesSceneLoads) {
    AdsManager::AwakeManager();
    h.Step(100);
    engine::SceneManager::LoadScene("Other");
    h.Step(10);
    // Makes sure the load has really happened before the count is judged; without it the test
    // could pass with the first scene still active.
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Other");
    EXPECT_EQ(FramesUntilCreated(400), 190);
}

// No frame is stepped between the call and the check, so the creation has to happen inside
// AwakeManager, without the wait that a player build goes through.
TEST_F(AdsStartTest, InsideTheEditorTheManagerIsMadeAtOnce) {
    ASSERT_TRUE(engine::Application::SetPlatform(engine::RuntimePlatform::Editor));
    AdsManager::AwakeManager();
    EXPECT_NE(AdsManager::current(), nullptr);
}

// With the flag off AwakeManager leaves by an exception. The flag is switched on again before the
// frames are counted, so the -1 shows that the refused call left no wait behind, not that the flag
// was still holding one back. The flag is static and outlives the call, which is another reason to
// restore it here.
TEST_F(AdsStartTest, WithStartUpInitialisersOffNothingStarts) {
    Zorv::AwakeStatic::enabled = false;
    EXPECT_THROW(AdsManager::AwakeManager(), Zorv::AwakeStatic::SkipAwakeStatic);
    Zorv::AwakeStatic::enabled = true;
    EXPECT_EQ(FramesUntilCreated(400), -1);
}

// --- creation ---

TEST_F(AdsTest, CreationTellsTheServiceTheEnabledKindsAndTheStoredMute) {
    // Set before the manager exists, so creation has to pick the set up and hand it to the
    // network. Small on this side corresponds to Banner on the engine side.
    AdsInterop::SetEnabledAds(AdTypeFlags::Small | AdTypeFlags::Rewarded);
    // The player turned the sound off in an earlier run; the audio controller has not started yet.
    engine::Prefs::SetFloat(Zorv::Audio::AudioControllerBase::main_volume_pref, 0.f);
    AdsManager::CreateManager();
    ASSERT_EQ(AdsManager::current(), network);
    // The stored volume of 0 is enough to mute the ads at creation, although nothing has set the
    // volume during this run.
    EXPECT_TRUE(network->config().mutedAds);
    EXPECT_TRUE(network->config().adsOnReturnToApp);
    EXPECT_FALSE(network->config().userConsent);
    EXPECT_TRUE(network->config().consumerPrivacyOptOut);
    EXPECT_TRUE(network->IsEnabled(AdType::Banner));
    EXPECT_FALSE(network->IsEnabled(AdType::Interstitial));
    EXPECT_TRUE(network->IsEnabled(AdType::Rewarded));
    // Later changes follow.
    Zorv::Audio::AudioControllerBase::SetVolume(0.8f, true);
    // The mute follows the volume while the manager lives: 0.8 clears the flag that the stored 0
    // had set, with no new creation.
    EXPECT_FALSE(network->config().mutedAds);
    AdsInterop::SetMuteSounds(true);
    EXPECT_TRUE(network->config().mutedAds);
    EXPECT_TRUE(h.HasLog(LogLevel::Info, "Ads ► Call Mute Sounds Changed to True"));
    bool allowed = true;
    AdsManager::OnAdsEnabled() += Zorv::SafeEvent<void(bool)>::Handler::Lambda([&](bool a) { allowed = a; });
    // The new value replaces the whole set and is not added to it: Small and Rewarded were on, and
    // afterwards Interstitial is the one kind left.
    AdsInterop::SetEnabledAds(AdTypeFlags::Interstitial);
    EXPECT_FALSE(network->IsEnabled(AdType::Banner));
    EXPECT_TRUE(network->IsEnabled(AdType::Interstitial));
    EXPECT_FALSE(network->IsEnabled(AdType::Rewarded));
    EXPECT_TRUE(allowed);  // interstitials on a phone
    EXPECT_TRUE(h.HasLog(LogLevel::Info, "Ads ► Call Enabled Ads Changed to Interstitial"));
}

TEST_F(AdsTest, OnlyTheKindsTheServiceAllowsAreEnabled) {
    // allowedTypes is an integer mask that uses the AdTypeFlags bits, hence the cast. It is set
    // before the creation, and supportedAds gives the same mask back afterwards.
    engine::AdNetwork::ServiceSettings().allowedTypes = static_cast<int>(AdTypeFlags::Interstitial);
    AdsManager::CreateManager();
    EXPECT_FALSE(network->IsEnabled(AdType::Banner));
    EXPECT_TRUE(network->IsEnabled(AdType::Interstitial));
    EXPECT_FALSE(network->IsEnabled(AdType::Rewarded));
    EXPECT_EQ(AdsInterop::supportedAds(), AdTypeFlags::Interstitial);
}

// An unsupported platform is an expected outcome, so it is logged at Info level and must not count
// as an error. Creation leaves no manager behind, and a later Show answers false instead of
// failing.
TEST_F(AdsTest, APlatformWithoutAdsLogsOnePlainLineAndTheGameGoesOnWithoutAds) {
    ASSERT_TRUE(engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer));
    AdsManager::CreateManager();
    EXPECT_EQ(AdsManager::current(), nullptr);
    EXPECT_TRUE(h.HasLog(LogLevel::Info, "Ads ► NotSupportedException"));
    EXPECT_EQ(h.CountLogs(LogLevel::Error), 0);
    EXPECT_FALSE(AdsManager::Show(Zorv::ADS::AdType::Interstitial));
    // Without debug mode the line is not written at all.
    Fresh();
    engine::AdNetwork::ServiceSettings().debugMode = false;
    ASSERT_TRUE(engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer));
    // Cleared after the set-up, so that the two counts below cover the lines written by
    // CreateManager alone.
    h.ClearLogs();
    AdsManager::CreateManager();
    EXPECT_EQ(h.CountLogs(LogLevel::Info), 0);
    EXPECT_EQ(h.CountLogs(LogLevel::Error), 0);
}

// Initialising the network by hand first makes the manager's own initialisation fail for a reason
// other than an unsupported platform. That goes to the Error level, and current() stays null
// although the network itself is running.
TEST_F(AdsTest, AnyOtherCreationFailureIsAnError) {
    ASSERT_TRUE(network->Initialize({}).ok());
    AdsManager::CreateManager();
    EXPECT_EQ(AdsManager::current(), nullptr);
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "Ads ► Ad network already initialised"));
}

// Each of the first two rows breaks one of the two conditions, and the third meets both. The main
// manager must exist in every row, so a missing promo manager cannot be explained by a failed
// creation.
TEST_F(AdsTest, ThePromoManagerExistsOnlyWithTwoManagersAndNothingEnabled) {
    struct Case {
        const char* name;
        int managers;
        int allowed;
        bool promo;
    };
    for (const Case& c : std::vector<Case>{{"one manager, nothing enabled", 1, 0, false},
                                           {"two managers, something enabled", 2, 15, false},
                                           {"two managers, nothing enabled", 2, 0, true}}) {
        // Every row creates its own managers from changed service settings, so each one starts
        // from a fresh fixture; a manager left over from the row before would make the next
        // creation a skipped one.
        Fresh();
        engine::AdNetwork::ServiceSettings().allowedTypes = c.allowed;
        // The number of ids decides the case, not their text, so the list is filled with
        // c.managers copies of the same string.
        engine::AdNetwork::ServiceSettings().managerIds.assign(static_cast<std::size_t>(c.managers), "id");
        AdsManager::CreateManager();
        ASSERT_NE(AdsManager::current(), nullptr) << c.name;
        EXPECT_EQ(AdsManager::promo() != nullptr, c.promo) << c.name;
        // The checks below read the promo network, which is null in the rows that expect none.
        if (!c.promo) continue;
        engine::AdNetwork* promo = AdsManager::promo();
        // The index counts from 0, so 1 is the second of the two manager ids; the main manager
        // takes the first.
        EXPECT_EQ(promo->config().managerIndex, 1);
        EXPECT_FALSE(promo->config().mediationExtras);
        // The promo network carries interstitials although the allowed mask of this row is 0, so
        // its kinds do not come from that mask.
        EXPECT_TRUE(promo->IsEnabled(AdType::Interstitial));
        EXPECT_FALSE(promo->IsEnabled(AdType::Rewarded));
        EXPECT_FALSE(promo->IsEnabled(AdType::Banner));
    }
}

// --- full-screen ads and the rewarded flow ---

class FullscreenAdsTest : public AdsTest {
public:
    // Each event writes "event:" and its name into `calls`, the same list that the callbacks made
    // by Record write to. One comparison of that list therefore checks what ran, how often, and in
    // which order callbacks and events came. The name is captured by copy because the handler
    // outlives the call that made it.
    void Subscribe() override {
        auto record = [this](const std::string& name) {
            return Zorv::SafeEvent<void()>::Handler::Lambda([this, name] { calls.push_back("event:" + name); });
        };
        AdsManager::OnInterstitialShown() += record("InterstitialShown");
        AdsManager::OnInterstitialClosed() += record("InterstitialClosed");
        AdsManager::OnRewardedShown() += record("RewardedShown");
        AdsManager::OnRewardedComplete() += record("RewardedComplete");
        AdsManager::OnRewardedClosed() += record("RewardedClosed");
    }
    // Steps one frame at a time until the full-screen flag falls (at most `frames`).
    void StepUntilNoAd(int frames = 10) {
        for (int i = 0; i < frames && AdsInterop::isFullscreenAdVisible(); ++i) h.Step();
    }
};

// Each row prepares the state, starts the flow and then ends the ad in its own way. The return
// value and the later answer are separate things: with no manager the call returns false, yet "f"
// and RewardedClosed still come in the next frame. Within a row the callback comes before
// RewardedComplete, and RewardedClosed is last.
TEST_F(FullscreenAdsTest, TheRewardedFlowAnswersEachCallbackOnceByHowTheVideoEnds) {
    struct Case {
        const char* name;
        std::function<void(FullscreenAdsTest&)> arrange;  // before the call
        bool successOnDisabled;
        bool returns;
        std::function<void(FullscreenAdsTest&)> finish;   // after the call: how the ad ends
        Strings expected;
    };
    // One frame on screen is far less than the 1 s the reward needs, so this close is an early
    // one. The step after the button press lets the close reach the callbacks.
    auto close = [](FullscreenAdsTest& t) {
        t.h.Step();
        ASSERT_TRUE(t.network->PressCloseButton());
        t.h.Step();
    };
    // For the rows in which no ad waits for its close button: the answer arrives by itself in the
    // next frame.
    auto nextFrame = [](FullscreenAdsTest& t) { t.h.Step(); };
    const std::vector<Case> cases = {
        {"completed before the close", [](FullscreenAdsTest& t) { t.CreateAndLoad(); }, true, true,
         [](FullscreenAdsTest& t) {
             // 1.1 s passes the 1 s mark with some margin, so the reward is earned before the
             // button is pressed.
             t.h.RunFor(1.1f);  // the reward comes after 1 s on screen
             ASSERT_TRUE(t.network->PressCloseButton());
             t.h.Step();
         },
         {"event:RewardedShown", "s", "event:RewardedComplete", "event:RewardedClosed"}},
        {"closed early", [](FullscreenAdsTest& t) { t.CreateAndLoad(); }, true, true, close,
         {"event:RewardedShown", "f", "event:RewardedClosed"}},
        {"failed to show", [](FullscreenAdsTest& t) {
             // The ad is loaded first, so the failure comes from the show itself and not from a
             // missing ad. The call has returned true by then, and RewardedShown still comes
             // before "f".
             t.CreateAndLoad();
             t.network->FailNextShowForTests(AdType::Rewarded, "broken video");
         }, true, true, nextFrame, {"event:RewardedShown", "f", "event:RewardedClosed"}},
        {"rewarded ads disabled, success granted", [](FullscreenAdsTest& t) {
             // Leaving Rewarded out of the set disables it. No video is shown, so RewardedShown is
             // missing from the expected list, but the player still gets the success callback and
             // RewardedComplete.
             AdsInterop::SetEnabledAds(AdTypeFlags::Small | AdTypeFlags::Interstitial);
             t.CreateAndLoad();
         }, true, true, nextFrame, {"s", "event:RewardedComplete", "event:RewardedClosed"}},
        {"rewarded ads disabled, granted by the show itself", [](FullscreenAdsTest& t) {
             // The same set-up with successOnDisabled false must give the same answers, so the
             // grant does not depend on that argument alone.
             AdsInterop::SetEnabledAds(AdTypeFlags::Small | AdTypeFlags::Interstitial);
             t.CreateAndLoad();
         }, false, true, nextFrame, {"s", "event:RewardedComplete", "event:RewardedClosed"}},
        {"no manager yet", [](FullscreenAdsTest&) {}, true, false, nextFrame, {"f", "event:RewardedClosed"}},
        {"nothing loaded", [](FullscreenAdsTest& t) {
             // The fill is turned off before the load; done after it, a rewarded ad could already
             // be waiting and the show would succeed.
             t.network->SetFillForTests(AdType::Rewarded, false);
             t.CreateAndLoad();
         }, true, false, nextFrame, {"f", "event:RewardedClosed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole list of calls is compared in each row, so the list must start empty. The row
        // before ends with two events still in it.
        Fresh();
        c.arrange(*this);
        EXPECT_EQ(AdsManager::TryShowRewardedVideoAd(Record("s"), Record("f"), c.successOnDisabled, false), c.returns);
        // Nothing is answered inside the call.
        for (const std::string& call : calls) EXPECT_EQ(call.rfind("event:", 0), 0u) << call;
        c.finish(*this);
        EXPECT_EQ(calls, c.expected);
        EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
        // Both one-shot events are empty afterwards: a later video's end answers nothing of these.
        calls.clear();
        // Ends a rewarded video directly, without showing one. If "s" or "f" of this row were
        // still subscribed, it would turn up between the two events.
        AdsManager::CallRewardedApply();
        EXPECT_EQ(calls, (Strings{"event:RewardedComplete", "event:RewardedClosed"}));
    }
}

// Handlers of the close event may ask whether an ad is still on screen, and they must be told yes.
// The flag therefore has to be lowered after the last handler and not before the first.
TEST_F(FullscreenAdsTest, TheFlagFallsOnlyAfterTheCloseHandlersRan) {
    CreateAndLoad();
    bool visibleInHandler = false;
    // visibleInHandler starts false, so it can become true only if the handler ran while the flag
    // was still up.
    AdsManager::OnRewardedClosed() +=
        Zorv::SafeEvent<void()>::Handler::Lambda([&] { visibleInHandler = AdsInterop::isFullscreenAdVisible(); });
    ASSERT_TRUE(AdsManager::ShowRewardedVideoAd());
    EXPECT_TRUE(AdsInterop::isFullscreenAdVisible());
    ASSERT_TRUE(network->PressCloseButton());
    h.Step();
    EXPECT_TRUE(visibleInHandler);
    EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
}

// Joining an ad that is already up returns true and opens no second one. The joined ad is an
// interstitial, so the flow gets "s" at its close but none of the rewarded events. The callback
// runs before InterstitialClosed.
TEST_F(FullscreenAdsTest, ARewardedFlowStartedDuringAnInterstitialJoinsItAndItsCloseIsSuccess) {
    CreateAndLoad();
    AdsManager::ShowInterstitial();
    ASSERT_TRUE(AdsInterop::isFullscreenAdVisible());
    EXPECT_TRUE(AdsManager::TryShowRewardedVideoAd(Record("s"), Record("f"), true, false));
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "Rewarded video ad already displayed, subscribed to current shown."));
    h.Step();
    ASSERT_TRUE(network->PressCloseButton());
    h.Step();
    EXPECT_EQ(calls, (Strings{"event:InterstitialShown", "s", "event:InterstitialClosed"}));
    EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
}

// While one ad is up, these direct show calls are refused and do not join it as
// TryShowRewardedVideoAd does. A refused attempt must not release the ad on screen; only the first
// interstitial's own close may do that.
TEST_F(FullscreenAdsTest, ASecondInterstitialIsRefusedAndTheFirstOnesCloseReleasesTheWait) {
    CreateAndLoad();
    AdsManager::ShowInterstitial();
    h.ClearLogs();
    AdsManager::ShowInterstitial();
    EXPECT_TRUE(h.HasLog(LogLevel::Warning, "Ads ► Show error: Fullscreen Ad already visible"));
    EXPECT_FALSE(AdsManager::ShowInterstitial(true));
    EXPECT_FALSE(AdsManager::ShowRewardedVideoAd());
    EXPECT_FALSE(AdsManager::Show(Zorv::ADS::AdType::Rewarded));
    EXPECT_TRUE(h.HasLog(LogLevel::Warning, "Ads ► Show Rewarded failed: Fullscreen Ad already visible"));
    // Three frames give a release queued by mistake time to appear as an early InterstitialClosed.
    // The list must still hold the one shown event.
    h.Step(3);
    EXPECT_EQ(calls, (Strings{"event:InterstitialShown"}));
    ASSERT_TRUE(network->PressCloseButton());
    h.Step();
    EXPECT_EQ(calls, (Strings{"event:InterstitialShown", "event:InterstitialClosed"}));
    EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
}

// A caller that waits for InterstitialClosed must be let go even when nothing could be shown. The
// two rows fail for different reasons, a missing manager and an ad that is not ready, and both
// have to end in the same single event.
TEST_F(FullscreenAdsTest, AnInterstitialThatCannotShowIsReleasedOnTheNextFrame) {
    struct Case {
        const char* name;
        bool create;
        bool fill;
        const char* warning;
    };
    for (const Case& c : std::vector<Case>{{"no manager", false, true, "Show Interstitial failed: Ads Manager bridge not found"},
                                           {"not ready", true, false, ""}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        network->SetFillForTests(AdType::Interstitial, c.fill);
        if (c.create) {
            AdsManager::CreateManager();
            h.RunFor(0.3f);
        }
        AdsManager::ShowInterstitial();
        if (*c.warning) EXPECT_TRUE(h.HasLog(LogLevel::Warning, c.warning));
        if (!*c.warning) EXPECT_TRUE(h.HasLog(LogLevel::Info, "Show Interstitial failed. Ad not ready."));
        // The release is deferred: inside the call nothing is answered, so a caller can finish its
        // own work before the closed event arrives.
        EXPECT_TRUE(calls.empty());
        h.Step();
        EXPECT_EQ(calls, (Strings{"event:InterstitialClosed"}));
        EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
    }
}

// Two rewarded flows overlap in one frame: the first has failed and waits for its release, the
// second has joined an interstitial. The release must carry only the callbacks of its own attempt,
// or it would answer "f2" and take down the flag of an ad that is still showing.
TEST_F(FullscreenAdsTest, AReleaseOfAFailedShowAnswersOnlyThatAttempt) {
    network->SetFillForTests(AdType::Rewarded, false);
    CreateAndLoad();
    // The rewarded show fails; its release waits for the next frame.
    EXPECT_FALSE(AdsManager::TryShowRewardedVideoAd(Record("s1"), Record("f1"), true, false));
    // In the same frame an interstitial goes up, and a second rewarded flow joins it.
    AdsManager::ShowInterstitial();
    ASSERT_TRUE(AdsInterop::isFullscreenAdVisible());
    EXPECT_TRUE(AdsManager::TryShowRewardedVideoAd(Record("s2"), Record("f2"), true, false));
    h.Step();
    // The release answers the failed attempt only; the interstitial stays up with its joiner.
    EXPECT_EQ(calls, (Strings{"event:InterstitialShown", "f1", "event:RewardedClosed"}));
    EXPECT_TRUE(AdsInterop::isFullscreenAdVisible());
    // The flag and the network's own state are checked separately, since a wrong release could
    // lower the flag while the ad stays on screen.
    EXPECT_TRUE(network->fullscreenAd().visible);
    ASSERT_TRUE(network->PressCloseButton());
    h.Step();
    // "s2" arrives with the interstitial's close. "s1" and "f2" are absent, so each flow has been
    // answered exactly once.
    EXPECT_EQ(calls, (Strings{"event:InterstitialShown", "f1", "event:RewardedClosed", "s2", "event:InterstitialClosed"}));
    EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
}

// A reward granted without a video counts for the interval as if an ad had been shown. The
// interval is 2 s, so each run of 2.1 s is just enough to pass it.
TEST_F(FullscreenAdsTest, TheRewardWithoutAnAdRestartsTheInterstitialInterval) {
    AdsInterop::SetEnabledAds(AdTypeFlags::Small | AdTypeFlags::Interstitial);
    CreateAndLoad();
    network->SetInterstitialIntervalSeconds(2.f);
    h.RunFor(2.1f);
    ASSERT_TRUE(AdsManager::IsInterstitialReady());
    AdsManager::ShowRewardedAd(Record("s"), Record("f"));
    EXPECT_TRUE(AdsManager::IsRewardedReady());  // disabled rewarded ads are always "ready"
    h.Step();
    EXPECT_EQ(calls, (Strings{"s", "event:RewardedComplete", "event:RewardedClosed"}));
    // The interstitial was ready before the call and has not been shown since, so it is the
    // restarted interval that holds it back.
    EXPECT_FALSE(AdsManager::IsInterstitialReady());
    h.RunFor(2.1f);
    EXPECT_TRUE(AdsManager::IsInterstitialReady());
}

// --- queries and the banner position ---

TEST_F(AdsTest, WithoutAManagerTheQueriesFallBack) {
    // No manager is created in this test, so the answers down to GetBannerVisible are the
    // fallbacks: false, empty text, a zero size, the bottom centre and size 1.
    EXPECT_FALSE(AdsManager::IsInterstitialReady());
    EXPECT_FALSE(AdsManager::IsAdsProcessing(Zorv::ADS::AdType::Banner));
    EXPECT_EQ(AdsManager::GetInfoLastActiveAd(Zorv::ADS::AdType::Interstitial), "");
    EXPECT_EQ(AdsManager::GetBannerSizeInPX(), engine::Vector2(0.f, 0.f));
    EXPECT_EQ(AdsManager::GetAdPos(), AdPosition::BottomCenter);
    EXPECT_EQ(AdsManager::GetAdSize(), 1);
    EXPECT_FALSE(AdsManager::GetBannerVisible());
    // With Rewarded left out of the set, the flow would grant the reward without a video, so
    // IsRewardedReady is true even with no manager.
    AdsInterop::SetEnabledAds(AdTypeFlags::Interstitial);
    EXPECT_TRUE(AdsManager::IsRewardedReady());
    EXPECT_TRUE(AdsManager::IsAdsEnabled(AdTypeFlags::Interstitial));
    // A combined value asks for all of its kinds at once; Interstitial is on but Small is not, so
    // the answer is false.
    EXPECT_FALSE(AdsManager::IsAdsEnabled(AdTypeFlags::Interstitial | AdTypeFlags::Small));
}

TEST_F(AdsTest, AServiceStartedAfreshLeavesNoStaleManager) {
    AdsManager::CreateManager();
    ASSERT_NE(AdsManager::current(), nullptr);
    // Drops the network that the manager stood for. current() has to answer null from here on and
    // must not hand out the old pointer.
    engine::AdNetwork::SetCurrent(nullptr);
    EXPECT_EQ(AdsManager::current(), nullptr);
    EXPECT_FALSE(AdsManager::Show(Zorv::ADS::AdType::Interstitial));
    EXPECT_TRUE(h.HasLog(LogLevel::Warning, "Show Interstitial failed: Ads Manager bridge not found"));
    // And it can be made again on the new network.
    AdsManager::CreateManager();
    // Compared with the service's current network and not with the fixture's `network`, which was
    // taken before the service was started afresh.
    EXPECT_EQ(AdsManager::current(), &engine::AdNetwork::Current());
}

TEST_F(AdsTest, ASecondCreationKeepsOneSetOfHandlers) {
    CreateAndLoad();
    AdsManager::CreateManager();  // the consent wait and the start may both ask
    EXPECT_TRUE(h.HasLog(LogLevel::Warning, "Create manager skipped: the manager exists already"));
    // If the second creation had subscribed its handlers again, this one close would be counted
    // twice. The extra frame after the button press leaves room for such a late second report.
    int closed = 0;
    AdsManager::OnInterstitialClosed() += Zorv::SafeEvent<void()>::Handler::Lambda([&] { ++closed; });
    AdsManager::ShowInterstitial();
    h.Step();
    ASSERT_TRUE(network->PressCloseButton());
    h.Step(2);
    EXPECT_EQ(closed, 1);
}

// The warning does not mean that the request is lost: the position is kept in bannerInitPosition
// and handed to the network at creation. The manager and the engine have separate position types,
// so both sides are checked.
TEST_F(AdsTest, ABannerPositionSetBeforeCreationIsAppliedAtCreation) {
    AdsManager::SetBannerPosition(AdPosition::TopRight);
    EXPECT_TRUE(h.HasLog(LogLevel::Warning, "Ads ► SetBannerPosition TopRight failed: Ads Manager Bridge not intialized"));
    EXPECT_EQ(AdsManager::bannerInitPosition(), AdPosition::TopRight);
    AdsManager::CreateManager();
    EXPECT_EQ(network->bannerPosition(), engine::AdPosition::TopRight);
    EXPECT_EQ(AdsManager::GetAdPos(), AdPosition::TopRight);
}

// Undefined means "leave it as it is" both before the manager exists, when it must not overwrite
// the kept BottomLeft, and afterwards, when it must not reach the network.
TEST_F(AdsTest, UndefinedAsABannerPositionKeepsTheCurrentOne) {
    AdsManager::SetBannerPosition(AdPosition::BottomLeft);
    AdsManager::SetBannerPosition(AdPosition::Undefined);
    EXPECT_EQ(AdsManager::bannerInitPosition(), AdPosition::BottomLeft);
    AdsManager::CreateManager();
    // Setting a position before the creation logs a warning, so the log is emptied to let the
    // count below cover only the calls with a manager.
    h.ClearLogs();
    AdsManager::RefreshSmallBanner(AdPosition::Undefined, 3);
    AdsManager::SetBannerPosition(AdPosition::Undefined);
    EXPECT_EQ(network->bannerPosition(), engine::AdPosition::BottomLeft);
    EXPECT_EQ(h.CountLogs(LogLevel::Warning), 0);
    // A defined position does move the banner through the same call, so the unchanged position
    // above was due to Undefined and not to a call without effect.
    AdsManager::RefreshSmallBanner(AdPosition::TopCenter, 3);
    EXPECT_EQ(network->bannerPosition(), engine::AdPosition::TopCenter);
}

TEST_F(AdsTest, TheServiceReportsBecomeTheManagersEvents) {
    int shown = 0, hidden = 0;
    AdsManager::OnBannerShown() += Zorv::SafeEvent<void()>::Handler::Lambda([&] { ++shown; });
    AdsManager::OnBannerHidden() += Zorv::SafeEvent<void()>::Handler::Lambda([&] { ++hidden; });
    // The default lifecycle shows the banner on "Home" once it has loaded.
    CreateAndLoad();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(network->isBannerVisible());
    network->HideBanner();
    // The network's report reaches the event with the next frame, so a count taken right after
    // HideBanner would be too early.
    h.Step();
    EXPECT_EQ(hidden, 1);
    // A show that fails is reported as hidden too. The banner is already off at this point, yet
    // the count goes from 1 to 2, so OnBannerHidden does not always follow a banner that was
    // visible.
    network->FailNextShowForTests(AdType::Banner, "no banner today");
    network->Show(AdType::Banner);
    h.Step();
    EXPECT_EQ(hidden, 2);
    EXPECT_TRUE(h.HasLog(LogLevel::Info, "Ads ► Call Banner Ad Failed to Show with error: no banner today"));
    EXPECT_EQ(AdsManager::GetInfoLastActiveAd(Zorv::ADS::AdType::Banner), engine::TestAdNetwork::kMediationName);
}

// The test drives the routine by hand, without frames: a true MoveNext means that it still waits,
// and two of them show that it does not end by itself. After OnConsent the next MoveNext ends the
// routine, and the manager exists at once, without the 5 s wait of the normal start.
TEST_F(AdsTest, TheConsentWaitHoldsUntilConsentThenMakesTheManager) {
    auto wait = std::make_shared<AdsManager::PauseSceneLoadingToConsent>();
    EXPECT_EQ(wait->identifier(), "UserConsentDialog");
    EXPECT_FALSE(wait->isDone());
    auto routine = wait->GetEnumerator();
    EXPECT_TRUE(routine->MoveNext());
    EXPECT_TRUE(routine->MoveNext());
    wait->OnConsent();
    EXPECT_FALSE(routine->MoveNext());
    EXPECT_TRUE(wait->isDone());
    EXPECT_NE(AdsManager::current(), nullptr);
}

}  // namespace
