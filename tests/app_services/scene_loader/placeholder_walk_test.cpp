// The placeholder walk on screen with the game's ads: the banner at the bottom centre of the second
// scene, and on the way back (the back key) a test interstitial over the dark transition, which its
// close button ends. Writes two screenshots into the harness folder, or into $STARPORT_AD_SHOTS when
// set (to look at them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app_services/scene_loader/game_fade_screen.hpp"
#include "app_services/scene_loader/game_scene_registration.hpp"
#include "app_services/scene_loader/scene_loader.hpp"
#include "app_services/startup/startup_registration.hpp"
#include "demos/placeholder_menu.hpp"
#include "engine/core/startup.hpp"
#include "engine/math/color32.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/ads_overlay/ads_overlay.hpp"
#include "engine/render/frame_renderer.hpp"
#include "framework/app_events/key_listener.hpp"
#include "framework/app_events/pause_manager.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/base/startup_registration.hpp"
#include "framework/fade/service_fade.hpp"
#include "framework/fade/service_fade_screen.hpp"
#include "framework/messages/message_templates.hpp"
#include "tests/app_services/ads/ads_fixture.hpp"

namespace {

using Zorv::AdsManager;
using Zorv::SceneLoader;
using Zorv::Scenes;
using Zorv::ADS::Core::AdsInterop;
using Zorv::SceneManagement::SceneLoaderBase;

engine::Color32 PixelAt(float x, float y) {
    std::vector<engine::Color32> pixels;
    int w = 0, hgt = 0;
    EXPECT_TRUE(engine::FrameRenderer::ReadLastFrame(pixels, w, hgt));
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
}

void Shoot(engine::testing::Harness& h, const char* name) {
    std::filesystem::path dir = h.dataDir();
    if (const char* keep = std::getenv("STARPORT_AD_SHOTS")) dir = keep;
    ASSERT_TRUE(h.Screenshot((dir / name).string()));
}

class PlaceholderWalkTest : public ::testing::Test {
public:
    void SetUp() override {
        ads_test::ResetAdStatics();
        SceneLoader::ResetForTests();
        Zorv::KeyListener::ResetForTests();
        Zorv::LocalizationManager::ResetForTests();
        Zorv::PauseManager::ResetForTests();
        engine::Startup::Clear();
        engine::Screen::SetSize(1280, 720);
        engine::Application::SetSystemLocaleForTests("en_GB");
        engine::SceneManager::RegisterScene("InitScene", [](engine::Scene) {});
        Zorv::SceneManagement::RegisterPlaceholderScenes("MainMenu");
        Zorv::RegisterStartup();
        Zorv::SceneManagement::RegisterSceneStartup();
        Zorv::RegisterGameStartup();
        Zorv::SceneManagement::RegisterAdsStartup();
        Zorv::SceneManagement::RegisterGameSceneOffers();
        Zorv::RegisterFadeTemplates();
        Zorv::SceneManagement::RegisterGameFadeTemplate();
        Zorv::RegisterMessageTemplates();
    }
    void TearDown() override {
        engine::Startup::Clear();
        Zorv::KeyListener::ResetForTests();
        Zorv::LocalizationManager::ResetForTests();
        Zorv::PauseManager::ResetForTests();
        SceneLoader::ResetForTests();
        ads_test::ResetAdStatics();
    }
    bool ArriveIn(const char* scene) {
        return h.RunUntil(
            [scene] { return SceneLoaderBase::GetCurrentSceneName() == scene && !SceneLoaderBase::IsLoadingLevel(); },
            10.f);
    }
    engine::testing::Harness h;
};

TEST_F(PlaceholderWalkTest, TheBannerSitsAtTheBottomAndAnInterstitialShowsOnTheWayBack) {
    h.Start("InitScene");
    engine::AdsOverlay::Install();
    auto* network = dynamic_cast<engine::TestAdNetwork*>(&engine::AdNetwork::Current());
    ASSERT_TRUE(network);
    ASSERT_TRUE(ArriveIn("MainMenu"));

    // Play: no interstitial after the menu.
    const engine::Vector2 button{640.f, 360.f - 120.f * 720.f / 1080.f};
    h.RunFor(0.6f);
    h.Tap(button);
    ASSERT_TRUE(ArriveIn("MenuSecond"));
    EXPECT_FALSE(network->LastActiveMediation(engine::AdType::Interstitial).size());

    // 5 s after launch the service is up; the banner comes at the bottom centre of this scene.
    ASSERT_TRUE(h.RunUntil([&] { return network->isBannerVisible() && network->IsReady(engine::AdType::Interstitial); }, 8.f));
    h.RunFor(0.6f);
    const engine::Rect banner = network->BannerRect();
    EXPECT_EQ(network->bannerPosition(), engine::AdPosition::BottomCenter);
    EXPECT_FLOAT_EQ(banner.x + banner.width / 2.f, 640.f);
    EXPECT_FLOAT_EQ(banner.y, 0.f);
    const engine::Color32 sceneColour = PixelAt(100.f, 100.f);
    EXPECT_NE(PixelAt(640.f, banner.height / 2.f), sceneColour);
    Shoot(h, "banner_bottom_centre.png");

    // Back (Escape): the screen darkens, the banner leaves and an interstitial covers the screen.
    h.Key(engine::KeyCode::Escape);
    ASSERT_TRUE(h.RunUntil([&] { return network->fullscreenAd().visible; }, 3.f));
    h.Step(30);
    EXPECT_FALSE(network->isBannerVisible());
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "MenuSecond");
    EXPECT_NE(PixelAt(100.f, 600.f), sceneColour);
    Shoot(h, "interstitial_over_transition.png");

    // Its close button ends it and the walk goes on to the menu, banner and all.
    const engine::Rect close = network->CloseButtonRect();
    h.Tap({close.x + close.width / 2.f, close.y + close.height / 2.f});
    ASSERT_TRUE(ArriveIn("MainMenu"));
    EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
    h.RunFor(1.f);
    EXPECT_TRUE(network->isBannerVisible());
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
    for (const auto& line : h.logs())
        if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;
}

}  // namespace
