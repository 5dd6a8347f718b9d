#pragma once
// Placeholder menu scenes, so the road from the zero scene through real transitions can be walked
// in a window before the real main menu exists: "MainMenu" (the settings' first scene) and
// "MenuSecond", each a full-screen background, a title and one big button that switches to the
// other scene through the transition service (fade out, load, fade in). Their texts come from the
// language's text table by key ("menu_title", "play_btn", "second_title", "back_btn",
// "language_btn"; the English text when no table is loaded) and follow a language switch; the
// smaller button at the bottom right steps to the next available language. On "MenuSecond" the big
// button is a scene button to "MainMenu" and the back key (Escape) leads there too.
//
//   Zorv::SceneManagement::RegisterPlaceholderScenes();   // with the other scene registrations
//   // app --headless --frames 180 --screenshot-at 20:/tmp/fade.png --screenshot-at 170:/tmp/menu.png
//
// The button is the GameObject "Canvas/Button"; its label is "Canvas/Button/Label"; the language
// button is "Canvas/LanguageButton". "MainMenu" also has the store's update button
// ("Canvas/UpdateButton", shown only while a newer version is known) and schedules tomorrow's
// "come back" notification (the object "ComeBackTomorrow").
namespace Zorv::SceneManagement {

inline constexpr const char* kPlaceholderMenuScene = "MainMenu";
inline constexpr const char* kPlaceholderSecondScene = "MenuSecond";

void RegisterPlaceholderScenes();

}  // namespace Zorv::SceneManagement
