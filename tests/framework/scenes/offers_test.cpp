// Scene offers: the walk by descending priority, failures and invalid offers, the previous scene,
// the offer base's interval and redirect, the screen-sleep base and the offers simulation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/screen.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/scenes/scene_offer_base.hpp"
#include "framework/scenes/sleepless_scene_base_offer.hpp"
#include "tests/framework/scenes/scenes_fixture.hpp"

namespace {

using scenes_test::FakeOffer;
using scenes_test::ScenesTest;
using Zorv::OfferReply;
using Zorv::SceneManagement::SceneLoaderBase;
using Zorv::SceneManagement::SceneOfferBase;
using Zorv::SceneManagement::SleeplessSceneBaseOffer;

using Calls = std::vector<std::string>;

// A FakeOffer writes its name into calls when it is asked, so the expected list shows both the
// order of the walk and the offer at which it stopped. ShowWithAds and ShownNoAds both end the
// walk: when the middle offer answers ShowWithAds, calls holds high and mid, and low is not asked.
TEST_F(ScenesTest, OffersAreAskedByDescendingPriorityUntilOneShows) {
    struct Case {
        const char* name;
        OfferReply low, mid, high;
        // The throwing offer would have replied ShownNoAds. The result is low's ShowWithAds
        // instead, which proves that the exception counts as a pass and the walk goes on.
        bool midThrows;
        Calls expected;
        OfferReply result;
    };
    const std::vector<Case> cases = {
        {"all skip",
         OfferReply::Skipped,
         OfferReply::Skipped,
         OfferReply::Skipped,
         false,
         {"high", "mid", "low"},
         OfferReply::Skipped},
        {"middle shows an ad",
         OfferReply::Skipped,
         OfferReply::ShowWithAds,
         OfferReply::Skipped,
         false,
         {"high", "mid"},
         OfferReply::ShowWithAds},
        {"highest redirects",
         OfferReply::Skipped,
         OfferReply::Skipped,
         OfferReply::ShownNoAds,
         false,
         {"high"},
         OfferReply::ShownNoAds},
        {"a throwing offer is passed over",
         OfferReply::ShowWithAds,
         OfferReply::ShownNoAds,
         OfferReply::Skipped,
         true,
         {"high", "mid", "low"},
         OfferReply::ShowWithAds},
    };
    for (const Case& c : cases) {
        // The offer list is static, so without this reset the offers of one case would be asked
        // again in the next and add their names to calls.
        SceneLoaderBase::ResetForTests();
        calls.clear();
        h.ClearLogs();
        auto mid = std::make_shared<FakeOffer>("mid", 50, c.mid, calls);
        mid->throws = c.midThrows;
        // Added out of order: the list sorts itself.
        AddOffer(mid);
        AddOffer(std::make_shared<FakeOffer>("high", 80, c.high, calls));
        AddOffer(std::make_shared<FakeOffer>("low", -300, c.low, calls));
        EXPECT_EQ(SceneLoaderBase::CheckAllOffers("Home", "Other"), c.result) << c.name;
        EXPECT_EQ(calls, c.expected) << c.name;
        EXPECT_EQ(h.HasLog(engine::LogLevel::Exception, "SceneLoader ► offer"), c.midThrows) << c.name;
        // Only ShownNoAds suspends the transition: the offer has taken over the screen, and Other
        // is kept as the scene to go on to. After ShowWithAds or Skipped the walk leaves no
        // suspended name.
        if (c.result == OfferReply::ShownNoAds) {
            EXPECT_EQ(SceneLoaderBase::GetSuspendedSceneName(), std::optional<std::string>("Other"))
                << c.name;
        } else {
            EXPECT_FALSE(SceneLoaderBase::GetSuspendedSceneName()) << c.name;
        }
    }
}

// The flaky offer stands above steady and would answer ShowWithAds, so a Skipped result means that
// it was not asked at all.
TEST_F(ScenesTest, AnInvalidOfferIsRemovedForGood) {
    auto flaky = std::make_shared<FakeOffer>("flaky", 10, OfferReply::ShowWithAds, calls);
    flaky->valid = false;
    AddOffer(flaky);
    AddOffer(std::make_shared<FakeOffer>("steady", 0, OfferReply::Skipped, calls));
    EXPECT_EQ(SceneLoaderBase::CheckAllOffers("Home", "Other"), OfferReply::Skipped);
    flaky->valid = true;
    EXPECT_EQ(SceneLoaderBase::CheckAllOffers("Home", "Other"), OfferReply::Skipped);
    EXPECT_EQ(calls, (Calls{"steady", "steady"}));
    EXPECT_EQ(SceneLoaderBase::offers()->size(), 1u);
    AddOffer(flaky);  // added again, it is asked again
    EXPECT_EQ(SceneLoaderBase::CheckAllOffers("Home", "Other"), OfferReply::ShowWithAds);
}

// A duplicate is the same instance added twice, not a second offer of the same class: the priority
// test above keeps three FakeOffers side by side.
TEST_F(ScenesTest, EmptyOffersAreNeverKeptAndDuplicatesNotAdded) {
    auto empty = std::make_shared<FakeOffer>("empty", 10, OfferReply::ShowWithAds, calls);
    empty->empty = true;
    auto once = std::make_shared<FakeOffer>("once", 10, OfferReply::Skipped, calls);
    AddOffer(empty);
    AddOffer(once);
    AddOffer(once);
    EXPECT_EQ(SceneLoaderBase::offers()->size(), 1u);
    EXPECT_EQ(SceneLoaderBase::FindOffer<FakeOffer>(), once);
    SceneLoaderBase::RemoveOffers<FakeOffer>();
    EXPECT_TRUE(SceneLoaderBase::offers()->empty());
}

TEST_F(ScenesTest, WithoutOffersTheWalkSkipsAndRecordsThePreviousScene) {
    EXPECT_EQ(SceneLoaderBase::CheckAllOffers("Map", "Other"), OfferReply::Skipped);
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "Map");
    EXPECT_FALSE(SceneLoaderBase::GetSuspendedSceneName());
}

TEST_F(ScenesTest, LeavingAnOffersSceneKeepsThePreviousScene) {
    auto rate = std::make_shared<FakeOffer>("rate", 50, OfferReply::Skipped, calls);
    rate->ownScene = "RateMeScene";
    AddOffer(rate);
    SceneLoaderBase::CheckAllOffers("Map", "RateMeScene");
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "Map");
    // The scene being left belongs to an offer in the list, so it is not recorded. Without this
    // rule a way back would lead to the offer's scene instead of Map.
    SceneLoaderBase::CheckAllOffers("RateMeScene", "Other");
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "Map");
}

// --- the offer base ---

class RateOffer : public SceneOfferBase {
public:
    int priority() const override { return 50; }
    std::string OfferScene() override { return scene; }
    Zorv::SceneList ScenesList() override { return scenes; }
    std::string OfferName() const override { return "RateOffer"; }
    OfferReply OnShow(const std::string& current) override {
        ++shows;
        return decline ? OfferReply::Skipped : SceneOfferBase::OnShow(current);
    }
    std::string scene = "RateMe";
    Zorv::SceneList scenes = std::vector<std::string>{"Home"};
    bool decline = false;
    int shows = 0;
};

class OfferBaseTest : public ScenesTest {
protected:
    void SetUp() override {
        ScenesTest::SetUp();
        // An offer whose scene is not in the build counts as empty, and the list does not keep
        // empty offers, so RateOffer needs this registration to be asked at all.
        engine::SceneManager::RegisterScene("RateMe", [](engine::Scene) {});
    }
};

TEST_F(OfferBaseTest, ARedirectShowsTheOffersSceneThenCompletingGoesOnToTheTarget) {
    auto rate = std::make_shared<RateOffer>();
    AddOffer(rate);
    auto handler = SceneLoaderBase::SwitchToScene("Other", 0.f);
    // The first idle moment comes with RateMe loaded, not Other: the redirect is a whole
    // transition of its own, and the wanted target waits as the suspended scene until OnComplete.
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(rate->shows, 1);
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "RateMe");
    EXPECT_EQ(SceneLoaderBase::GetSuspendedSceneName(), std::optional<std::string>("Other"));
    rate->OnComplete();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Other");
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "Home");
    EXPECT_EQ(rate->shows, 1);
}

TEST_F(OfferBaseTest, ADecliningOfferDoesNotRedirect) {
    auto rate = std::make_shared<RateOffer>();
    rate->decline = true;
    AddOffer(rate);
    SceneLoaderBase::SwitchToScene("Other", 0.f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(rate->shows, 1);
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Other");
}

TEST_F(OfferBaseTest, TheIntervalRunsFromTheLastCompletion) {
    RateOffer rate;
    rate.last_show_time = engine::Time::time();
    struct Case {
        float offset;
        bool passed;
    };
    for (Case c : {Case{-1.f, true}, Case{0.f, false}, Case{1.f, false}}) {
        // The time since completion is the interval minus the offset. An offset of -1 gives one
        // second more than the interval and passes; 0 gives exactly the interval and 1 gives a
        // second less, and both are refused, so the comparison is strict.
        rate.last_show_time = engine::Time::time() - SceneOfferBase::default_interval + c.offset;
        EXPECT_EQ(rate.IsDelayShowPassed("Home"), c.passed) << c.offset;
    }
    EXPECT_TRUE(RateOffer().IsDelayShowPassed("Home"));  // never completed: shows at once
}

TEST_F(OfferBaseTest, WhenItMayShow) {
    struct Case {
        const char* name;
        std::string current, target;
        bool sameSceneAllowed;
        engine::NetworkReachability net;
        OfferReply expected;
    };
    const auto wifi = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    const std::vector<Case> cases = {
        {"leaving a listed scene", "Home", "Other", false, wifi, OfferReply::ShownNoAds},
        {"leaving an unlisted scene", "Other", "Home", false, wifi, OfferReply::Skipped},
        {"same scene", "Home", "Home", false, wifi, OfferReply::Skipped},
        {"same scene allowed", "Home", "Home", true, wifi, OfferReply::ShownNoAds},
        {"offline", "Home", "Other", false, engine::NetworkReachability::NotReachable, OfferReply::Skipped},
        {"straight into the offer's scene", "Home", "RateMe", false, wifi, OfferReply::Skipped},
    };
    // A new offer for each row keeps the interval out of the picture, as it has not been completed
    // yet. TryShow is called on it directly, so the replies come from the offer's own conditions
    // and not from the list.
    for (const Case& c : cases) {
        RateOffer rate;
        rate.allowOnSameScene = c.sameSceneAllowed;
        engine::Application::SetInternetReachabilityForTests(c.net);
        EXPECT_EQ(rate.TryShow(c.current, c.target), c.expected) << c.name;
    }
    engine::Application::SetInternetReachabilityForTests(wifi);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "You can't call transition to RateMe!"));
}

TEST_F(OfferBaseTest, AnOfferWithoutItsSceneOrListIsEmpty) {
    RateOffer missing;
    missing.scene = "NotInBuild";
    EXPECT_TRUE(missing.IsEmpty());
    RateOffer noList;
    // This takes the list itself away, which is a different state from a list that names no
    // scenes.
    noList.scenes.reset();
    EXPECT_TRUE(noList.IsEmpty());
    EXPECT_FALSE(RateOffer().IsEmpty());
}

std::shared_ptr<Zorv::ISceneOffer> MakeRegisteredRate() {
    return std::make_shared<RateOffer>();
}
std::shared_ptr<Zorv::ISceneOffer> MakeBrokenOffer() {
    throw std::runtime_error("no constructor");
}

TEST_F(OfferBaseTest, RegisteredOfferClassesAreCreatedOnceWhenTheListIsFirstNeeded) {
    SceneLoaderBase::RegisterSceneOffer("Tests::RateOffer", &MakeRegisteredRate);
    SceneLoaderBase::RegisterSceneOffer("Tests::Broken", &MakeBrokenOffer);
    // Registration only stores the factory. The list does not exist until something asks for it;
    // FindOffer is that first need here and runs the factories.
    EXPECT_FALSE(SceneLoaderBase::offers());
    auto found = SceneLoaderBase::FindOffer<RateOffer>();
    ASSERT_TRUE(found);
    // The same pointer comes back, so the factories did not run again. A list of one entry shows
    // that the broken factory left no null entry behind.
    EXPECT_EQ(SceneLoaderBase::FindOffer<RateOffer>(), found);
    EXPECT_EQ(SceneLoaderBase::offers()->size(), 1u);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "SceneLoader ► create offer"));
    SceneLoaderBase::UnregisterSceneOffer("Tests::RateOffer");
    SceneLoaderBase::UnregisterSceneOffer("Tests::Broken");
}

// --- screen sleep ---

class Sleepless : public SleeplessSceneBaseOffer {
public:
    Zorv::SceneList ScenesList() override { return scenes; }
    bool IsNeverSleepScreen() override { return never; }
    std::string OfferName() const override { return "Sleepless"; }
    Zorv::SceneList scenes = std::vector<std::string>{"Game"};
    bool never = false;
};

TEST(SleeplessOffer, SetsTheSleepTimeoutForTheTarget) {
    struct Case {
        const char* current;
        const char* target;
        int before, after;
    };
    // Entering the listed Game keeps the screen awake, leaving it puts the timeout back to 60, and
    // a move between unlisted scenes leaves the 30 alone.
    for (const Case& c : std::vector<Case>{{"Map", "Game", 60, engine::SleepTimeout::NeverSleep},
                                           {"Game", "Map", engine::SleepTimeout::NeverSleep, 60},
                                           {"Map", "Map", 30, 30}}) {
        engine::Screen::SetSleepTimeout(c.before);
        Sleepless offer;
        EXPECT_EQ(offer.TryShow(c.current, c.target), OfferReply::Skipped);
        EXPECT_EQ(engine::Screen::sleepTimeout(), c.after) << c.current << "->" << c.target;
    }
    Sleepless never;
    never.never = true;
    engine::Screen::SetSleepTimeout(60);
    // IsEmpty is not a plain query here. When the screen is to stay awake everywhere there is
    // nothing to switch per scene, so the offer sets NeverSleep at this point and reports itself
    // empty.
    EXPECT_TRUE(never.IsEmpty());
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
    Sleepless emptied;
    emptied.scenes = std::vector<std::string>{};
    // IsValid has a side effect as well: without scenes to watch the offer is invalid, and the
    // timeout goes back to 60. The NeverSleep left by the check above is the starting state, so
    // the order of these blocks matters.
    EXPECT_FALSE(emptied.IsValid());
    EXPECT_EQ(engine::Screen::sleepTimeout(), 60);
}

// --- the offers simulation ---

TEST_F(OfferBaseTest, TheOffersSimulationShowsTheOfferSceneOnTopAndRemovesItOnCompletion) {
    engine::SceneManager::RegisterScene("RateMe", [](engine::Scene) {
        engine::GameObject::Create("Listener").AddComponent<engine::AudioListener>();
    });
    auto rate = std::make_shared<RateOffer>();
    AddOffer(rate);
    int callbacks = 0;
    SceneLoaderBase::SimulateTransition(
        "Home", [&] { ++callbacks; }, 0.f);
    // Waiting for idle would not work here, since the service stays busy for as long as the
    // offer's scene is up.
    ASSERT_TRUE(h.RunUntil([] { return SceneLoaderBase::GetCurrentSceneName() == "RateMe"; }, 5.f));
    h.Step(2);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("Home").isLoaded());
    auto roots = engine::SceneManager::GetSceneByName("RateMe").GetRootGameObjects();
    ASSERT_EQ(roots.size(), 1u);
    auto* listener = roots[0]->GetComponent<engine::AudioListener>();
    ASSERT_TRUE(listener);
    // Home is still loaded below, so the listener that came with the offer's scene is switched
    // off; otherwise two could be listening at once.
    EXPECT_FALSE(listener->enabled());
    rate->OnComplete();
    ASSERT_TRUE(RunUntilIdle());
    // Two more frames give a second callback the chance to show up before the count is read.
    h.Step(2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("RateMe").isLoaded());
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Home");
}

}  // namespace
