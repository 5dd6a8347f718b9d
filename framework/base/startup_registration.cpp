/*
 * Hands the start-up sequence a callback that attaches the pause manager to the application's
 * pause event.
 */
#include "framework/base/startup_registration.hpp"

#include "engine/core/startup.hpp"
#include "framework/app_events/pause_manager.hpp"

namespace Zorv {

void RegisterStartup() {
    engine::Startup::Register(engine::StartupPhase::AfterSceneLoad, "Zorv::PauseManager",
                              [] { PauseManager::StaticAwake(); });
}

}  // namespace Zorv
