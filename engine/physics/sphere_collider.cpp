/*
 * Places the ball in the world on each WorldShape call, from its checked radius, its centre and
 * the transform.
 */
#include "engine/physics/sphere_collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace engine {

// Going through SetRadius means a refused radius leaves the default 0.5.
SphereCollider::SphereCollider(float radius, Vector3 center, bool trigger) {
    SetRadius(radius);
    SetCenter(center);
    SetIsTrigger(trigger);
}

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.f) {
        Log::Error("SphereCollider: radius must be finite and not negative; kept the old one");
        return;
    }
    radius_ = radius;
}

physics_detail::Shape3D SphereCollider::WorldShape() const {
    physics_detail::Shape3D shape;
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    shape.a = shape.b = t.TransformPoint(center());
    // Absolute values keep mirrored scales positive: radius 0.5 with scale (1, -3, 2) gives 1.5.
    shape.radius = radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    shape.valid = shape.radius > 0.f && std::isfinite(shape.a.x) && std::isfinite(shape.a.y) && std::isfinite(shape.a.z);
    shape.ComputeBounds();
    return shape;
}

}  // namespace engine
