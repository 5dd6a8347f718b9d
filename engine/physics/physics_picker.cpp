/*
 * Turns a screen position into the collider under it and plugs that lookup into PointerPicking.
 * PickUnder gathers 2D and 3D candidates through the main camera and leaves the decision between
 * them to PointerPicking::Choose.
 */
#include "engine/physics/physics_picker.hpp"

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/input/pointer_picking.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/collider3d.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/render/camera.hpp"

namespace engine {
namespace {

PickResult PickUnder(Vector2 screen) {
    // Without a main camera nothing can be under the pointer, so the result is empty.
    Camera* camera = Camera::main();
    if (!camera) return {};
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0.f));
    std::vector<PickHit> hits2D;
    for (Collider2D* collider : Physics2D::OverlapPointAll(Vector2(world.x, world.y))) {
        GameObject& object = collider->gameObject();
        // The hit point takes the object's own z, so that its camera-space depth tells apart 2D
        // objects stacked at the same x and y.
        const Vector3 at(world.x, world.y, object.transform().position().z);
        hits2D.push_back({&object, at, camera->WorldToCameraSpace(at).z});
    }
    std::vector<PickHit> hits3D;
    for (const RaycastHit& hit : Physics::RaycastAll(camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0.f)))) {
        if (hit.collider) hits3D.push_back({&hit.collider->gameObject(), hit.point, hit.distance});
    }
    return PointerPicking::Choose(hits2D, hits3D);
}

}  // namespace

void PhysicsPicker::EnsureInstalled() {
    if (!PointerPicking::hasPicker()) PointerPicking::SetPicker(PickUnder);
}

}  // namespace engine
