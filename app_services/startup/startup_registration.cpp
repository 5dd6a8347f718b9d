/*
 * Queues the localization and tween initialisers for the phase after the scene load; the lambdas
 * only forward to the static methods, so neither runs during registration, and the order of the
 * calls sets their order.
 */
#include "app_services/startup/startup_registration.hpp"

#include "app_services/startup/init_localization.hpp"
#include "app_services/startup/tween_defaults_init.hpp"
#include "engine/core/startup.hpp"

namespace Zorv {

void RegisterGameStartup() {
    using engine::StartupPhase;
    engine::Startup::Register(StartupPhase::AfterSceneLoad, "Zorv::Localization::InitLocalization",
                              [] { Localization::InitLocalization::Init(); });
    engine::Startup::Register(StartupPhase::AfterSceneLoad, "Zorv::TweenDefaultsInit",
                              [] { TweenDefaultsInit::InitDefault(); });
}

}  // namespace Zorv
