// The placeholder menu scenes: a tap on the big button walks to the other scene and back through
// the transition service.
#include "demos/placeholder_menu.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/startup.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/text.hpp"
#include "app_services/startup/startup_registration.hpp"
#include "engine/platform/platform.hpp"
#include "framework/app_events/pause_manager.hpp"
#include "framework/base/startup_registration.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace {

using Zorv::SceneManagement::SceneLoaderBase;

TEST(PlaceholderMenu, TheButtonWalksBetweenTheTwoScenesWithTransitions) {
    SceneLoaderBase::ResetForTests();
    engine::Startup::Clear();
    Zorv::SceneManagement::RegisterSceneStartup();
    Zorv::SceneManagement::RegisterPlaceholderScenes("MainMenu");
    engine::SceneManager::RegisterScene("InitScene", [](engine::Scene) {});
    engine::testing::Harness h;
    h.Start("InitScene");
    ASSERT_TRUE(h.RunUntil([] { return SceneLoaderBase::GetCurrentSceneName() == "MainMenu"; }, 5.f));
    ASSERT_TRUE(h.RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
    auto* label = engine::testing::Harness::FindByPath("Canvas/Button/Label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "Play ▶");

    // The button sits 120 reference pixels below the centre of a 1920 x 1080 canvas.
    const engine::Vector2 button{640.f, 360.f - 120.f * 720.f / 1080.f};
    h.Tap(button);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    ASSERT_TRUE(h.RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "MenuSecond");
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "MainMenu");

    h.RunFor(0.6f);  // the fade back ends before the next tap
    h.Tap(button);
    ASSERT_TRUE(h.RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "MainMenu");
    engine::Startup::Clear();
    SceneLoaderBase::ResetForTests();
}

// With the game's start-up the menu shows its texts by key from the shipped tables, and the
// language button switches them (clips at once, the table a frame later).
TEST(PlaceholderMenu, TheLanguageButtonSwitchesTheTexts) {
    SceneLoaderBase::ResetForTests();
    engine::Startup::Clear();
    Zorv::LocalizationManager::ResetForTests();
    Zorv::RegisterStartup();
    Zorv::SceneManagement::RegisterSceneStartup();
    Zorv::RegisterGameStartup();
    Zorv::SceneManagement::RegisterPlaceholderScenes("MainMenu");
    engine::SceneManager::RegisterScene("InitScene", [](engine::Scene) {});
    {
        engine::testing::Harness h;
        engine::Application::SetSystemLocaleForTests("en_GB");
        h.Start("InitScene");
        ASSERT_TRUE(h.RunUntil([] { return SceneLoaderBase::GetCurrentSceneName() == "MainMenu"; }, 5.f));
        ASSERT_TRUE(h.RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
        auto text = [](const char* path) { return engine::testing::Harness::FindByPath(path)->GetComponent<engine::Text>()->text; };
        EXPECT_EQ(text("Canvas/Title"), "Starport");
        EXPECT_EQ(text("Canvas/Button/Label"), "Play ▶");
        EXPECT_EQ(text("Canvas/LanguageButton/Label"), "English");

        // The language button sits 260 x 130 reference pixels in from the lower right corner.
        const engine::Vector2 languageButton{1280.f - 260.f * 720.f / 1080.f, 130.f * 720.f / 1080.f};
        h.Tap(languageButton);
        ASSERT_TRUE(h.RunUntil([] { return Zorv::LocalizationManager::loaded_text_lang() == Languages::Language::Russian; }, 2.f));
        h.Step();
        EXPECT_EQ(Zorv::LocalizationManager::GetLanguage(), Languages::Language::Russian);
        EXPECT_EQ(text("Canvas/Title"), "Старпорт");
        EXPECT_EQ(text("Canvas/Button/Label"), "Играть ▶");
        EXPECT_EQ(text("Canvas/LanguageButton/Label"), "Русский");
        EXPECT_EQ(Zorv::LocalizationManager::GetString("quit_dialogue"), "Ты хочешь выйти?");
        h.Tap(languageButton);
        ASSERT_TRUE(h.RunUntil([] { return Zorv::LocalizationManager::loaded_text_lang() == Languages::Language::English; }, 2.f));
        EXPECT_EQ(text("Canvas/Button/Label"), "Play ▶");
    }
    engine::Startup::Clear();
    SceneLoaderBase::ResetForTests();
    Zorv::LocalizationManager::ResetForTests();
    Zorv::PauseManager::ResetForTests();
}

}  // namespace
