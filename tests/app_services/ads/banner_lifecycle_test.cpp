// The banner lifecycles: the default and the game's rules per scene, the banner hiding while the
// screen darkens and coming back at the next scene's position, one-refresh overrides, views and
// full-screen ads above the banner, one receiver per class, and the banner listeners.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app_services/ads/banner_listener.hpp"
#include "app_services/ads/small_banner_lifecycle.hpp"
#include "app_services/scenes.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "framework/fade/service_fade.hpp"
#include "framework/views/ordered_view.hpp"
#include "tests/app_services/ads/ads_fixture.hpp"

namespace {

using ads_test::AdsTest;
using engine::AdType;
using Zorv::AdsManager;
using Zorv::ADS::AdPosition;
using Zorv::ADS::AdTypeFlags;
using Zorv::ADS::SmallBannerLifecycle;
using Zorv::ADS::Core::AdsInterop;
using Zorv::ADS::Core::BaseBannerLifecycle;
using Zorv::SceneManagement::SceneLoaderBase;

// The scenes these tests really switch to. A test that switches to another one has to add it here;
// scenes that are only passed by name to the lifecycle's rules need no entry.
const std::vector<const char*> kGameScenes = {"MainMenu", "GameMap", "Minigame6", "Minigame4", "Minigame2",
                                              "Minigame11", "Minigame7"};

class BannerTest : public AdsTest {
public:
    // GoogleTest constructs the fixture before it calls SetUp, so the base class finds the start
    // scene already chosen.
    BannerTest() { startScene = "MainMenu"; }
    void SetUp() override {
        // The scenes are registered before the base set-up runs, so the start scene "MainMenu" is
        // known by then. Their loaders are empty because only the names matter to the banner
        // rules.
        for (const char* scene : kGameScenes) engine::SceneManager::RegisterScene(scene, [](engine::Scene) {});
        AdsTest::SetUp();
    }
    // The manager, the game's lifecycle and its first refresh in the start scene.
    void StartGameBanner() {
        // The manager and its ads come first, then the game's lifecycle takes the place of the
        // default one. Its first refresh does not run inside StaticAwake, so the frames that
        // follow are needed before a test may look at the banner.
        CreateAndLoad();
        SmallBannerLifecycle::StaticAwake();
        h.Step(2);
    }
    // Runs a complete transition with a fade time of 0 and gives the new scene one more frame for
    // its refresh. A failed ASSERT here leaves only this helper, not the test that called it, so
    // the test goes on with its next line.
    void Switch(const std::string& scene) {
        SceneLoaderBase::SwitchToScene(scene, 0.f);
        ASSERT_TRUE(RunUntilIdle());
        ASSERT_EQ(SceneLoaderBase::GetCurrentSceneName(), scene);
        h.Step();
    }
    // Fetched anew on every call, since StaticAwake replaces the held lifecycle. A reference kept
    // across such a call would still mean the earlier object.
    BaseBannerLifecycle& lifecycle() { return *AdsManager::smallBannerLifecycle(); }
};

TEST_F(BannerTest, TheDefaultLifecycleShowsTheBannerAtTheBottomCentreOfEveryScene) {
    // StartGameBanner is not called in this test, so the lifecycle found here is still the default
    // one, and its rules can be asked without a manager.
    auto& fallback = lifecycle();
    EXPECT_EQ(fallback.ClassName(), "SmallBannerAdLifecycle");
    for (const char* scene : {"MainMenu", "GameMap", "Minigame6", "HomeADSBox"}) {
        EXPECT_TRUE(fallback.IsVisible(scene)) << scene;
        EXPECT_EQ(fallback.GetPosition(std::string(scene)), AdPosition::BottomCenter) << scene;
    }
    EXPECT_FALSE(fallback.IsVisible("InitScene"));
}

// Visibility and position are separate rules, and a hidden scene has a position as well. Minigame4
// is hidden but answers BottomLeft, which is the place an override uses when it shows the banner
// there.
TEST_F(BannerTest, TheGamesRuleForEachScene) {
    StartGameBanner();
    struct Case {
        const char* scene;
        bool visible;
        AdPosition position;
    };
    const std::vector<Case> cases = {
        {"InitScene", false, AdPosition::BottomCenter},     {"None", true, AdPosition::BottomCenter},
        {"Push", true, AdPosition::BottomCenter},           {"RateMeScene", false, AdPosition::BottomCenter},
        {"MainMenu", true, AdPosition::BottomCenter},       {"NewAdsDemo", true, AdPosition::BottomCenter},
        {"Minigame9", true, AdPosition::BottomCenter},      {"Minigame10", true, AdPosition::BottomCenter},
        {"GameMap", false, AdPosition::BottomCenter},       {"Minigame1_part1", true, AdPosition::BottomCenter},
        {"Minigame2", true, AdPosition::BottomRight},       {"Minigame2Welding", false, AdPosition::BottomCenter},
        {"Minigame2Final", false, AdPosition::BottomCenter}, {"Minigame3", true, AdPosition::BottomCenter},
        {"Minigame4", false, AdPosition::BottomLeft},       {"Minigame5", true, AdPosition::BottomCenter},
        {"Minigame6", true, AdPosition::TopRight},          {"Minigame7", true, AdPosition::BottomCenter},
        {"Minigame8", true, AdPosition::BottomCenter},      {"Minigame11", true, AdPosition::BottomLeft},
        {"Minigame12", true, AdPosition::BottomCenter},     {"Minigame13", true, AdPosition::BottomCenter},
        {"Minigame14", false, AdPosition::BottomCenter},    {"LevelChooser", true, AdPosition::BottomCenter},
        {"Minigame5_1", true, AdPosition::BottomCenter},    {"Minigame5_2", true, AdPosition::BottomCenter},
        {"Minigame5_3", true, AdPosition::BottomCenter},    {"Minigame5Intro", true, AdPosition::BottomLeft},
        {"Minigame5Outro", true, AdPosition::BottomLeft},   {"Minigame1_part2", true, AdPosition::BottomCenter},
        {"HomeADSBox", false, AdPosition::BottomCenter},    {"Minigame4_Intro", false, AdPosition::BottomCenter},
        {"Minigame4_Outro", false, AdPosition::BottomCenter},
    };
    auto& game = lifecycle();
    EXPECT_EQ(game.ClassName(), "SmallBannerLifecycle");
    for (const Case& c : cases) {
        EXPECT_EQ(game.IsVisible(c.scene), c.visible) << c.scene;
        EXPECT_EQ(game.GetPosition(std::string(c.scene)), c.position) << c.scene;
    }
    // The table names every member of the scene list, and the zero scene.
    for (const auto& member : Zorv::EnumInfo<Zorv::Scenes>::Members()) {
        // Looks from the scene list towards the table, so a scene added to the list fails here
        // until it gets a row with its rule.
        EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [&](const Case& c) { return c.scene == member.name; }))
            << member.name;
    }
    // Every member has a row, and the table is one row longer than the list: the extra row is the
    // zero scene. A row for a scene that has left the list would upset this count.
    EXPECT_EQ(cases.size(), Zorv::EnumInfo<Zorv::Scenes>::Members().size() + 1);
    // No scene at all: the banner's current position, once a manager exists.
    network->SetBannerPosition(engine::AdPosition::TopLeft);
    // The position was set on the network directly, past the manager, so the answer must come from
    // the banner itself and not from a value the lifecycle remembers.
    EXPECT_EQ(game.GetPosition(std::nullopt), AdPosition::TopLeft);
}

TEST_F(BannerTest, TheBannerHidesWhileTheScreenDarkensAndTakesTheNextScenesPlace) {
    StartGameBanner();
    ASSERT_TRUE(network->isBannerVisible());
    EXPECT_EQ(network->bannerPosition(), engine::AdPosition::BottomCenter);
    // Filled in by the handler at the moment the screen is fully dark. It starts true and is set
    // back to true before each switch, so a false proves that the handler ran and found the banner
    // gone.
    bool visibleWhenDark = true;
    SceneLoaderBase::AddScreenObscured(
        Zorv::SafeEvent<void()>::Handler::Lambda([&] { visibleWhenDark = network->isBannerVisible(); }));
    struct Step {
        const char* scene;
        bool visible;
        engine::AdPosition position;
    };
    for (const Step& step : std::vector<Step>{{"GameMap", false, engine::AdPosition::BottomCenter},
                                              {"Minigame6", true, engine::AdPosition::TopRight},
                                              {"Minigame2", true, engine::AdPosition::BottomRight},
                                              {"MainMenu", true, engine::AdPosition::BottomCenter}}) {
        visibleWhenDark = true;
        Switch(step.scene);
        EXPECT_FALSE(visibleWhenDark) << step.scene;
        EXPECT_EQ(network->isBannerVisible(), step.visible) << step.scene;
        EXPECT_EQ(AdsManager::GetBannerVisible(), step.visible) << step.scene;
        // The place is compared only for a visible banner; a hidden one may keep an earlier
        // position until it is next shown.
        if (step.visible) EXPECT_EQ(network->bannerPosition(), step.position) << step.scene;
    }
}

// An override is meant for the next refresh alone. The first visit to the scene follows it, the
// second visit follows the scene's own rule. An empty `visible` or an Undefined position leaves
// that half to the scene: Minigame4 is shown by the override but at its own BottomLeft.
TEST_F(BannerTest, AnOverrideLastsOneTransition) {
    StartGameBanner();
    struct Case {
        const char* name;
        std::optional<bool> visible;
        AdPosition pos;
        const char* scene;
        bool shownThen;
        engine::AdPosition at;
        bool shownNext;  // the same scene again, by its own rule
    };
    for (const Case& c : std::vector<Case>{
             {"shown on a hidden scene", true, AdPosition::Undefined, "Minigame4", true, engine::AdPosition::BottomLeft, false},
             {"hidden on a shown scene", false, AdPosition::Undefined, "MainMenu", false, engine::AdPosition::BottomCenter, true},
             {"moved on a shown scene", std::nullopt, AdPosition::TopCenter, "Minigame7", true, engine::AdPosition::TopCenter, true}}) {
        SCOPED_TRACE(c.name);
        // Moves to a neutral scene first, so the switch to the row's scene is a real change even
        // for "MainMenu", where the test starts. It must come before OverrideSettings, because
        // this transition would use the override up.
        Zorv::SceneManagement::SceneLoaderBase::SwitchToScene("Minigame11", 0.f);
        ASSERT_TRUE(RunUntilIdle());
        lifecycle().OverrideSettings(c.visible, c.pos);
        Switch(c.scene);
        EXPECT_EQ(network->isBannerVisible(), c.shownThen);
        if (c.shownThen) EXPECT_EQ(network->bannerPosition(), c.at);
        // 0 and Undefined are the resting values of the two override fields, so nothing is left
        // over for a later refresh.
        EXPECT_EQ(lifecycle().allow_next_show, 0);
        EXPECT_EQ(lifecycle().next_show_pos, AdPosition::Undefined);
        // Leaves the scene and comes back, since the scene's own rule is applied by a new
        // transition.
        Switch("Minigame11");
        Switch(c.scene);
        EXPECT_EQ(network->isBannerVisible(), c.shownNext);
    }
}

// Both rows make the refresh give up before it touches the banner. An override still pending after
// that would surface at some later, unrelated refresh, so it has to be cleared on these paths too.
TEST_F(BannerTest, ARefreshThatStopsEarlyStillEndsTheOverride) {
    StartGameBanner();
    struct Case {
        const char* name;
        AdTypeFlags enabled;
        engine::RuntimePlatform platform;
    };
    for (const Case& c : std::vector<Case>{{"banner disabled", AdTypeFlags::Interstitial, engine::RuntimePlatform::Android},
                                           {"desktop player", AdTypeFlags::Everything, engine::RuntimePlatform::LinuxPlayer}}) {
        SCOPED_TRACE(c.name);
        AdsInterop::SetEnabledAds(c.enabled);
        ASSERT_TRUE(engine::Application::SetPlatform(c.platform));
        lifecycle().OverrideSettings(true, AdPosition::TopLeft);
        lifecycle().RefreshForCurrentScene();
        EXPECT_EQ(lifecycle().allow_next_show, 0);
        EXPECT_EQ(lifecycle().next_show_pos, AdPosition::Undefined);
        // Back to a phone with the banner on: the next refresh follows the scene's own rule.
        AdsInterop::SetEnabledAds(AdTypeFlags::Everything);
        ASSERT_TRUE(engine::Application::SetPlatform(engine::RuntimePlatform::Android));
        lifecycle().RefreshForCurrentScene();
        // The current scene is "MainMenu", whose place is the bottom centre. TopLeft here would
        // mean that the override had survived the refresh that stopped early.
        EXPECT_EQ(network->bannerPosition(), engine::AdPosition::BottomCenter);
    }
    // Read after the loop because each row leaves one of the two messages: the desktop row the
    // first, the row with the banner disabled the second.
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "SmallBannerLifecycle Hidden because current runtime platform not supported!"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "Show banner failed: Banner manager is disabled"));
}

// A dialog above everything else.
class Dialog : public Zorv::IOrderedView {
public:
    void OnVisibilityChanged(bool visible) override { shown = visible; }
    bool shown = false;
};

TEST_F(BannerTest, AViewAboveOrAFullscreenAdHidesTheBannerUntilItIsGone) {
    StartGameBanner();
    Switch("Minigame6");
    ASSERT_TRUE(network->isBannerVisible());
    Dialog dialog;
    dialog.AddView();
    EXPECT_TRUE(dialog.shown);
    // No frame is stepped after AddView, so the banner has to go in the same call; it must not lie
    // over the dialog even for one frame.
    EXPECT_FALSE(network->isBannerVisible());
    // ShouldVisible gives the wish for the scene, which a dialog does not change. IsVisible also
    // takes the views above into account. Keeping the two apart lets the banner return when the
    // dialog goes, without a new transition.
    EXPECT_TRUE(lifecycle().ShouldVisible());
    EXPECT_FALSE(lifecycle().IsVisible());
    dialog.RemoveView();
    EXPECT_TRUE(network->isBannerVisible());
    EXPECT_EQ(network->bannerPosition(), engine::AdPosition::TopRight);

    AdsManager::ShowInterstitial();
    ASSERT_TRUE(AdsInterop::isFullscreenAdVisible());
    // The interstitial hides the banner inside the call as well, while its return waits for the
    // frame that reports the close.
    EXPECT_FALSE(network->isBannerVisible());
    h.Step();
    ASSERT_TRUE(network->PressCloseButton());
    h.Step();
    EXPECT_TRUE(network->isBannerVisible());
    EXPECT_EQ(network->bannerPosition(), engine::AdPosition::TopRight);
}

// Making the lifecycle again swaps the held object but must not add a second fade receiver or
// view. With two receivers every transition would be handled twice, so the counts are taken
// beforehand and compared afterwards.
TEST_F(BannerTest, OneLifecycleOfAClassIsHeldHoweverOftenItIsMade) {
    StartGameBanner();
    const int receivers = Zorv::ServiceFade::ReceiverCount();
    const int views = Zorv::OrderedViewsManager::Count();
    auto first = AdsManager::smallBannerLifecycle();
    SmallBannerLifecycle::StaticAwake();
    SmallBannerLifecycle::StaticAwake();
    EXPECT_NE(AdsManager::smallBannerLifecycle(), first);
    EXPECT_EQ(Zorv::ServiceFade::ReceiverCount(), receivers);
    // The new lifecycle needs its first refresh before the views can be compared; counting earlier
    // could miss a view that is added late.
    h.Step(2);
    EXPECT_EQ(Zorv::OrderedViewsManager::Count(), views);
    EXPECT_TRUE(network->isBannerVisible());
    // Equality is by class.
    SmallBannerLifecycle a, b;
    Zorv::ADS::Core::SmallBannerAdLifecycle other;
    // Two separate objects of one class count as the same receiver and the same view, while an
    // object of the other lifecycle class does not. Equal objects must also share a hash code, or
    // a lookup by hash would miss them.
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(a.IsSameView(b));
    EXPECT_FALSE(a.Equals(other));
    EXPECT_FALSE(other.IsSameView(a));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
}

TEST_F(BannerTest, ABannerAskedForBeforeTheManagerComesOnScreenWhenTheManagerIsMade) {
    SmallBannerLifecycle::StaticAwake();
    // The first refresh has to be over before the banner is asked for; coming later, it could put
    // the rule of "MainMenu" in place of the requested TopLeft.
    h.Step();  // its first refresh
    AdsManager::ShowSmallBanner(AdPosition::TopLeft);
    // The lifecycle already counts the banner as visible while the network shows nothing. The
    // request is remembered in this way and carried out when the manager is made.
    EXPECT_TRUE(lifecycle().IsVisible());
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "Show banner failed: Internal manager not initialzied"));
    EXPECT_FALSE(network->isBannerVisible());
    CreateAndLoad();
    EXPECT_TRUE(network->isBannerVisible());
    // TopLeft and not the bottom centre of "MainMenu": the requested place outlasts the creation
    // and the loading.
    EXPECT_EQ(network->bannerPosition(), engine::AdPosition::TopLeft);
    AdsManager::HideSmallBanner();
    EXPECT_FALSE(network->isBannerVisible());
    EXPECT_FALSE(AdsManager::GetBannerVisible());
}

// --- listeners ---

class RecordingListener : public Zorv::ADS::Core::BannerListener {
public:
    // Keeps every update in order, so the tests can check both the latest values and how many
    // updates came.
    void BannerUpdated(engine::Vector2 size, engine::Vector2 anchor) override { seen.push_back({size, anchor}); }
    std::vector<std::pair<engine::Vector2, engine::Vector2>> seen;
};

TEST_F(BannerTest, AListenerHearsOfTheBannerWhileActive) {
    auto& object = engine::GameObject::Create("Listener");
    auto& listener = object.AddComponent<RecordingListener>();
    // Adding the component to an active object brings one update at once, before there is any
    // banner: size zero, anchored at the middle of the bottom edge.
    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.seen[0].first, engine::Vector2(0.f, 0.f));
    EXPECT_EQ(listener.seen[0].second, engine::Vector2(0.5f, 0.f));
    StartGameBanner();  // the banner comes on screen in "MainMenu"
    // The start may send more than one update, so the test asks for at least one new entry and
    // then judges the last.
    ASSERT_GE(listener.seen.size(), 2u);
    EXPECT_EQ(listener.seen.back().first, AdsManager::GetBannerSizeInPX());
    EXPECT_EQ(listener.seen.back().second, engine::Vector2(0.5f, 0.f));
    AdsManager::HideSmallBanner();
    h.Step();
    EXPECT_EQ(listener.seen.back().first, engine::Vector2(0.f, 0.f));
    object.SetActive(false);
    // Counted after the object is switched off, so an update sent by the switching itself would
    // not disturb the comparison.
    const std::size_t heard = listener.seen.size();
    AdsManager::ShowSmallBanner(AdPosition::TopRight);
    h.Step();
    AdsInterop::SetEnabledAds(AdTypeFlags::Interstitial);
    EXPECT_EQ(listener.seen.size(), heard);
    object.SetActive(true);
    // Switching the object on again brings exactly one update with the present state, not a replay
    // of the changes it missed. The anchor (1, 1) is the top right corner asked for in the
    // meantime.
    EXPECT_EQ(listener.seen.size(), heard + 1);
    EXPECT_EQ(listener.seen.back().second, engine::Vector2(1.f, 1.f));
}

TEST_F(BannerTest, TheColliderCoversTheBannerFromItsAnchorIntoTheScreen) {
    engine::Screen::SetSize(1280, 720);
    auto& cameraObject = engine::GameObject::Create("Main Camera");
    // The tag marks this camera as the main one, and its place at x = 0, y = 0 puts the middle of
    // the screen at the origin.
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    cameraObject.AddComponent<engine::Camera>();  // orthographic size 5: 72 pixels per unit
    StartGameBanner();
    auto& object = engine::GameObject::Create("BannerBlocker");
    // The box is added before the blocker, which is expected to hold it in collider2d right after
    // it has been added itself.
    object.AddComponent<engine::BoxCollider2D>();
    auto& blocker = object.AddComponent<Zorv::ADS::Core::BannerPannelCollider>();
    ASSERT_TRUE(blocker.collider2d);
    // The banner is 640 x 100 pixels here: 8.889 x 1.389 units; the margin adds 0.2 x 1.389.
    const float w = 640.f / 72.f, hgt = 100.f / 72.f, m = 0.2f * hgt;
    // An orthographic size of 5 makes the screen 10 units high, so 720 / 10 = 72 pixels make a
    // unit and the edges lie at y = ±5 and x = ±8.889. The object sits on the anchor, and the
    // offset moves the box half a banner into the screen: for the top right by (-4.444, -0.694).
    // The margin of 0.278 enlarges the size alone, to 9.167 x 1.667, so the box reaches 0.139 past
    // the banner on each side.
    struct Case {
        const char* name;
        AdPosition position;
        bool shown;
        engine::Vector2 size, offset, place;
    };
    for (const Case& c : std::vector<Case>{
             {"hidden", AdPosition::BottomCenter, false, {0.f, 0.f}, {0.f, 0.f}, {0.f, -5.f}},
             {"bottom centre", AdPosition::BottomCenter, true, {w + m, hgt + m}, {0.f, hgt / 2}, {0.f, -5.f}},
             {"top right", AdPosition::TopRight, true, {w + m, hgt + m}, {-w / 2, -hgt / 2}, {640.f / 72.f, 5.f}},
             {"top left", AdPosition::TopLeft, true, {w + m, hgt + m}, {w / 2, -hgt / 2}, {-640.f / 72.f, 5.f}},
             {"bottom right", AdPosition::BottomRight, true, {w + m, hgt + m}, {-w / 2, hgt / 2}, {640.f / 72.f, -5.f}}}) {
        SCOPED_TRACE(c.name);
        // Each row starts from a hidden banner, so the row without a show checks the empty box and
        // the others do not depend on the place used before them.
        AdsManager::HideSmallBanner();
        if (c.shown) AdsManager::ShowSmallBanner(c.position);
        ASSERT_EQ(AdsManager::GetBannerVisible(), c.shown);
        // Called directly so that the box is measured against the present banner, without waiting
        // for a frame or a listener update.
        blocker.UpdateBannerPanel();
        EXPECT_NEAR(blocker.collider2d->size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(blocker.collider2d->size().y, c.size.y, 1e-3f);
        EXPECT_NEAR(blocker.collider2d->offset().x, c.offset.x, 1e-3f);
        EXPECT_NEAR(blocker.collider2d->offset().y, c.offset.y, 1e-3f);
        EXPECT_NEAR(object.transform().position().x, c.place.x, 1e-3f);
        EXPECT_NEAR(object.transform().position().y, c.place.y, 1e-3f);
    }
}

}  // namespace
