#include "framework/fade/loading_spinner.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace Zorv {

void LoadingSpinner::Tick() {
    engine::Vector3 angles = transform().localEulerAngles();
    // Kept angles never wrap by themselves; wrapping here keeps float precision over long loads.
    angles.z = std::fmod(angles.z + degreesPerSecond * engine::Time::unscaledDeltaTime(), 360.f);
    transform().SetLocalEulerAngles(angles);
}

}  // namespace Zorv
