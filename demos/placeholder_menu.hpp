#pragma once
// Placeholder menu scenes, so the road from the zero scene through real transitions can be walked
// in a window before the real main menu exists: "MainMenu" (the settings' first scene) and
// "MenuSecond", each a full-screen background, a title and one big button that switches to the
// other scene through the transition service (fade out, load, fade in). Their texts come from the
// language's text table by key ("menu_title", "play_btn", "second_title", "back_btn",
// "language_btn"; the English text when no table is loaded, LanguageTextKey) and follow a language
// switch; the smaller button at the bottom right steps to the next available language. On
// "MainMenu" the gear at the top right opens the settings dialog (demos/settings_dialog.hpp) and
// Escape asks whether to quit (QuitMenu, "quit_dialogue"). On "MenuSecond" the big button is a
// scene button to "MainMenu", the back key (Escape) leads there too, and the pause button at the
// top right opens the pause panel.
//
//   Zorv::SceneManagement::RegisterPlaceholderScenes();   // with the other scene registrations
//   // app --headless --frames 180 --screenshot-at 20:/tmp/fade.png --screenshot-at 170:/tmp/menu.png
//
// The button is the GameObject "Canvas/Button"; its label is "Canvas/Button/Label"; the language
// button is "Canvas/LanguageButton"; the corner buttons are "Canvas/SettingsButton" and
// "Canvas/PauseButton".
namespace Zorv::SceneManagement {

inline constexpr const char* kPlaceholderMenuScene = "MainMenu";
inline constexpr const char* kPlaceholderSecondScene = "MenuSecond";

void RegisterPlaceholderScenes();

}  // namespace Zorv::SceneManagement
