// Transition branches with a full-screen ad on the way, and the calls that reach a transition while
// it runs: a loadable tied to scenes, and an offer's completion.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_manager.hpp"
#include "framework/scenes/loadable_object.hpp"
#include "framework/scenes/scene_offer_base.hpp"
#include "tests/framework/scenes/scenes_fixture.hpp"

namespace {

using scenes_test::FakeOffer;
using scenes_test::ScenesTest;
using Zorv::OfferReply;
using Zorv::ADS::Core::AdsInterop;
using Zorv::SceneManagement::SceneLoaderBase;

std::string Active() { return engine::SceneManager::GetActiveScene().name(); }

class AdOnTheWay : public ScenesTest {
protected:
    // The hook raises the ad flag inside TryShow, so the ad already counts as visible when
    // ShowWithAds is returned. The flag stays up until the test lowers it, which lets a test
    // choose the frame in which the ad closes.
    std::shared_ptr<FakeOffer> AdOffer() {
        auto offer = std::make_shared<FakeOffer>("ad", 10, OfferReply::ShowWithAds, calls,
                                                 [] { AdsInterop::SetFullscreenAdVisible(true); });
        AddOffer(offer);
        return offer;
    }
};

TEST_F(AdOnTheWay, ViaEmptyWaitsInTheEmptySceneUntilTheAdCloses) {
    auto offer = AdOffer();
    SceneLoaderBase::SwitchViaEmpty("Other");
    h.Step(30);
    EXPECT_EQ(calls, std::vector<std::string>{"ad"});
    EXPECT_EQ(offer->lastCurrent, "Home");
    EXPECT_EQ(offer->lastTarget, "Other");
    EXPECT_EQ(Active(), SceneLoaderBase::none_scene) << "the old scene is gone, the target not loaded";
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("Home").isLoaded());
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    AdsInterop::SetFullscreenAdVisible(false);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Active(), "Other");
    // The offer is still registered after the ad closes, yet the second half of the transition
    // must not ask it again.
    EXPECT_EQ(calls.size(), 1u);
}

// No hook is passed, so the visible flag stays down. The ShowWithAds reply alone must not hold the
// transition, or it would wait for a closing that never comes.
TEST_F(AdOnTheWay, ViaEmptyGoesOnAtOnceWhenTheAdNeverShowed) {
    auto offer = std::make_shared<FakeOffer>("ad", 10, OfferReply::ShowWithAds, calls);  // reports an ad, shows none
    AddOffer(offer);
    SceneLoaderBase::SwitchViaEmpty("Other");
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Active(), "Other");
}

TEST_F(AdOnTheWay, TheOffersSimulationWaitsForTheAdThenCallsBackInTheSameScene) {
    AdOffer();
    int callbacks = 0;
    // The target is the scene that is already active, so the active scene proves nothing about
    // progress; the callback count and the loading flag do.
    SceneLoaderBase::SimulateTransition("Home", [&] { ++callbacks; }, 0.f);
    h.Step(30);
    EXPECT_EQ(calls, std::vector<std::string>{"ad"});
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    AdsInterop::SetFullscreenAdVisible(false);
    ASSERT_TRUE(RunUntilIdle());
    // Two more frames after idle would expose a callback that fires twice.
    h.Step(2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Active(), "Home");
}

// A loadable that needs `frames` frames.
class SlowLoadable : public Zorv::LoadableObject {
public:
    explicit SlowLoadable(int f) : LoadableObject("slow"), frames(f) {}
    // Progress stays at 0 throughout, so isDone can only turn true because the routine has ended.
    float progress() const override { return 0.f; }
    std::shared_ptr<engine::IEnumerator> GetInstruction() override {
        return std::make_shared<engine::Routine>(Wait(frames));
    }
    // Each co_yield costs a frame. The function is static and takes the count by value, so the
    // coroutine keeps its own copy and does not reach back into the loadable.
    static engine::Routine Wait(int frames) {
        for (int i = 0; i < frames; ++i) co_yield nullptr;
    }
    int frames;
};

TEST_F(ScenesTest, ALoadableTiedToTheRunningTargetJoinsTheRunningTransition) {
    // The switch comes first on purpose: both loadables are tied to their scenes only after the
    // transition has been requested.
    SceneLoaderBase::SwitchToScene("Other", 0.f);
    auto joining = std::make_shared<SlowLoadable>(40);
    joining->SetNecessaryFor({"Other"});
    // Five frames against the forty of the joining one: had this loadable been started along with
    // it, it would be done by the time Other is active. That makes the false isDone below a real
    // proof that it was not started.
    auto later = std::make_shared<SlowLoadable>(5);
    later->SetNecessaryFor({"Third"});
    ASSERT_TRUE(h.RunUntil([] { return Active() == "Other"; }, 5.f));
    EXPECT_TRUE(joining->isDone()) << "the scene came only after the loadable";
    EXPECT_FALSE(later->isDone()) << "tied to another scene: it waits for that one";
    ASSERT_TRUE(RunUntilIdle());
    SceneLoaderBase::SwitchToScene("Third", 0.f);
    ASSERT_TRUE(h.RunUntil([] { return Active() == "Third"; }, 5.f));
    EXPECT_TRUE(later->isDone());
}

TEST_F(ScenesTest, AnOfferCompletedWhileATransitionRunsStartsNoSecondOne) {
    // This offer is not added to the loader. It is handed straight to CompleteOffer, so only the
    // completion path is exercised.
    FakeOffer offer("done", 1, OfferReply::Skipped, calls);
    auto running = SceneLoaderBase::SwitchToScene("Other", 0.f);
    h.Step();
    Zorv::SceneManagement::SceneOfferExtension::CompleteOffer(offer);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(Active(), "Other");
    EXPECT_FALSE(h.HasLog(engine::LogLevel::Error, "There is still a transition"));
    // A second transition might be queued rather than started at once; thirty idle frames give it
    // time to show up as a changed scene or a raised loading flag.
    h.Step(30);
    EXPECT_EQ(Active(), "Other");
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
}

}  // namespace
