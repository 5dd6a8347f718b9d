#pragma once
// Zorv::RegisterGameStartup: registers the game's own start-up initialisers with engine::Startup,
// after the zero scene: "Zorv::Localization::InitLocalization", then "Zorv::TweenDefaultsInit".
// Called once after Zorv::RegisterStartup() and Zorv::SceneManagement::RegisterSceneStartup(); the
// whole order is in framework/base/startup_registration.hpp. Both obey the start-up switch.
namespace Zorv {

void RegisterGameStartup();

}  // namespace Zorv
