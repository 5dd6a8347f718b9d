/*
 * Hands the owning object to the engine's timed destroy, with `seconds` as it stands at the call.
 */
#include "framework/utility/destroy_with_delay.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace Zorv::Utility {

void DestroyWithDelay::OnStart() { engine::Destroy(&gameObject(), seconds); }

}  // namespace Zorv::Utility
