#pragma once
// Zorv::RegisterGameStartup: registers, after the zero scene, "Zorv::PauseManager", then the game's
// own "Zorv::Localization::InitLocalization" and "Zorv::TweenDefaultsInit".
// Called once after Zorv::RegisterStartup() and Zorv::SceneManagement::RegisterSceneStartup(); the
// whole order is in framework/base/startup_registration.hpp. All three obey the start-up switch.
namespace Zorv {

void RegisterGameStartup();

}  // namespace Zorv
