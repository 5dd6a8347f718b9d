// The rocket launch game played as a child plays it, headless from an empty data folder: the
// menu, the map, the level, the launch, four drops, the stars and back to the map. Screenshots of
// the moments go into the harness folder, or into $STARPORT_LAUNCH_SHOTS when set (to look at
// them): menu, map-ground, launch-panel, lift-off, stage-drop, result-stars, map-after, map-space.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app_services/audio/audio_controller.hpp"
#include "demos/placeholder_menu.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/render/animation/skeleton_animation.hpp"
#include "engine/platform/services/test_ad_network.hpp"
#include "engine/render/ads_overlay/ads_overlay.hpp"
#include "engine/render/text/text_mesh.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/fade/service_fade.hpp"
#include "map/game_map_scene.hpp"
#include "map/main_menu_scene.hpp"
#include "map/map_controller.hpp"
#include "map/map_item.hpp"
#include "map/map_progress_controller.hpp"
#include "map/map_rocket.hpp"
#include "map/map_ticket_controller.hpp"
#include "map/map_ticket_inform_panel.hpp"
#include "map/stored_values.hpp"
#include "tests/games/launch/launch_fixture.hpp"
#include "tests/map/pixel_probes.hpp"
#include "toolkit/input/swipe.hpp"

namespace {

using launch_test::LaunchTest;
using map_test::Near;
using map_test::Pixel;
using Varnok::Map::MapController;
using Varnok::Map::MapItem;
using Zorv::SceneManagement::SceneLoaderBase;

constexpr float kShownY = -2.6f;
// The menu's Play button: the 1920 x 1080 layout at 1280 x 720.
const engine::Vector2 kMenuPlay{640.f - 160.f * 2.f / 3.f, 360.f - 170.f * 2.f / 3.f};

void ResetGameStatics() {
    MapController::ResetForTests();
    MapProgressController::ResetForTests();
    GameMap::MapTicketController::ResetForTests();
    GameMap::ResetStoredValueLogsForTests();
    Varnok::Swipe::OnMouseClickUpFast.Clear();
}

class PlayThroughTest : public LaunchTest {
protected:
    void SetUp() override {
        ResetGameStatics();
        LaunchTest::SetUp();
        Core::RegisterMainMenuScene();
        Zorv::SceneManagement::RegisterPlaceholderScenes();
        GameMap::RegisterGameMap();
        h.Start("InitScene");
        engine::AdsOverlay::Install();
        network_ = dynamic_cast<engine::TestAdNetwork*>(&engine::AdNetwork::Current());
        ASSERT_TRUE(network_);
    }
    void TearDown() override {
        LaunchTest::TearDown();
        ResetGameStatics();
    }

    void Shoot(const char* moment) {
        std::filesystem::path dir = h.dataDir();
        if (const char* keep = std::getenv("STARPORT_LAUNCH_SHOTS")) dir = keep;
        ASSERT_TRUE(h.Screenshot((dir / (std::string(moment) + ".png")).string()));
    }
    // In the scene, with the screen uncovered (the fade out of the transition over): taps reach it.
    bool ArriveIn(const std::string& scene, float timeout = 20.f) {
        return h.RunUntil(
            [&] {
                return SceneLoaderBase::GetCurrentSceneName() == scene && !SceneLoaderBase::IsLoadingLevel() &&
                       !Zorv::ServiceFade::runningJob();
            },
            timeout);
    }
    // On the way to `scene` a test interstitial may cover the dark screen; the child closes it.
    bool ArriveClosingAds(const std::string& scene) {
        bool closed = false;
        const bool arrived = h.RunUntil(
            [&] {
                if (network_->fullscreenAd().visible && !closed) return true;
                return SceneLoaderBase::GetCurrentSceneName() == scene && !SceneLoaderBase::IsLoadingLevel();
            },
            20.f);
        if (arrived && network_->fullscreenAd().visible) {
            h.RunFor(0.5f);
            const engine::Rect close = network_->CloseButtonRect();
            h.Tap({close.x + close.width / 2.f, close.y + close.height / 2.f});
            closed = true;
            adsClosed_++;
            return ArriveIn(scene);
        }
        return arrived;
    }
    static MapItem& Level(Zorv::Scenes scene) {
        return *engine::GameObject::Find("Level_" + Zorv::ToString(scene))->GetComponent<MapItem>();
    }
    // The screen point of a UI object: through the camera of a camera canvas; an overlay canvas
    // works in screen pixels.
    static engine::Vector2 UiScreen(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        if (!go) throw std::runtime_error(std::string("no object ") + name);
        const engine::Vector3 at = go->transform().position();
        auto* canvas = go->GetComponentInParent<engine::Canvas>();
        if (canvas && canvas->rootCanvas().renderCamera()) return Screen(at);
        return {at.x, at.y};
    }
    static bool Shown(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go && go->activeInHierarchy();
    }

    // From the menu to the rocket level, tapped on the map as the glowing next level.
    void FromMenuToTheLevel() {
        ASSERT_TRUE(ArriveIn("MainMenu"));
        // The menu rocket lands and idles.
        auto* menuRocket = engine::testing::Harness::FindByPath("Canvas/Rocket")->GetComponent<engine::SkeletonAnimation>();
        ASSERT_TRUE(menuRocket);
        ASSERT_TRUE(h.RunUntil(
            [&] {
                const auto entry = menuRocket->GetCurrent(0);
                return entry && entry->animationName.rfind("idle", 0) == 0;
            },
            8.f));
        Shoot("menu");
        h.Tap(kMenuPlay);
        ASSERT_TRUE(ArriveClosingAds("GameMap"));
        // The greeting, and the rocket level glowing as the next one.
        ASSERT_TRUE(h.RunUntil([] { return MapController::instance && !MapController::instance->greeting.empty(); }, 5.f));
        EXPECT_EQ(engine::Prefs::GetInt("Minigame6Save"), 0);
        MapItem& rocketLevel = Level(Zorv::Scenes::Minigame6);
        EXPECT_EQ(MapController::instance->nextLevel.get(), &rocketLevel);
        EXPECT_TRUE(rocketLevel.isUnlocked);
        Shoot("map-ground");
        h.Tap(Screen(rocketLevel.transform().position()));
        ASSERT_TRUE(ArriveClosingAds("Minigame6"));
    }

    // Switch, button, lift-off and the fade into the stage drop.
    void Launch() {
        ASSERT_TRUE(h.RunUntil([this] { return std::abs(Panel().transform().position().y - kShownY) < 1e-3f; }, 15.f));
        h.Step();
        Shoot("launch-panel");
        EXPECT_TRUE(Near(Pixel(880, 660), "#8A93A6", 12));  // the console
        EXPECT_TRUE(Near(Pixel(900, 250), "#8FD3FF", 12));   // the sky
        h.Tap(Screen(engine::GameObject::Find("Switcher")->transform().position()));
        h.RunFor(1.1f);
        h.Tap(Screen(engine::GameObject::Find("LaunchButton")->transform().position()));
        h.RunFor(3.f);
        EXPECT_TRUE(Rocket().isMove);
        Shoot("lift-off");
        ASSERT_TRUE(h.RunUntil([this] { return Rocket().transform().position().y == 150.f && !SceneLoaderBase::IsLoadingLevel(); },
                               30.f));
    }

    // One tap on the drop button once the bar is in its good zone.
    void GoodDrop(int stage) {
        ASSERT_TRUE(WaitForBurningStage()) << stage;
        Minigame6::LounchButton& button = DropButton();
        if (stage == 1) {
            ASSERT_TRUE(h.RunUntil([&] { return button.speedModify <= 0.f; }, 5.f));  // the bar at rest, the finger
        } else {
            ASSERT_TRUE(h.RunUntil([&] { return button.amount >= 0.45f; }, 5.f));
        }
        if (stage == 2) {
            Shoot("stage-drop");
            EXPECT_TRUE(Near(Pixel(100, 52), "#FFC83D", 16));  // the score bar after one good drop
            EXPECT_TRUE(Near(Pixel(1220, 150), "#101838", 10)); // deep space behind the rocket
        }
        h.Tap(UiScreen("DropButton"));
        EXPECT_FALSE(Stage(stage).stagePlaying) << stage;
    }

    // The result panel has shown its stars and its buttons.
    void WaitForResult() {
        ASSERT_TRUE(h.RunUntil([] { return Shown("MapButton"); }, 15.f));
        h.RunFor(0.6f);
    }

    void ExpectStored(int stars) {
        EXPECT_EQ(engine::Prefs::GetInt("Map_Minigame6"), stars);
        EXPECT_EQ(engine::Prefs::GetInt("Minigame6_completed"), 1);
        EXPECT_EQ(engine::Prefs::GetInt("TicketCount"), 1);
        EXPECT_EQ(engine::Prefs::GetInt("Minigame6Save"), 0);
    }
    static int StarsOnTheLevel() {
        int n = 0;
        for (const auto& star : Level(Zorv::Scenes::Minigame6).list_stars) n += star && star->gameObject().activeInHierarchy() ? 1 : 0;
        return n;
    }

    engine::TestAdNetwork* network_ = nullptr;
    int adsClosed_ = 0;
};

TEST_F(PlayThroughTest, FromTheMenuToThreeStarsAndBackToTheMap) {
    FromMenuToTheLevel();
    Launch();
    for (int stage = 1; stage <= 4; ++stage) GoodDrop(stage);

    WaitForResult();
    ASSERT_TRUE(LevelProgress::instance);
    EXPECT_EQ(LevelProgress::instance->starsCount, 3);
    Shoot("result-stars");
    EXPECT_TRUE(Near(Pixel(425, 290), "#FFC83D", 16));  // the first gold star
    for (const char* star : {"Star0", "Star1", "Star2"}) {
        auto* gold = dynamic_cast<engine::RectTransform*>(engine::GameObject::Find(star)->transform().GetChild(0));
        ASSERT_TRUE(gold) << star;
        EXPECT_NEAR(gold->sizeDelta().x, 180.f, 1.f) << star;
    }

    h.Tap(UiScreen("MapButton"));
    ASSERT_TRUE(ArriveClosingAds("GameMap"));
    h.RunFor(4.f);  // the stars are revealed
    ExpectStored(3);
    EXPECT_EQ(StarsOnTheLevel(), 3);
    EXPECT_EQ(engine::Prefs::GetInt("Level_Minigame6_starsShown"), 1);
    EXPECT_EQ(GameMap::MapTicketInformPanel::instance->textTicketCounter->text, "1");
    EXPECT_EQ(MapController::instance->nextLevel.get(), &Level(Zorv::Scenes::Minigame1_part1));
    EXPECT_FLOAT_EQ(MapController::instance->sonarVolume, 0.5f);
    EXPECT_EQ(engine::Physics2D::gravity(), engine::Physics2D::DefaultGravity());
    Shoot("map-after");
    EXPECT_GE(adsClosed_, 1);

    // A flight of the map rocket to the space side.
    h.Tap(Screen(engine::GameObject::Find("MapRocket")->transform().position()));
    h.RunFor(7.f);
    EXPECT_GT(engine::Camera::main()->transform().position().y, 10.f);
    Shoot("map-space");
}

TEST_F(PlayThroughTest, AnExplosionOnTheFirstStageStoresOneStarAndPlayAgainOpensAtTheStageDrop) {
    FromMenuToTheLevel();
    Launch();
    ASSERT_TRUE(WaitForBurningStage());
    // The first stage's bar rests in the good zone, so only a late tap can blow it up: the bar is
    // set there, the tap is the child's.
    DropButton().StopGame();
    DropButton().amount = 0.9f;
    h.Tap(UiScreen("DropButton"));
    EXPECT_TRUE(Rocket().isFinished());
    EXPECT_EQ(engine::Physics2D::gravity(), engine::Vector2(0.f, 0.f));
    WaitForResult();
    EXPECT_EQ(LevelProgress::instance->starsCount, 1);
    EXPECT_EQ(engine::Prefs::GetInt("Map_Minigame6"), 1);

    // Play again: the scene opens at the stage drop, with default gravity.
    h.Tap(UiScreen("ReplayButton"));
    ASSERT_TRUE(h.RunUntil([] { return SceneLoaderBase::IsLoadingLevel(); }, 2.f));
    ASSERT_TRUE(ArriveClosingAds("Minigame6"));
    h.Step(2);
    EXPECT_EQ(Rocket().transform().position(), engine::Vector3(0.f, 150.f, 0.f));
    EXPECT_EQ(engine::Physics2D::gravity(), engine::Physics2D::DefaultGravity());
    EXPECT_FALSE(Zorv::AudioController::IsSoundPlaying("bm-55", Zorv::StreamGroup::VOICE));
    ASSERT_TRUE(WaitForBurningStage());
}

TEST_F(PlayThroughTest, ASecondMapVisitShowsTheStarsAtOnce) {
    FromMenuToTheLevel();
    Launch();
    for (int stage = 1; stage <= 4; ++stage) GoodDrop(stage);
    WaitForResult();
    h.Tap(UiScreen("MapButton"));
    ASSERT_TRUE(ArriveClosingAds("GameMap"));
    h.RunFor(4.f);
    ASSERT_EQ(StarsOnTheLevel(), 3);

    // Home to the menu and Play again: the stars stand there from the first frame of the map.
    h.Tap(UiScreen("HomeButton"));
    ASSERT_TRUE(ArriveClosingAds("MainMenu"));
    h.RunFor(1.f);
    h.Tap(kMenuPlay);
    ASSERT_TRUE(h.RunUntil([] { return SceneLoaderBase::GetCurrentSceneName() == "GameMap" && MapController::instance; }, 20.f));
    h.Step();
    EXPECT_EQ(StarsOnTheLevel(), 3);
    for (const auto& star : Level(Zorv::Scenes::Minigame6).list_stars) EXPECT_FLOAT_EQ(star->localScale().x, 1.f);
}

}  // namespace
