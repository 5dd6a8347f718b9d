#pragma once
// Placeholder menu scenes, a demo of the road through real transitions: "PlaceholderMenu" and
// "MenuSecond", each a full-screen background, a title and one big button that switches to the
// other scene through the transition service (fade out, load, fade in). Their texts come from the
// language's text table by key ("menu_title", "play_btn", "second_title", "back_btn",
// "language_btn"; the English text when no table is loaded, LanguageTextKey) and follow a language
// switch; the smaller button at the bottom right steps to the next available language. On the
// first scene the gear at the top right opens the settings dialog (app_services/glue/settings_dialog)
// and Escape asks whether to quit (QuitMenu, "quit_dialogue"). On "MenuSecond" the big button is a
// scene button back to the first scene, the back key (Escape) leads there too, and the pause
// button at the top right opens the pause panel. Tests of the start-up road register the first
// scene as "MainMenu", the settings' first scene, in place of the game's menu.
//
//   Zorv::SceneManagement::RegisterPlaceholderScenes();   // "PlaceholderMenu" and "MenuSecond"
//   Zorv::SceneManagement::RegisterPlaceholderScenes("MainMenu");   // as the first scene
//   // app --headless --scene PlaceholderMenu --frames 120 --screenshot /tmp/placeholder.png
//
// The button is the GameObject "Canvas/Button"; its label is "Canvas/Button/Label"; the language
// button is "Canvas/LanguageButton"; the corner buttons are "Canvas/SettingsButton" and
// "Canvas/PauseButton". The menu scene also has the store's update button ("Canvas/UpdateButton",
// shown only while a newer version is known) and schedules tomorrow's "come back" notification
// (the object "ComeBackTomorrow").
#include <string>

namespace Zorv::SceneManagement {

inline constexpr const char* kPlaceholderMenuScene = "PlaceholderMenu";
inline constexpr const char* kPlaceholderSecondScene = "MenuSecond";

void RegisterPlaceholderScenes(const std::string& menuScene = kPlaceholderMenuScene);

}  // namespace Zorv::SceneManagement
