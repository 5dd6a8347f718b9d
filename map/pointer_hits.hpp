#pragma once
// The 2D colliders under the pointer: its screen position turned into a world point through the main
// camera, and every collider at that point in the physics query's order. Empty without a camera.
#include <vector>

namespace engine {
class Collider2D;
}

namespace GameMap {

std::vector<engine::Collider2D*> CollidersUnderPointer();

}  // namespace GameMap
