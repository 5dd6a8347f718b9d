// Project settings, the start-up switch and the small shared helpers of the framework base.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/startup.hpp"
#include "engine/platform/platform.hpp"
#include "engine/storage/resources.hpp"
#include "engine/testing/harness.hpp"
#include "framework/base/audio_group_settings.hpp"
#include "framework/base/awake_static.hpp"
#include "framework/base/catched_exception.hpp"
#include "framework/base/const_settings.hpp"
#include "framework/app_events/pause_manager.hpp"
#include "framework/base/startup_registration.hpp"
#include "framework/base/utils.hpp"
#include "framework/base/zorv_settings.hpp"

namespace {

// A resources root holding only the given ProjectSettings.json text (none when empty).
std::filesystem::path SettingsRoot(const engine::testing::Harness& h, const std::string& text) {
    std::filesystem::path root = h.dataDir() / "res";
    std::filesystem::create_directories(root);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything reads it. Without text no file is made, which gives the missing-file case.
    if (!text.empty()) std::ofstream(root / "ProjectSettings.json") << text;
    engine::Resources::SetRoot(root);
    Zorv::ZorvSettings::ResetForTests();  // the next access reads this folder's file
    return root;
}

TEST(ZorvSettings, ShippedFileHoldsTheDefaults) {
    engine::testing::Harness h;
    // An empty root selects the shipped resources instead of a test folder, and the reset forces a
    // new read from there.
    engine::Resources::SetRoot({});
    Zorv::ZorvSettings::ResetForTests();
    const Zorv::ZorvSettingsData& s = Zorv::ZorvSettings::settings();
    // A default-built object holds the code's own defaults, to be compared with what the shipped
    // file says.
    const Zorv::ZorvSettingsData d;
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
    EXPECT_EQ(s.android_policy_url, d.android_policy_url);
    EXPECT_EQ(s.ios_terms_url, d.ios_terms_url);
    EXPECT_EQ(s.click_btn_sound, "Button - Click");
    EXPECT_EQ(s.first_scene_name, "MainMenu");
    EXPECT_FLOAT_EQ(s.transition_duration, 0.5f);
    EXPECT_EQ(s.available_languages, (std::vector<std::int32_t>{10, 30}));
    EXPECT_EQ(s.localized_text_path.prefix, "LanguageText/Text");
    EXPECT_EQ(s.locale_text_format, 1) << "the game's texts are JSON tables";
    EXPECT_EQ(d.locale_text_format, 0) << "the code's default uses no table";
    // Asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(s.audio_groups.size(), 3u);
    EXPECT_FLOAT_EQ(s.audio_groups[0].volume_multiplier, 0.8f);
    EXPECT_TRUE(s.audio_groups[2].isMusicLike && s.audio_groups[2].isSoloGroup);
    EXPECT_FLOAT_EQ(s.audio_groups[2].volume_multiplier, 0.3f);
    // This setting means no version folder: the version number is 1 and the folder name is empty.
    EXPECT_EQ(s.custom_global_assets_version, Zorv::ZorvSettingsData::kNoVersionFolder);
    EXPECT_EQ(s.global_assets_version(), 1u);
    EXPECT_EQ(s.global_assets_version_folder(), "");
    EXPECT_TRUE(s.static_awake_initialization);
    EXPECT_TRUE(Zorv::AwakeStatic::enabled);
}

TEST(ZorvSettings, MissingFileSaysOnceThatTheDefaultsApply) {
    engine::testing::Harness h;
    SettingsRoot(h, "");
    EXPECT_EQ(Zorv::ZorvSettings::settings().first_scene_name, "MainMenu");
    // The second read is deliberate: the outcome of the first is kept, so the warning must appear
    // once and not twice.
    EXPECT_EQ(Zorv::ZorvSettings::settings().first_scene_name, "MainMenu");
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "ProjectSettings.json not found; the default settings are used"));
}

// A duration the game cannot live with is clamped to 0..5 s with a warning naming the field; the
// values in range are kept as written, silently.
TEST(ZorvSettings, TransitionDurationIsClampedToASaneRange) {
    // The value is kept as text because it is pasted into the JSON as written, which allows forms
    // such as 1e38.
    struct Case {
        const char* written;
        float used;
        bool warned;
    };
    // Both ends of the range belong to it: 0 and 5 pass silently, while 5.5 becomes 5 and -1
    // becomes 0, each with a warning.
    const Case cases[] = {
        {"0.5", 0.5f, false}, {"0", 0.f, false},     {"5", 5.f, false},      {"2.25", 2.25f, false},
        {"1e38", 5.f, true},  {"5.5", 5.f, true},    {"-1", 0.f, true},      {"-1e38", 0.f, true},
    };
    for (const Case& c : cases) {
        // A new harness for each case starts with an empty log, so the expected count is 0 or 1
        // and never a running total.
        engine::testing::Harness h;
        const Zorv::ZorvSettingsData s = Zorv::ZorvSettings::Parse(
            std::string(R"({"transition_duration": )") + c.written + "}", "ProjectSettings.json");
        EXPECT_FLOAT_EQ(s.transition_duration, c.used) << c.written;
        EXPECT_EQ(h.CountLogs(engine::LogLevel::Warning), c.warned ? 1 : 0) << c.written;
        EXPECT_EQ(h.HasLog(engine::LogLevel::Warning, "'transition_duration'"), c.warned) << c.written;
    }
}

TEST(ZorvSettings, DamagedFileIsLoggedAndDefaultsApply) {
    engine::testing::Harness h;
    // The closing brace is missing. Both fields before the break are readable, yet neither is
    // used: a damaged file is dropped as a whole, so the scene stays "MainMenu" and start-up stays
    // enabled.
    SettingsRoot(h, "{ \"first_scene_name\": \"GameMap\", \"static_awake_initialization\": false ");
    EXPECT_EQ(Zorv::ZorvSettings::settings().first_scene_name, "MainMenu");
    EXPECT_TRUE(Zorv::AwakeStatic::enabled);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "ProjectSettings"));
}

TEST(ZorvSettings, ParseKeepsDefaultsForMissingAndBadFields) {
    engine::testing::Harness h;
    // Here the JSON itself is sound, so faults are handled field by field: "slow" and 300 are each
    // logged and replaced by their defaults, while the good fields beside them are kept.
    Zorv::ZorvSettingsData s = Zorv::ZorvSettings::Parse(
        R"({"first_scene_name": "GameMap", "transition_duration": "slow", "custom_global_assets_version": 0,
            "audio_groups": [{"volume_multiplier": 0.25}], "locale_text_format": 300})",
        "ProjectSettings.json");
    EXPECT_EQ(s.first_scene_name, "GameMap");
    EXPECT_FLOAT_EQ(s.transition_duration, 0.5f);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "transition_duration"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "locale_text_format"));
    EXPECT_EQ(s.locale_text_format, 0);
    // A list in the file replaces the default groups and is not merged into them; fields left out
    // of an entry take that entry's defaults.
    ASSERT_EQ(s.audio_groups.size(), 1u);
    EXPECT_FLOAT_EQ(s.audio_groups[0].volume_multiplier, 0.25f);
    EXPECT_FALSE(s.audio_groups[0].isMusicLike);
    EXPECT_EQ(s.click_btn_sound, "Button - Click");
    // 0 asks for the app's own version number as the folder.
    engine::Application::SetVersion("2.10.5");
    // The digits of "2.10.5" are joined to 2105. The version is looked up on request, so setting
    // it after Parse still counts.
    EXPECT_EQ(s.global_assets_version(), 2105u);
    EXPECT_EQ(s.global_assets_version_folder(), "2105");
    // Any number other than the special values is used directly as the folder name.
    s.custom_global_assets_version = 7;
    EXPECT_EQ(s.global_assets_version_folder(), "7");
}

// The switch off in the settings, which load on their first access: an obeying initialiser that
// asks before anything read the settings runs, every one after the first read stops with the logged
// "by Zorv Settings.", and one that does not obey runs.
TEST(ZorvStartup, SwitchOffStopsObeyingInitialisersAfterTheSettingsLoad) {
    engine::testing::Harness h;
    SettingsRoot(h, R"({"static_awake_initialization": false})");
    Zorv::ZorvSettings::ResetForTests();
    std::vector<std::string> ran;
    // This phase comes before the scene load, when nothing has read the settings yet, so Done lets
    // it pass.
    engine::Startup::Register(engine::StartupPhase::BeforeSceneLoad, "early", [&] {
        Zorv::AwakeStatic::Done("early");
        ran.push_back("early");
    });
    engine::Startup::Register(engine::StartupPhase::AfterSceneLoad, "readsSettings", [&] {
        Zorv::AwakeStatic::Done("readsSettings");
        // Done has already passed when this line reads the settings for the first time; that read
        // loads the file and turns the switch off for those that follow. The file names no scene,
        // hence "MainMenu".
        ran.push_back("readsSettings:" + Zorv::ZorvSettings::settings().first_scene_name);
    });
    engine::Startup::Register(engine::StartupPhase::AfterSceneLoad, "afterObeying", [&] {
        // Done does not return here: it logs and leaves by an exception, so the line after it
        // never adds "afterObeying".
        Zorv::AwakeStatic::Done("afterObeying");
        ran.push_back("afterObeying");
    });
    // It never calls Done, so the switch has no hold on it.
    engine::Startup::Register(engine::StartupPhase::AfterSceneLoad, "serviceSink",
                              [&] { ran.push_back("serviceSink"); });
    // Runs the registered initialisers by phase, and in the order of registration within a phase.
    h.Start();
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "readsSettings:MainMenu", "serviceSink"}));
    int skipped = 0;
    // Each comparison adds 0 or 1, so this counts the exact messages; one is expected, from
    // "afterObeying".
    for (const auto& m : h.logs()) skipped += m.level == engine::LogLevel::Error && m.text == "by Zorv Settings.";
    EXPECT_EQ(skipped, 1);
    // The registered functions refer to this test's local variables, so they have to go before it
    // returns.
    engine::Startup::Clear();
    // Drops the loaded settings, which have start-up switched off, so that a later test does not
    // inherit them.
    Zorv::ZorvSettings::ResetForTests();
}

TEST(ZorvStartup, SwitchOnLetsEveryInitialiserRun) {
    engine::testing::Harness h;
    // Registers the framework's own initialisers, so the test's one runs alongside them.
    Zorv::RegisterStartup();
    int ran = 0;
    engine::Startup::Register(engine::StartupPhase::AfterSceneLoad, "obeying", [&] {
        Zorv::AwakeStatic::Done("obeying");
        ++ran;
    });
    h.Start();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(h.HasLog(engine::LogLevel::Error, "by Zorv Settings."));
    engine::Startup::Clear();
    // The framework's start-up has run for real here, so the static pause state is cleared as
    // well.
    Zorv::PauseManager::ResetForTests();
}

TEST(ConstSettings, VersionNumberJoinsDigits) {
    struct Case {
        const char* text;
        std::uint32_t expected;
    };
    // Everything but digits is skipped: "v1.0b7" gives 1, 0 and 7, so 107. Text without digits
    // gives 1. The largest 32-bit value, 4294967295, is still accepted; one more no longer fits
    // and falls back to 1 instead of wrapping round to 0.
    const std::vector<Case> cases = {
        {"2.10.5", 2105}, {"1.2.3", 123}, {"", 1}, {"v", 1}, {"v1.0b7", 107}, {"4294967295", 4294967295u},
        {"4294967296", 1}, {"99999999999.1", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Zorv::ConstSettings::GetVersionNumber(c.text), c.expected) << c.text;
}

TEST(AudioGroupSettings, DefaultGroupNames) {
    // Three indexes have fixed names; others, negative ones included, become "Id " and the number,
    // so no index is refused.
    const std::vector<std::pair<int, std::string>> cases = {{0, "FX"}, {1, "VOICE"}, {2, "MUSIC"}, {3, "Id 3"},
                                                            {-1, "Id -1"}};
    for (const auto& [index, name] : cases) EXPECT_EQ(Zorv::Audio::AudioGroupSettings::GetDefaultNameGroup(index), name);
}

TEST(CatchedException, MessageAndTraceShape) {
    std::logic_error inner("x");
    // The message is the given prefix, the inner exception's type and its text, joined as "prefix
    // type - text".
    Zorv::CatchedException plain("SceneLoader \u25BA offer", inner);
    EXPECT_EQ(plain.message(), "SceneLoader \u25BA offer std::logic_error - x");
    // With no trace given, just the end marker on its own line remains.
    EXPECT_EQ(plain.stackTrace(), "\n^^^");
    // The bracketed "at" part is cut from each line of the trace, and the marker follows the last
    // one.
    Zorv::CatchedException traced("p", inner,
                                  "A.B () (at <00000000000000000000000000000000>:0)\nC.D () (at <00000000000000000000000000000000>:0)");
    EXPECT_EQ(traced.stackTrace(), "A.B ()\nC.D ()\n^^^");
}

TEST(Utils, LogExceptionWrapsTheFailure) {
    engine::testing::Harness h;
    Zorv::Utils::LogException(std::runtime_error("boom"), "SafeEvent");
    // Calling back() on an empty list is undefined, so the test has to stop here if nothing was
    // logged.
    ASSERT_FALSE(h.logs().empty());
    const engine::LogMessage& m = h.logs().back();
    EXPECT_EQ(m.level, engine::LogLevel::Exception);
    // The log's type is the wrapper's; the original std::runtime_error survives only inside the
    // text.
    EXPECT_EQ(m.exceptionType, "Zorv::CatchedException");
    EXPECT_EQ(m.text, "Zorv::CatchedException: SafeEvent std::runtime_error - boom");
}

TEST(Utils, IsEditorFollowsThePlatformSetting) {
    engine::testing::Harness h;
    EXPECT_FALSE(Zorv::Utils::isEditor());
    engine::Application::SetDebugBuildForTests(true);
    // The debug flag is set before the switch, and the result is asserted because a refused switch
    // would make the checks below meaningless.
    ASSERT_TRUE(engine::Application::SetPlatform(engine::RuntimePlatform::Editor));
    EXPECT_TRUE(Zorv::Utils::isEditor());
    EXPECT_EQ(Zorv::Utils::GetTargetPlatform(), engine::RuntimePlatform::Editor);
}

}  // namespace
