// The game's start-up: the initialisers' pinned order, a whole start-up that brings up the
// language, its clips and its text before the first scene shows, the same with the start-up switch
// off, and tweens that pause with the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_services/startup/startup_registration.hpp"
#include "app_services/startup/tween_defaults_init.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/startup.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/platform.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/storage/resources.hpp"
#include "engine/testing/harness.hpp"
#include "engine/tween/tweens.hpp"
#include "framework/app_events/application_event_agent.hpp"
#include "framework/app_events/pause_manager.hpp"
#include "framework/base/startup_registration.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "tests/engine/audio/sound_files.hpp"

namespace {

using Lang = Languages::Language;

// Gives each test a harness, a small resource folder and settings that it may change before
// handing them over with SetForTests. Nothing is registered or started in SetUp, because the tests
// differ in what they register and in which scene they start.
class GameStartup : public ::testing::Test {
protected:
    void SetUp() override {
        Clean();
        root = h.dataDir() / "res";
        // The clips differ in length so that a test can tell which file was loaded: 10 samples for
        // the shared click, 100 for the English greeting and 200 for the Russian one.
        audio_test::WriteFile(root / "Sounds/NonLanguage/Click.wav", audio_test::WavBytes(10, 1, 1000));
        audio_test::WriteFile(root / "Sounds/MultiLanguage/English/Hello.wav", audio_test::WavBytes(100, 1, 1000));
        audio_test::WriteFile(root / "Sounds/MultiLanguage/Russian/Hello.wav", audio_test::WavBytes(200, 1, 1000));
        std::filesystem::create_directories(root / "LanguageText");
        std::ofstream(root / "LanguageText/Textenglish.json") << R"({"data": [{"key": "play_btn", "text": "Play"}]})";
        engine::Resources::SetRoot(root);
        // Pins the detected language to English. Without it the result would depend on the machine
        // that runs the tests.
        engine::Application::SetSystemLocaleForTests("en_US");
        // Both scenes get empty builders: the tests need names that can be loaded, not content.
        engine::SceneManager::RegisterScene("InitScene", [](engine::Scene) {});
        engine::SceneManager::RegisterScene("Menu", [](engine::Scene) {});
        settings.first_scene_name = "Menu";
        settings.transition_duration = 0.f;
        settings.locale_text_format = 1;
    }
    void TearDown() override { Clean(); }
    // Runs before and after each test, since these are static states that outlive the fixture. A
    // leftover initialiser, language or time scale would otherwise leak into the next test in the
    // same process.
    void Clean() {
        engine::Startup::Clear();
        Zorv::PauseManager::ResetForTests();
        Zorv::LocalizationManager::ResetForTests();
        Zorv::LocalizationManager::OnLanguageLoaded = {};
        Zorv::SceneManagement::SceneLoaderBase::ResetForTests();
        Zorv::ZorvSettings::ResetForTests();
        Zorv::TweenDefaultsInit::paused_tweens.reset();
        engine::Resources::SetRoot({});
        engine::AudioClips::Clear();
        engine::Time::SetTimeScale(1.f);
    }
    // Only registers the initialisers; they run later, during h.Start. Settings therefore have to
    // be set before the start, not necessarily before this call.
    void RegisterAll() {
        Zorv::RegisterStartup();
        Zorv::SceneManagement::RegisterSceneStartup();
        Zorv::RegisterGameStartup();
    }
    engine::testing::Harness h;
    std::filesystem::path root;
    Zorv::ZorvSettingsData settings;
};

// The harness is never started here, so the lists are compared by name and no initialiser runs.
TEST_F(GameStartup, InitialisersRunAfterTheZeroSceneInThePinnedOrder) {
    RegisterAll();
    EXPECT_TRUE(engine::Startup::Names(engine::StartupPhase::BeforeSceneLoad).empty())
        << "the settings load on first access, not as an initialiser";
    EXPECT_EQ(engine::Startup::Names(engine::StartupPhase::AfterSceneLoad),
              (std::vector<std::string>{"Zorv::PauseManager", "Zorv::SceneManagement::SceneLoaderBase",
                                        "Zorv::Localization::InitLocalization", "Zorv::TweenDefaultsInit"}));
}

TEST_F(GameStartup, TheFirstSceneShowsWithTheLanguageItsClipsAndItsText) {
    Zorv::ZorvSettings::SetForTests(settings);
    RegisterAll();
    h.Start("InitScene");
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLanguage"), 10) << "the detected language is stored at once";
    // Stepping stops at the first frame on which "Menu" is active, or gives up after 5 seconds.
    // The text check that follows takes no further step, so it shows that the text was ready by
    // the time the scene changed.
    ASSERT_TRUE(h.RunUntil([] { return engine::SceneManager::GetActiveScene().name() == "Menu"; }, 5.f));
    EXPECT_EQ(Zorv::LocalizationManager::loaded_text_lang(), Lang::English) << "the transition waited for the text";
    EXPECT_EQ(Zorv::LocalizationManager::GetString("play_btn"), "Play");
    // The assertion guards the dereference on the next line. 100 samples identify the English
    // file; 200 would mean that the Russian one was picked. The lower-case key finds "Hello.wav".
    ASSERT_TRUE(Zorv::LocalizationManager::GetSound("hello"));
    EXPECT_EQ(Zorv::LocalizationManager::GetSound("hello")->samples(), 100);
    EXPECT_TRUE(Zorv::LocalizationManager::GetSound("click"));
    // The pause manager listens to the application pause.
    h.world().SendAppPause(true);
    EXPECT_TRUE(Zorv::PauseManager::IsPaused());
    h.world().SendAppPause(false);
    EXPECT_FALSE(Zorv::PauseManager::IsPaused());
}

TEST_F(GameStartup, WithTheSwitchOffNoStorageIsInstalled) {
    // Has to change before SetForTests and the start, as the initialisers consult the switch when
    // they run.
    settings.static_awake_initialization = false;
    Zorv::ZorvSettings::SetForTests(settings);
    RegisterAll();
    h.Start("InitScene");
    h.Step(10);
    EXPECT_EQ(Zorv::LocalizationManager::storage(), nullptr);
    EXPECT_EQ(Zorv::LocalizationManager::GetSound("hello"), nullptr);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "LocalizationManager: You try to get the AudioClip [hello] early."));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "InitScene");
    // Counts the error entries with exactly this text. Four of them match the four initialisers in
    // the pinned order, so each registered one was held back.
    int skipped = 0;
    for (const auto& m : h.logs()) skipped += m.level == engine::LogLevel::Error && m.text == "by Zorv Settings.";
    EXPECT_EQ(skipped, 4);
    EXPECT_FALSE(engine::Prefs::HasKey("CurrentLanguage"));
    // With its initialiser held back, the pause manager hears nothing of the application pause and
    // stays unpaused.
    h.world().SendAppPause(true);
    EXPECT_FALSE(Zorv::PauseManager::IsPaused());
}

// Calls the tween initialiser directly and registers nothing, so the pause hook is tested without
// the language or scene start-up.
TEST_F(GameStartup, ATweenPausedBeforeAGamePausePlaysOnResume) {
    Zorv::ZorvSettings::SetForTests(settings);
    h.Start("Menu");
    Zorv::TweenDefaultsInit::InitDefault();
    engine::GameObject& a = engine::GameObject::Create("a");
    engine::GameObject& b = engine::GameObject::Create("b");
    // SetUpdate(true) puts the tween on unscaled time. A stop during the pause must then come from
    // the tween being paused, as a time scale of 0 alone would not hold it.
    engine::Tween running = engine::Tweens::MoveX(a.transform(), 10.f, 1.f).SetUpdate(true);
    engine::Tween pausedEarlier = engine::Tweens::MoveX(b.transform(), 10.f, 1.f).SetUpdate(true);
    pausedEarlier.Pause();
    h.Step(3);
    Zorv::PauseManager::SetPause(true);
    EXPECT_FALSE(running.IsPlaying());
    ASSERT_TRUE(Zorv::TweenDefaultsInit::paused_tweens);
    // Two, not one: the list also takes in the tween that was already paused by hand. That is why
    // resuming starts both.
    EXPECT_EQ(Zorv::TweenDefaultsInit::paused_tweens->size(), 2u);
    const float heldAt = a.transform().position().x;
    h.Step(10);
    EXPECT_EQ(a.transform().position().x, heldAt) << "unscaled tweens stand still too";
    Zorv::PauseManager::SetPause(false);
    EXPECT_TRUE(running.IsPlaying());
    EXPECT_TRUE(pausedEarlier.IsPlaying()) << "the game's own pause is lifted too";
    EXPECT_FALSE(Zorv::TweenDefaultsInit::paused_tweens);
    // Both tweens last 1 second. The second was paused right after its creation and needs the full
    // second, which 1.5 seconds cover.
    h.RunFor(1.5f);
    EXPECT_FLOAT_EQ(a.transform().position().x, 10.f);
    EXPECT_FLOAT_EQ(b.transform().position().x, 10.f);
}

}  // namespace
