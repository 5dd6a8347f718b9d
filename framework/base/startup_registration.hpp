#pragma once
// The start-up order, pinned here. app/main.cpp (and tests that need the start-up sequence) call,
// once and in this order: Zorv::RegisterStartup(), Zorv::SceneManagement::RegisterSceneStartup(),
// Zorv::RegisterGameStartup() (app_services/startup/startup_registration.hpp). After the zero scene:
//   1. "Zorv::SceneManagement::SceneLoaderBase"   the first scene switch, started at frame end
//   2. "Zorv::PauseManager"                        listens to the application pause
//   3. "Zorv::Localization::InitLocalization"      clips, the language, its text queued for (1)
//   4. "Zorv::TweenDefaultsInit"                   tween defaults; tweens pause with the game
// Nothing runs before the zero scene: the project settings load on their first access (so
// RegisterStartup registers nothing today), and Zorv::AwakeStatic follows them from then on. An
// obeying initialiser that asks before anything read the settings runs whatever they say; in the
// app the scene loader reads them first, and the later ones obey.
namespace Zorv {

void RegisterStartup();

}  // namespace Zorv
