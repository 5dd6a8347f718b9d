// The placeholder scenes' dialogs played as a child would: the gear opens the settings, the
// language button slides the flags out, a flag switches the language without the settings ever
// switching it by themselves; Escape asks whether to quit; on the second scene the pause button
// opens the pause panel and the big play button resumes. Screenshots of each state are written to
// the test's data folder, and to $STARPORT_SCREENSHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app_services/startup/startup_registration.hpp"
#include "demos/placeholder_menu.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/startup.hpp"
#include "engine/platform/platform.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/app_events/key_listener.hpp"
#include "framework/app_events/pause_manager.hpp"
#include "framework/base/startup_registration.hpp"
#include "framework/dialogs/dialogue_panel.hpp"
#include "framework/dialogs/pause_panel.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/localization/sliding_panel.hpp"
#include "framework/menus/quit_menu.hpp"
#include "framework/messages/message_templates.hpp"
#include "framework/messages/warning_panel.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace {

using Lang = Languages::Language;
using engine::testing::Harness;
using Zorv::LocalizationManager;
using Zorv::SceneManagement::SceneLoaderBase;

// Opposite world corners are averaged, and callers pass the result straight to Harness::Tap, so
// canvas world coordinates must be the coordinates that a tap uses. A missing object is reported
// with its path and gives the zero vector: EXPECT is used because ASSERT cannot return from a
// function with a value. An object without a RectTransform makes the reference cast throw.
engine::Vector2 Centre(const char* path) {
    engine::GameObject* object = Harness::FindByPath(path);
    EXPECT_NE(object, nullptr) << path;
    if (!object) return {};
    auto corners = dynamic_cast<engine::RectTransform&>(object->transform()).GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f};
}

// A missing object yields a marker holding its path instead of a null access, so a failed
// comparison names what was not found. The object itself must carry a Text component, since that
// pointer is used unchecked.
std::string Text(const char* path) {
    engine::GameObject* object = Harness::FindByPath(path);
    return object ? object->GetComponent<engine::Text>()->text : std::string("<missing " + std::string(path) + ">");
}

class PlaceholderDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // These registries and managers are static and outlive a single test, so they are emptied
        // before anything is registered. All registration, the scenes included, has to come before
        // h.Start, which runs the first scene.
        SceneLoaderBase::ResetForTests();
        engine::Startup::Clear();
        LocalizationManager::ResetForTests();
        Zorv::RegisterStartup();
        Zorv::SceneManagement::RegisterSceneStartup();
        Zorv::RegisterGameStartup();
        Zorv::SceneManagement::RegisterPlaceholderScenes("MainMenu");  // as the settings' first scene
        Zorv::RegisterMessageTemplates();
        // InitScene builds nothing. The fixture starts there and never asks for the menu itself;
        // the startup code registered above has to lead from it to MainMenu.
        engine::SceneManager::RegisterScene("InitScene", [](engine::Scene) {});
        // The locale is set before the start, so that the language first chosen is the English one
        // whose labels the tests compare.
        engine::Application::SetSystemLocaleForTests("en_GB");
        h.Start("InitScene");
        // The scene's name and the end of loading are awaited separately, because the name alone
        // does not tell that loading is over. A fatal failure in SetUp makes GoogleTest skip the
        // test body, so no test taps on a half-loaded menu.
        ASSERT_TRUE(h.RunUntil([] { return SceneLoaderBase::GetCurrentSceneName() == "MainMenu"; }, 5.f));
        ASSERT_TRUE(h.RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
        h.RunFor(0.6f);
    }
    void TearDown() override {
        // A test that stops early can leave the game paused, so the pause and key listener state
        // is cleared here whatever the outcome was.
        Zorv::PauseManager::ResetForTests();
        Zorv::KeyListener::ResetForTests();
        LocalizationManager::ResetForTests();
        engine::Startup::Clear();
        SceneLoaderBase::ResetForTests();
    }
    // Only the picture in the data folder is required. The result of the extra copy is ignored, so
    // an unusable directory in the variable does not fail the test.
    void Shot(const std::string& name) {
        EXPECT_TRUE(h.Screenshot((h.dataDir() / name).string()));
        if (const char* dir = std::getenv("STARPORT_SCREENSHOT_DIR")) h.Screenshot((std::filesystem::path(dir) / name).string());
    }
    // False means either a flag that is off or no flag at all. A negative check therefore says
    // little alone; the tests pair it with a positive check of the other language, which shows
    // that the list exists.
    static bool FlagOn(const char* lang) {
        const std::string path = std::string("Canvas/Settings/Panel/Language/Slot/Slide/Scroll/Viewport/Content/") + lang;
        engine::GameObject* flag = Harness::FindByPath(path);
        return flag && flag->GetComponent<engine::Toggle>()->isOn();
    }
    Harness h;
};

TEST_F(PlaceholderDialogs, SettingsOpenWithTheFlagsAndAFlagSwitchesTheLanguage) {
    // The settings object and its component exist while the dialog is closed, so the pointer taken
    // here serves for the whole test, including the check after closing.
    auto* settings = Harness::FindByPath("Canvas/Settings")->GetComponent<Zorv::DialoguePanel>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->isVisible());

    h.Tap(Centre("Canvas/SettingsButton"));
    h.RunFor(0.3f);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(Text("Canvas/Settings/Panel/Title"), "Settings");
    EXPECT_EQ(Text("Canvas/Settings/Panel/Language/LanguageButton/Name"), "Language: English");
    EXPECT_EQ(Text("Canvas/Settings/Panel/Links/Privacy/Label"), "Privacy");

    h.Tap(Centre("Canvas/Settings/Panel/Language/LanguageButton"));
    h.RunFor(0.6f);
    auto* slide = Harness::FindByPath("Canvas/Settings/Panel/Language/Slot/Slide")
                      ->GetComponent<Zorv::Localization::SlidingPanel>();
    EXPECT_TRUE(slide->sliderShown);
    EXPECT_FALSE(slide->isMoving);
    EXPECT_EQ(slide->children.size(), 2u);
    // The English flag is on although nobody tapped it. Marking the current language while the
    // list opens must not be taken for a choice, or opening the settings could switch the
    // language.
    EXPECT_EQ(LocalizationManager::GetLanguage(), Lang::English) << "opening never switches the language";
    EXPECT_TRUE(FlagOn("English"));
    EXPECT_FALSE(FlagOn("Russian"));
    Shot("settings_english.png");

    h.Tap(Centre("Canvas/Settings/Panel/Language/Slot/Slide/Scroll/Viewport/Content/Russian"));
    // The wait is for the language of the loaded texts, since the labels below depend on those
    // texts and not merely on the choice. The one step after it gives labels and flags a frame to
    // follow.
    ASSERT_TRUE(h.RunUntil([] { return LocalizationManager::loaded_text_lang() == Lang::Russian; }, 2.f));
    h.Step();
    EXPECT_TRUE(FlagOn("Russian"));
    EXPECT_FALSE(FlagOn("English"));
    EXPECT_EQ(Text("Canvas/Settings/Panel/Title"), "Настройки");
    EXPECT_EQ(Text("Canvas/Settings/Panel/Language/LanguageButton/Name"), "Язык: Русский");
    EXPECT_EQ(Text("Canvas/Settings/Panel/Links/Terms/Label"), "Условия");
    Shot("settings_russian.png");

    h.Tap(Centre("Canvas/Settings/Panel/Close"));
    h.RunFor(0.3f);
    EXPECT_FALSE(settings->isVisible());
    // Closing takes the inner panel away, while Canvas/Settings with its DialoguePanel remains and
    // can still be asked whether it is visible.
    EXPECT_EQ(Harness::FindByPath("Canvas/Settings/Panel"), nullptr);
}

TEST_F(PlaceholderDialogs, EscapeOnTheMenuAsksWhetherToQuit) {
    h.Key(engine::KeyCode::Escape);
    h.RunFor(0.6f);
    auto* menu = Harness::FindByPath("Canvas")->GetComponent<Zorv::QuitMenu>();
    ASSERT_NE(menu, nullptr);
    // The warning panel is held only while the question is open. This must be a fatal check,
    // because the next line reads the text through it.
    ASSERT_TRUE(menu->panel);
    EXPECT_EQ(menu->panel->warning_text->text, "Do you want to quit ?");
    Shot("quit_question.png");
    // The second Escape answers the question with a no: the panel goes away and no quit has been
    // requested. The longer wait lets the closing finish before the reference is checked.
    h.Key(engine::KeyCode::Escape);
    h.RunFor(0.8f);
    EXPECT_FALSE(menu->panel);
    EXPECT_FALSE(h.world().quitRequested());
}

TEST_F(PlaceholderDialogs, ThePauseButtonOnTheSecondScenePausesAndPlayResumes) {
    SceneLoaderBase::SwitchToScene("MenuSecond", -1.f);
    ASSERT_TRUE(h.RunUntil([] { return SceneLoaderBase::GetCurrentSceneName() == "MenuSecond"; }, 5.f));
    ASSERT_TRUE(h.RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
    h.RunFor(0.6f);
    auto* pause = Harness::FindByPath("Canvas/Pause")->GetComponent<Zorv::PausePanel>();
    ASSERT_NE(pause, nullptr);

    h.Tap(Centre("Canvas/PauseButton"));
    // The game already counts as paused when Tap returns, whereas the panel is given twenty more
    // frames before its visibility is checked. Resuming below follows the same pattern: first the
    // flag, then the panel.
    EXPECT_TRUE(Zorv::PauseManager::paused);
    h.Step(20);
    EXPECT_TRUE(pause->isVisible());
    EXPECT_EQ(Text("Canvas/Pause/Panel/Title"), "Pause");
    Shot("pause_panel.png");

    h.Tap(Centre("Canvas/Pause/Panel/Resume"));
    EXPECT_FALSE(Zorv::PauseManager::paused);
    h.Step(20);
    EXPECT_FALSE(pause->isVisible());
    EXPECT_EQ(Harness::FindByPath("Canvas/Pause/Panel"), nullptr);

    // Here the back key leads to the menu; it does not pause on the way.
    h.Key(engine::KeyCode::Escape);
    EXPECT_FALSE(Zorv::PauseManager::paused);
    ASSERT_TRUE(h.RunUntil([] { return SceneLoaderBase::GetCurrentSceneName() == "MainMenu"; }, 5.f));
}

}  // namespace
