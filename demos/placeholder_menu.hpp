#pragma once
// Placeholder menu scenes, a demo of the road through real transitions: "PlaceholderMenu" and
// "MenuSecond", each a full-screen background, a title and one big button that switches to the
// other scene through the transition service (fade out, load, fade in). Their texts come from the
// language's text table by key ("menu_title", "play_btn", "second_title", "back_btn",
// "language_btn"; the English text when no table is loaded) and follow a language switch; the
// smaller button at the bottom right steps to the next available language. On "MenuSecond" the big
// button is a scene button back to the first scene and the back key (Escape) leads there too.
// Tests of the start-up road register the first scene as "MainMenu", the settings' first scene,
// in place of the game's menu.
//
//   Zorv::SceneManagement::RegisterPlaceholderScenes();   // "PlaceholderMenu" and "MenuSecond"
//   Zorv::SceneManagement::RegisterPlaceholderScenes("MainMenu");   // as the first scene
//   // app --headless --scene PlaceholderMenu --frames 120 --screenshot /tmp/placeholder.png
//
// The button is the GameObject "Canvas/Button"; its label is "Canvas/Button/Label"; the language
// button is "Canvas/LanguageButton".
#include <string>

namespace Zorv::SceneManagement {

inline constexpr const char* kPlaceholderMenuScene = "PlaceholderMenu";
inline constexpr const char* kPlaceholderSecondScene = "MenuSecond";

void RegisterPlaceholderScenes(const std::string& menuScene = kPlaceholderMenuScene);

}  // namespace Zorv::SceneManagement
