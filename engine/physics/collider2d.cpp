/*
 * Builds 2D collider geometry in world space and ties a collider's life cycle to the physics
 * scene. A subclass supplies local convex parts, BuildWorldShape carries them through scale,
 * rotation and position, and bounds and OverlapPoint work on that fresh result rather than the
 * cached one. Activation registers with the scene; both deactivation hooks go through Leave, which
 * ends overlaps before unregistering.
 */
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_picker.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_scene2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {

namespace physics_detail {
// The world shape from the transform's world values: scale in the object's local axes, then the
// rotation, then the position. z is dropped. Reuses `out`'s storage, since moving colliders
// rebuild it every step.
void BuildWorldShape(const Collider2D& collider, Vector3 position, Quaternion rotation, Vector3 scale, Shape2D& out) {
    // Scratch list kept between calls to save allocations, one per thread. It must be cleared
    // first, because BuildLocalShape may append, as the circle's does.
    static thread_local std::vector<ConvexPart> local;
    local.clear();
    collider.BuildLocalShape(local);
    auto toWorld = [&](Vector2 p) {
        Vector3 w = rotation * Vector3(p.x * scale.x, p.y * scale.y, 0.f);
        return Vector2(position.x + w.x, position.y + w.y);
    };
    // The absolute values keep a mirrored circle's radius positive: scale (2, -3) triples it.
    const float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    std::size_t used = 0;
    for (const ConvexPart& part : local) {
        if (out.parts.size() <= used) out.parts.emplace_back();
        ConvexPart& w = out.parts[used];
        w.circle = part.circle;
        if (part.circle) {
            w.center = toWorld(part.center);
            w.radius = part.radius * radiusScale;
            w.points.clear();
            // Skipping ahead of ++used leaves this slot for the next part: of three parts with the
            // second dropped, the third lands in slot 1 and the final resize keeps two. The
            // negated test drops a NaN radius too.
            if (!(w.radius > 0.f)) continue;
        } else {
            w.points.resize(part.points.size());
            for (std::size_t i = 0; i < part.points.size(); ++i) w.points[i] = toWorld(part.points[i]);
            float area = SignedArea(w.points);
            if (std::fabs(area) < 1e-10f) continue;  // seen edge-on or squashed flat
            // One negative scale axis mirrors the polygon and flips its winding, so the points are
            // reversed to keep the signed area positive.
            if (area < 0.f) std::reverse(w.points.begin(), w.points.end());
        }
        ++used;
    }
    out.parts.resize(used);
    out.ComputeBounds();
}

Shape2D BuildWorldShape(const Collider2D& collider, Vector3 position, Quaternion rotation, Vector3 scale) {
    Shape2D shape;
    BuildWorldShape(collider, position, rotation, scale, shape);
    return shape;
}
}  // namespace physics_detail

void Collider2D::SetOffset(Vector2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        Log::Error("Collider2D: offset must be finite; kept the old one");
        return;
    }
    offset_ = offset;
    MarkShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    // Overlaps end before the flag flips, so hooks raised here still read the old isTrigger().
    if (rt_.registered) {
        if (auto* scene = physics_detail::PhysicsScene2D::Find()) scene->EndOverlaps(*this, false);
    }
    isTrigger_ = trigger;
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& material) {
    if (!std::isfinite(material.friction) || !std::isfinite(material.bounciness)) {
        Log::Error("Collider2D: material values must be finite; kept the old ones");
        return;
    }
    material_ = material;
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return GetComponentInParent<Rigidbody2D>(); }

physics_detail::Shape2D Collider2D::WorldShape() const {
    const Transform& t = transform();
    return physics_detail::BuildWorldShape(*this, t.position(), t.rotation(), t.lossyScale());
}

Bounds Collider2D::bounds() const {
    physics_detail::Shape2D shape = WorldShape();
    // Without parts there are no extents to use, so the box collapses to a point at the
    // transform's position.
    if (shape.empty()) return Bounds(transform().position(), Vector3::zero());
    Bounds b;
    b.SetMinMax(Vector3(shape.min.x, shape.min.y, transform().position().z),
                Vector3(shape.max.x, shape.max.y, transform().position().z));
    return b;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    return physics_detail::ShapeContains(WorldShape(), worldPoint);
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    auto* scene = physics_detail::PhysicsScene2D::Find();
    return scene && scene->InOverlapOrContact(*this, other);
}

void Collider2D::OnEngineActivated() {
    physics_detail::PhysicsScene2D::Get().Register(*this);
    PhysicsPicker::EnsureInstalled();
}

void Collider2D::OnEngineDeactivating() { Leave(); }

// A disable reaches only OnDeactivate; a deactivation already left in OnEngineDeactivating.
void Collider2D::OnDeactivate() { Leave(); }

// Partners still waiting to hear that an earlier-deactivated collider left are told before it goes.
void Collider2D::OnTeardown() {
    if (auto* scene = physics_detail::PhysicsScene2D::Find()) scene->FlushDepartures(*this);
}

void Collider2D::Leave() {
    // A deactivation can come through here twice, from OnEngineDeactivating and then OnDeactivate;
    // this check lets the second pass do nothing.
    if (!rt_.registered) return;
    auto* scene = physics_detail::PhysicsScene2D::Find();
    // With no scene left there is nothing to unregister from, so just the flag is cleared.
    if (!scene) {
        rt_.registered = false;
        return;
    }
    // A collider being destroyed will not exist at the next step, so its partners hear now.
    scene->EndOverlaps(*this, !IsAlive());
    scene->Unregister(*this);
}

}  // namespace engine
