// The game's scene loader: the facade over the transition service, the scene button, the game's
// offers (screen sleep, interstitial) and real transitions with every ad outcome, simulated
// transitions, and the loading widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app_services/ads/interstitial_ads_offer.hpp"
#include "app_services/ads/small_banner_lifecycle.hpp"
#include "app_services/scene_loader/game_scene_registration.hpp"
#include "app_services/scene_loader/go_to_scene_button.hpp"
#include "app_services/scene_loader/loading_widgets.hpp"
#include "app_services/scene_loader/scene_loader.hpp"
#include "app_services/scene_loader/sleepless_scene_offer.hpp"
#include "app_services/scene_loader/switch_back_to_scene.hpp"
#include "framework/app_events/key_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/analytics/analytics_manager.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/scenes/transition_handler.hpp"
#include "tests/app_services/ads/ads_fixture.hpp"

namespace {

using ads_test::AdsTest;
using engine::AdType;
using Zorv::AdsManager;
using Zorv::OfferReply;
using Zorv::SceneLoader;
using Zorv::Scenes;
using Zorv::ADS::AdPosition;
using Zorv::ADS::Core::AdsInterop;
using Zorv::SceneManagement::InterstitialAdsOffer;
using Zorv::SceneManagement::SceneLoaderBase;

// Tests the game's scene loader on a harness with a test ad network, from single calls up to whole
// transitions. The fixture registers empty scenes and the game's offers; a test then either loads
// a scene directly with Enter, which runs no transition, or asks for a switch and steps frames
// until the loader is idle. The derived fixture counts those frames to show that an ad holds the
// transition up only while it lasts. The loader, the key listener and the analytics mode are
// static state shared between tests, so they are reset around the tests that use them.
class SceneLoaderTest : public AdsTest {
public:
    // The loader is reset before anything is registered, so the scenes and offers land on cleared
    // state. They are in place by the time the base set-up runs.
    void SetUp() override {
        SceneLoader::ResetForTests();
        // "None" is registered as a real scene because the facade test enters it by name, although
        // as a member of Scenes it stands for no target.
        for (const char* scene : {"InitScene", "None", "MainMenu", "GameMap", "Minigame7", "RateMeScene", "HomeADSBox"}) {
            engine::SceneManager::RegisterScene(scene, [](engine::Scene) {});
        }
        Zorv::SceneManagement::RegisterGameSceneOffers();
        AdsTest::SetUp();
    }
    void TearDown() override {
        SceneLoader::ResetForTests();
        AdsTest::TearDown();
    }
    // Loads `scene` directly (no transition) and lets it start.
    void Enter(const std::string& scene) {
        // The load takes effect within the next frame, hence the step before the check. A failed
        // ASSERT here only leaves this helper; the calling test runs on in the wrong scene, with
        // the failure recorded.
        engine::SceneManager::LoadScene(scene);
        h.Step();
        ASSERT_EQ(SceneLoaderBase::GetCurrentSceneName(), scene);
    }
};

// --- the facade ---

TEST_F(SceneLoaderTest, TheCurrentSceneReadsAsAMemberOfTheSceneList) {
    struct Case {
        const char* scene;
        Scenes expected;
    };
    // Two names that don't match a member exactly: "mainMENU" differs from MainMenu in case alone
    // and must still be recognised, while "Workshop" matches nothing and must read as None.
    engine::SceneManager::RegisterScene("mainMENU", [](engine::Scene) {});
    engine::SceneManager::RegisterScene("Workshop", [](engine::Scene) {});
    for (const Case& c : std::vector<Case>{{"InitScene", Scenes::None},
                                           {"None", Scenes::None},
                                           {"GameMap", Scenes::GameMap},
                                           {"mainMENU", Scenes::MainMenu},
                                           {"Workshop", Scenes::None}}) {
        Enter(c.scene);
        EXPECT_EQ(SceneLoader::GetCurrentScene(), c.expected) << c.scene;
    }
    // Reading an unknown name as None is a normal answer, so it must not log anything.
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Warning) + h.CountLogs(engine::LogLevel::Error), 0);
}

TEST_F(SceneLoaderTest, ASwitchByMemberRequestsTheScenesNameWithTheDefaultFade) {
    // A negative duration asks for the default: the handler must carry the transition_duration of
    // the settings, not -1.
    auto handler = SceneLoader::SwitchToScene(Scenes::GameMap, -1.f);
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->target_scene, "GameMap");
    EXPECT_FLOAT_EQ(handler->fade_in_duration, Zorv::ZorvSettings::settings().transition_duration);
    // A second request while it runs is refused and answers with the running transition.
    EXPECT_EQ(SceneLoader::SwitchToScene(Scenes::Minigame7, 0.f), handler);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, SceneLoaderBase::kBusyError));
    ASSERT_TRUE(RunUntilIdle());
    // The refused request left no trace: its target Minigame7 isn't queued, and the walk ends in
    // the scene asked for first.
    EXPECT_EQ(SceneLoader::GetCurrentScene(), Scenes::GameMap);
    // None is no target.
    EXPECT_FALSE(SceneLoader::SwitchToScene(Scenes::None, 0.f));
    // The request for None gave back an empty handler, and it must not leave the service marked as
    // loading either, or later switches would be refused as busy.
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
}

TEST_F(SceneLoaderTest, SceneLoadedHandlersHearEachActiveSceneChangeWhileSubscribed) {
    std::vector<std::pair<Scenes, Scenes>> first, second;
    // The delegates are kept in variables because removal needs the same delegate that was added.
    auto a = SceneLoader::OnSceneLoadedDelegate::Lambda([&](Scenes from, Scenes to) { first.push_back({from, to}); });
    auto b = SceneLoader::OnSceneLoadedDelegate::Lambda([&](Scenes from, Scenes to) { second.push_back({from, to}); });
    // The facade listens to scene changes only while it has a handler: the first add starts it,
    // removing one of two keeps it going, and removing the last stops it.
    EXPECT_FALSE(SceneLoader::IsListeningToSceneChanges());
    SceneLoader::AddOnSceneLoaded(a);
    SceneLoader::AddOnSceneLoaded(b);
    EXPECT_TRUE(SceneLoader::IsListeningToSceneChanges());
    Enter("GameMap");
    SceneLoader::RemoveOnSceneLoaded(a);
    EXPECT_TRUE(SceneLoader::IsListeningToSceneChanges());
    Enter("Minigame7");
    SceneLoader::RemoveOnSceneLoaded(b);
    EXPECT_FALSE(SceneLoader::IsListeningToSceneChanges());
    // Nobody is subscribed by now, so this change must appear in neither list below.
    Enter("GameMap");
    using Change = std::pair<Scenes, Scenes>;
    // The scene active before the first Enter has no member, so the first change is reported as
    // coming from None.
    EXPECT_EQ(first, (std::vector<Change>{{Scenes::None, Scenes::GameMap}}));
    EXPECT_EQ(second, (std::vector<Change>{{Scenes::None, Scenes::GameMap}, {Scenes::GameMap, Scenes::Minigame7}}));
}

TEST_F(SceneLoaderTest, BannerOverridesReachTheLifecycle) {
    Zorv::ADS::SmallBannerLifecycle::StaticAwake();
    SceneLoader::OverrideBannerSettings(false, AdPosition::TopLeft);
    // The flag isn't stored as a bool: false arrives in allow_next_show as -1.
    EXPECT_EQ(AdsManager::smallBannerLifecycle()->allow_next_show, -1);
    EXPECT_EQ(AdsManager::smallBannerLifecycle()->next_show_pos, AdPosition::TopLeft);
}

// --- the scene button ---

TEST_F(SceneLoaderTest, TheSceneButtonSwitchesToItsTarget) {
    struct Case {
        const char* safeTarget;
        Scenes target;
        bool interactable;
        const char* expected;  // "" when nothing switches
    };
    // The three rows are the order of choice: a non-empty safeTarget wins over target, an empty
    // one falls back to target, and a button that isn't interactable does nothing whatever its
    // target is.
    for (const Case& c : std::vector<Case>{{"Minigame7", Scenes::MainMenu, true, "Minigame7"},
                                           {"", Scenes::MainMenu, true, "MainMenu"},
                                           {"", Scenes::GameMap, false, ""}}) {
        SCOPED_TRACE(std::string(c.safeTarget) + "/" + Zorv::ToString(c.target));
        // Any value but 0 would do. It lets the checks tell a click that reset the mode from one
        // that was ignored.
        Zorv::AnalyticsManager::game_mode = 3;
        auto& object = engine::GameObject::Create("Button");
        object.AddComponent<engine::Button>().SetInteractable(c.interactable);
        auto& button = object.AddComponent<Zorv::SceneManagement::GoToSceneButton>();
        button.safeTarget = c.safeTarget;
        button.target = c.target;
        button.resetGameMode = true;
        // The handler is called directly, without a tap on screen, so it's the component's own
        // look at the Button that has to stop the third case.
        engine::PointerEventData click;
        button.OnPointerClick(click);
        if (*c.expected) {
            ASSERT_TRUE(SceneLoaderBase::IsLoadingLevel());
            EXPECT_EQ(SceneLoaderBase::GetTransitionHandler()->target_scene, c.expected);
            EXPECT_FLOAT_EQ(SceneLoaderBase::GetTransitionHandler()->fade_in_duration,
                            Zorv::ZorvSettings::settings().transition_duration);
            EXPECT_EQ(Zorv::AnalyticsManager::game_mode, 0);
            ASSERT_TRUE(RunUntilIdle());
            EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), c.expected);
        } else {
            EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
            EXPECT_EQ(Zorv::AnalyticsManager::game_mode, 3);
            // No scene was switched, so no load clears this button away; it has to be removed by
            // hand.
            engine::Destroy(object);
        }
    }
    // The mode is static and outlives the test, so it goes back to 0 for the tests that follow.
    Zorv::AnalyticsManager::game_mode = 0;
}

// --- the back key ---

TEST_F(SceneLoaderTest, EscapeSwitchesOnceWhileTheComponentIsActive) {
    Zorv::KeyListener::ResetForTests();
    Enter("GameMap");
    std::vector<Scenes> arrivals;
    SceneLoader::AddOnSceneLoaded(
        SceneLoader::OnSceneLoadedDelegate::Lambda([&](Scenes, Scenes to) { arrivals.push_back(to); }));
    auto& object = engine::GameObject::Create("Back");
    // The object has to outlive the scene changes it causes, since the same component must hear
    // the later presses too.
    engine::DontDestroyOnLoad(object);
    auto& back = object.AddComponent<Zorv::SceneManagement::SwitchBackToScene>();
    back.target_scene = Scenes::MainMenu;
    // A key other than Escape must not start a switch.
    back.ProcessKey(engine::KeyCode::Space);
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
    h.Key(engine::KeyCode::Escape);
    ASSERT_TRUE(SceneLoaderBase::IsLoadingLevel());
    h.Key(engine::KeyCode::Escape);  // during the transition: not raised
    ASSERT_TRUE(RunUntilIdle());
    // A single arrival shows that the second press, made during the transition, neither started
    // nor queued another switch.
    EXPECT_EQ(arrivals, (std::vector<Scenes>{Scenes::MainMenu}));
    // A scene name wins over the member.
    back.sceneName = "Minigame7";
    // target_scene is still MainMenu here, so arriving in Minigame7 can only come from sceneName.
    h.Key(engine::KeyCode::Escape);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(arrivals, (std::vector<Scenes>{Scenes::MainMenu, Scenes::Minigame7}));
    // Deactivated, it no longer hears the key.
    object.SetActive(false);
    h.Key(engine::KeyCode::Escape);
    h.Step(2);
    EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(arrivals.size(), 2u);
    Zorv::KeyListener::ResetForTests();
}

// --- the game's offers ---

TEST_F(SceneLoaderTest, TheScreenNeverSleepsInTheMapAndTheGames) {
    auto offer = SceneLoaderBase::FindOffer<Zorv::SceneManagement::SleeplessSceneOffer>();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->priority(), 80);
    // Compared as a vector, so the order counts as well as the names.
    const std::vector<std::string> expected = {
        "Minigame9",  "Minigame10",  "GameMap",      "Minigame1_part1", "Minigame2",      "Minigame2Welding",
        "Minigame2Final", "Minigame3", "Minigame4",  "Minigame5",       "Minigame6",      "Minigame7",
        "Minigame8",  "Minigame11",  "Minigame12",   "Minigame13",      "Minigame14",     "LevelChooser",
        "Minigame5_1", "Minigame5_2", "Minigame5_3", "Minigame5Intro",  "Minigame5Outro", "Minigame1_part2",
        "Minigame4_Intro", "Minigame4_Outro"};
    EXPECT_EQ(offer->slepless_scenes, expected);
    EXPECT_EQ(*offer->ScenesList(), expected);
    // Every member but these six never sleeps.
    const std::set<std::string> sleeping = {"None", "Push", "RateMeScene", "MainMenu", "NewAdsDemo", "HomeADSBox"};
    // Exactly one of the two lists must hold each member: for GameMap, listed is true and sleeping
    // false. A member added to Scenes fails here until it is put in one of them.
    for (const auto& member : Zorv::EnumInfo<Scenes>::Members()) {
        const bool listed = std::find(expected.begin(), expected.end(), member.name) != expected.end();
        EXPECT_NE(listed, sleeping.contains(std::string(member.name))) << member.name;
    }
    // Through a real transition: the screen stays awake in the map.
    engine::Screen::SetSleepTimeout(60);
    SceneLoader::SwitchToScene(Scenes::GameMap, 0.f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
    // MainMenu isn't on the list, so leaving the map must bring back the 60 set before the first
    // switch, not some default.
    SceneLoader::SwitchToScene(Scenes::MainMenu, 0.f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(engine::Screen::sleepTimeout(), 60);
}

TEST_F(SceneLoaderTest, NoInterstitialFollowsTheExcludedScenes) {
    CreateAndLoad();
    auto offer = SceneLoaderBase::FindOffer<InterstitialAdsOffer>();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->priority(), -300);
    EXPECT_FALSE(offer->IsEmpty());
    EXPECT_EQ(offer->not_allowed_interstitial, (std::set<std::string>{"None", "MainMenu", "RateMeScene", "HomeADSBox"}));
    struct Case {
        const char* leaving;
        OfferReply reply;
    };
    // InitScene is skipped although the set above doesn't hold it. Workshop, which the facade
    // reads as None, still gets an ad, so a name without a member isn't treated like the excluded
    // "None".
    for (const Case& c : std::vector<Case>{{"InitScene", OfferReply::Skipped},
                                           {"None", OfferReply::Skipped},
                                           {"MainMenu", OfferReply::Skipped},
                                           {"RateMeScene", OfferReply::Skipped},
                                           {"HomeADSBox", OfferReply::Skipped},
                                           {"GameMap", OfferReply::ShowWithAds},
                                           {"Minigame7", OfferReply::ShowWithAds},
                                           {"Workshop", OfferReply::ShowWithAds}}) {
        EXPECT_EQ(offer->TryShow(c.leaving, "Minigame7"), c.reply) << c.leaving;
        EXPECT_EQ(AdsInterop::isFullscreenAdVisible(), c.reply == OfferReply::ShowWithAds) << c.leaving;
        // The ad must be closed and the next one loaded before the following row, because a
        // visible or missing ad would make an allowed scene skip as well.
        if (AdsInterop::isFullscreenAdVisible()) {
            h.Step();
            ASSERT_TRUE(network->PressCloseButton());
            ASSERT_TRUE(h.RunUntil([&] { return network->IsReady(AdType::Interstitial) && !AdsInterop::isFullscreenAdVisible(); }, 2.f));
        }
    }
    // With an ad on screen already (a rewarded video), the offer skips and the warning says why.
    ASSERT_TRUE(AdsManager::ShowRewardedVideoAd());
    // Leaving GameMap got an ad in the table above, so the skip here comes from the ad on screen
    // and not from the scene.
    EXPECT_EQ(offer->TryShow("GameMap", "Minigame7"), OfferReply::Skipped);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "Show Interstitial failed: Fullscreen Ad already visible"));
}

TEST_F(SceneLoaderTest, InTheFirstSecondsThereIsNoManagerAndTheTransitionGoesOn) {
    // GameMap allows interstitials, so the offer gets as far as asking for one. No manager was
    // created in this test; the warning below proves the attempt, and the arrival proves that its
    // failure doesn't block the switch.
    Enter("GameMap");
    SceneLoader::SwitchToScene(Scenes::Minigame7, 0.f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(SceneLoader::GetCurrentScene(), Scenes::Minigame7);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "Show Interstitial failed: Ads Manager bridge not found"));
}

// --- real transitions with an interstitial: nothing stays dark ---

class AdTransitionTest : public SceneLoaderTest {
public:
    // Frames from the switch until "Minigame7" is the active scene and the service is idle.
    int FramesToArrive(int limit = 3000) {
        // Counts from 1, the first frame after the request. The new scene being active isn't
        // enough: the service must be idle too. The limit leaves room for the longest case, 1806
        // frames.
        SceneLoader::SwitchToScene(Scenes::Minigame7, 0.f);
        for (int frame = 1; frame <= limit; ++frame) {
            h.Step();
            if (SceneLoader::GetCurrentScene() == Scenes::Minigame7 && !SceneLoaderBase::IsLoadingLevel()) return frame;
        }
        // No case expects -1, so a transition that hangs fails the frame comparison instead of
        // looping for ever.
        return -1;
    }
};

TEST_F(AdTransitionTest, EveryWayTheAdEndsLetsTheTransitionFinish) {
    struct Case {
        const char* name;
        float autoClose;  // seconds on screen before the ad closes itself
        bool failShow;
        bool fill;
        int frames;       // from the switch to the new scene, the service idle
        bool adShown;
    };
    // With a fade of 0 the bare transition takes 5 frames. Waiting for an ad that fails or closes
    // at once costs one more, 6, and 30 s on screen adds 30 * 60 = 1800, giving 1806.
    const std::vector<Case> cases = {
        // Skipped: the transition goes straight on.
        {"no interstitial loaded", 0.f, false, false, 5, false},
        // The failure report comes one frame later and releases the wait.
        {"the show fails at once", 0.f, true, true, 6, false},
        {"the ad closes at once", 0.001f, false, true, 6, true},
        // 30 s at 60 frames a second on top.
        {"the ad stays up for 30 s", 30.f, false, true, 1806, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        network->SetTimings({.loadSeconds = 0.1f, .rewardSeconds = 1.f, .retrySeconds = 30.f, .autoCloseSeconds = c.autoClose});
        network->SetFillForTests(AdType::Interstitial, c.fill);
        Enter("GameMap");
        AdsManager::CreateManager();
        // The load takes 0.1 s, so after 0.3 s the interstitial is ready or, without fill, has
        // been refused. The next retry is 30 s away and can't load one during a short case.
        h.RunFor(0.3f);
        if (c.failShow) network->FailNextShowForTests(AdType::Interstitial, "the network broke");
        int shown = 0;
        AdsManager::OnInterstitialShown() += Zorv::SafeEvent<void()>::Handler::Lambda([&] { ++shown; });
        EXPECT_EQ(FramesToArrive(), c.frames);
        EXPECT_EQ(network->fullscreenAd().visible, false);
        EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
        // The event counts the failing show as well: that case has fill, so shown is 1 though no
        // ad appeared. Only the mediation checked next tells a real showing from a failed one.
        EXPECT_EQ(shown, c.fill ? 1 : 0);
        EXPECT_EQ(network->LastActiveMediation(AdType::Interstitial).empty(), !c.adShown);
    }
}

TEST_F(AdTransitionTest, WhileTheAdIsUpTheScreenStaysDarkAndTheSceneIsNotLoaded) {
    // No auto-close time is given, so the ad stays until the test presses its close button.
    network->SetTimings({.loadSeconds = 0.1f, .rewardSeconds = 1.f, .retrySeconds = 30.f});
    Enter("GameMap");
    CreateAndLoad();
    SceneLoader::SwitchToScene(Scenes::Minigame7, 0.f);
    // Far longer than the 6 frames a transition needs when its ad closes at once, so only the open
    // ad can still be holding it.
    h.RunFor(10.f);
    EXPECT_TRUE(network->fullscreenAd().visible);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(SceneLoader::GetCurrentScene(), Scenes::GameMap);
    ASSERT_TRUE(network->PressCloseButton());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(SceneLoader::GetCurrentScene(), Scenes::Minigame7);
}

TEST_F(SceneLoaderTest, ASimulatedTransitionShowsAnInterstitialWhenAsked) {
    Enter("GameMap");
    CreateAndLoad();
    for (bool showAds : {false, true}) {
        SCOPED_TRACE(showAds);
        int obscured = 0;
        // A simulated transition darkens and clears the screen without loading a scene; the
        // callback must run once, with or without an ad.
        SceneLoader::SimulateTransition([&] { ++obscured; }, showAds, 0.f);
        // With no fade, three frames are enough to reach the point where the ad is shown.
        h.Step(3);
        EXPECT_EQ(network->fullscreenAd().visible, showAds);
        if (showAds) {
            EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
            ASSERT_TRUE(network->PressCloseButton());
        }
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(obscured, 1);
        EXPECT_EQ(SceneLoader::GetCurrentScene(), Scenes::GameMap);
        // The ad shown in the second round is used up, so this also checks that a new one loads
        // after it.
        ASSERT_TRUE(h.RunUntil([&] { return network->IsReady(AdType::Interstitial); }, 2.f));
    }
}

// --- the loading widgets ---

TEST_F(SceneLoaderTest, TheLoadingWidgetsShowTheProgressAndStartEmptyOnEachActivation) {
    auto& canvas = engine::RectTransform::Create("Widgets");
    auto& ring = engine::RectTransform::Create("Ring", &canvas);
    auto& ringImage = ring.gameObject().AddComponent<engine::Image>();
    auto& indicator = ring.gameObject().AddComponent<Zorv::SceneManagement::LoadingIndicator>();
    auto& label = engine::RectTransform::Create("Percent", &canvas);
    auto& text = label.gameObject().AddComponent<engine::Text>();
    label.gameObject().AddComponent<Zorv::SceneManagement::LoadingPercent>();
    auto& bar = engine::RectTransform::Create("Bar", &canvas);
    bar.gameObject().AddComponent<Zorv::SceneManagement::LoadingProgressRect>();
    // Nothing here assigns this field; the component must have found the Image on its own object.
    ASSERT_TRUE(indicator.indicator);

    struct Case {
        float progress;
        const char* percent;
    };
    for (const Case& c : std::vector<Case>{{0.f, "0.0%"}, {0.453f, "45.3%"}, {0.5f, "50.0%"}, {0.999f, "99.9%"}, {1.f, "100.0%"}}) {
        // The widgets are checked without stepping a frame, so a report must reach them within
        // this call. The percentage keeps one decimal: 0.453 gives "45.3%", and 0.999 stays
        // "99.9%" instead of rounding up to 100.
        SceneLoaderBase::ChangeLoadProgress(c.progress);
        EXPECT_FLOAT_EQ(ringImage.fillAmount(), c.progress);
        EXPECT_EQ(text.text, c.percent);
        EXPECT_EQ(bar.anchorMax(), engine::Vector2(c.progress, 1.f));
        EXPECT_EQ(Zorv::SceneManagement::LoadingPercent::Format(c.progress), c.percent);
    }
    // Off: they no longer follow. On again: empty until the next report.
    canvas.gameObject().SetActive(false);
    SceneLoaderBase::ChangeLoadProgress(0.2f);
    // Still 1 from the last row of the table: the 0.2 reported while the widgets were off was not
    // taken in.
    EXPECT_FLOAT_EQ(ringImage.fillAmount(), 1.f);
    canvas.gameObject().SetActive(true);
    // Activation empties them, so neither the old 1 nor the missed 0.2 shows. The label becomes
    // blank rather than "0.0%", and the bar's right anchor returns to 0.
    EXPECT_FLOAT_EQ(ringImage.fillAmount(), 0.f);
    EXPECT_EQ(text.text, "");
    EXPECT_EQ(bar.anchorMax(), engine::Vector2(0.f, 1.f));
    SceneLoaderBase::ChangeLoadProgress(0.25f);
    EXPECT_EQ(text.text, "25.0%");
}

}  // namespace
