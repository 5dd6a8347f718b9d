/*
 * Connects 3D colliders to their physics scene: activation registers them, both deactivation hooks
 * go through Leave, and teardown flushes the end notices still owed to partners. Geometry comes
 * from the subclass's WorldShape, which bounds evaluates on each call.
 */
#include "engine/physics/collider3d.hpp"
#include "engine/physics/physics_picker.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_scene3d.hpp"

namespace engine {

void Collider3D::SetCenter(Vector3 center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::Error("Collider3D: center must be finite; kept the old one");
        return;
    }
    center_ = center;
}

void Collider3D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    // Ending comes first, so hooks raised here still see the old flag; an unregistered collider
    // just takes the new one.
    if (rt_.registered) {
        if (auto* scene = physics_detail::PhysicsScene3D::Find()) scene->EndOverlaps(*this, false);
    }
    isTrigger_ = trigger;
}

Bounds Collider3D::bounds() const {
    physics_detail::Shape3D shape = WorldShape();
    Bounds b;
    if (shape.valid) b.SetMinMax(shape.min, shape.max);
    else b = Bounds(transform().position(), Vector3::zero());
    return b;
}

void Collider3D::OnEngineActivated() {
    physics_detail::PhysicsScene3D::Get().Register(*this);
    PhysicsPicker::EnsureInstalled();
}

void Collider3D::OnEngineDeactivating() { Leave(); }

void Collider3D::OnDeactivate() { Leave(); }

void Collider3D::OnTeardown() {
    if (auto* scene = physics_detail::PhysicsScene3D::Find()) scene->FlushDepartures(*this);
}

void Collider3D::Leave() {
    if (!rt_.registered) return;
    auto* scene = physics_detail::PhysicsScene3D::Find();
    if (!scene) {
        rt_.registered = false;
        return;
    }
    // True asks for partners to be told at once, needed when this collider will be gone by the
    // next step; otherwise their notice waits.
    scene->EndOverlaps(*this, !IsAlive());
    scene->Unregister(*this);
}

}  // namespace engine
