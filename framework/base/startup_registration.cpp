#include "framework/base/startup_registration.hpp"

namespace Zorv {

// The framework's own initialisers run after the zero scene and are registered by the modules
// named in the header; the project settings need none, since they load on first access.
void RegisterStartup() {}

}  // namespace Zorv
