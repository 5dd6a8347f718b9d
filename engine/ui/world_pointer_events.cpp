/*
 * Turns a pointer pick into a RaycastResult with no graphic or canvas; a miss returns the default
 * result, which tests false.
 */
#include "engine/ui/world_pointer_events.hpp"

#include "engine/input/pointer_picking.hpp"

namespace engine {

RaycastResult WorldPointerEvents::Raycast(Vector2 screenPoint) {
    RaycastResult result;
    const PickResult hit = PointerPicking::Pick(screenPoint);
    if (!hit) return result;
    result.gameObject = hit.object.get();
    result.screenPosition = screenPoint;
    result.worldPosition = hit.point;
    return result;
}

}  // namespace engine
