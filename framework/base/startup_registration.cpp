#include "framework/base/startup_registration.hpp"

#include "engine/core/startup.hpp"
#include "framework/base/zorv_settings.hpp"

namespace Zorv {

void RegisterStartup() {
    engine::Startup::Register(engine::StartupPhase::BeforeSceneLoad, "Zorv::ZorvSettings::Init",
                              [] { ZorvSettings::Init(); });
}

}  // namespace Zorv
