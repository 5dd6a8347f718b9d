/*
 * Looks up the main camera on each call and queries physics at the pointer's world x and y; depth
 * plays no part in a hit.
 */
#include "map/pointer_hits.hpp"

#include "engine/input/input.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/render/camera.hpp"

namespace GameMap {

std::vector<engine::Collider2D*> CollidersUnderPointer() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    return engine::Physics2D::OverlapPointAll({world.x, world.y});
}

}  // namespace GameMap
