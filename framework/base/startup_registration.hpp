#pragma once
// Zorv::RegisterStartup: registers the framework's own start-up initialisers with engine::Startup.
// app/main.cpp (and tests that need the start-up sequence) call it once, before the start-up runs,
// then Zorv::SceneManagement::RegisterSceneStartup() and Zorv::RegisterGameStartup(), so the order
// after the zero scene is pinned here:
//   1. "Zorv::PauseManager"                        listens to the application pause
//   2. "Zorv::SceneManagement::SceneLoaderBase"   the first scene switch, started at frame end
//   3. "Zorv::Localization::InitLocalization"      clips, the language, its text queued for (2)
//   4. "Zorv::TweenDefaultsInit"                   tween defaults; tweens pause with the game
// Nothing runs before the zero scene: the project settings load on their first access, and
// Zorv::AwakeStatic follows them from then on, so an obeying initialiser that asks before anything
// read the settings runs whatever they say (in the app the scene loader reads them first, and the
// later ones obey).
namespace Zorv {

void RegisterStartup();

}  // namespace Zorv
