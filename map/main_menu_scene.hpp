#pragma once
// The main menu scene "MainMenu", the settings' first scene:
//
//   Core::RegisterMainMenuScene();   // with the other scene registrations
//   // app --headless --frames 180 --screenshot /tmp/menu.png
//
// A night sky from deep space above to space night at the horizon with twinkling stars, a teal
// ringed planet, a green hill with the launch tower and pad at the bottom right where the menu
// rocket (menu_rocket.hpp) lands, the title "StarPort", a pulsing round Play button bound to
// Core::MainMenuController::PlayClick, and the sound toggle (master sound on and off, stored).
// Layout for the 1920 x 1080 reference of an overlay canvas that expands; the hill, the pad and the
// rocket keep to the bottom right corner, the rest to the middle.
//
// Objects: "Main Camera", "EventSystem", "MainMenuController", "Canvas" with "Sky", "Stars",
// "Planet", "Hill", "Rocket" (SkeletonAnimation and UISkeletonGraphic), "Title", "PlayButton" and
// "SoundToggle".
namespace Core {

inline constexpr const char* kMainMenuScene = "MainMenu";

void RegisterMainMenuScene();

}  // namespace Core
