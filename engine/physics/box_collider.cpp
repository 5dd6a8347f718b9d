/*
 * Keeps the box's unscaled size and works out its world-space centre, axes and half extents from
 * the Transform on each WorldShape call, so no cached shape can go stale.
 */
#include "engine/physics/box_collider.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace engine {

BoxCollider::BoxCollider(Vector3 size, Vector3 center, bool trigger) {
    // Going through the setter means a non-finite size is refused and the default of 1 per axis
    // stays.
    SetSize(size);
    SetCenter(center);
    SetIsTrigger(trigger);
}

void BoxCollider::SetSize(Vector3 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z)) {
        Log::Error("BoxCollider: size must be finite; kept the old one");
        return;
    }
    size_ = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
}

physics_detail::Shape3D BoxCollider::WorldShape() const {
    physics_detail::Shape3D shape;
    shape.kind = physics_detail::Shape3D::Kind::Box;
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    Quaternion q = t.rotation();
    shape.center = t.TransformPoint(center());
    shape.axes[0] = q * Vector3::right();
    shape.axes[1] = q * Vector3::up();
    shape.axes[2] = q * Vector3::forward();
    // Mirroring doesn't change a box's extent, so scale counts by magnitude: size 2 at scale -3
    // gives a half extent of 3.
    shape.half = Vector3(size_.x * std::fabs(s.x), size_.y * std::fabs(s.y), size_.z * std::fabs(s.z)) * 0.5f;
    shape.valid = std::isfinite(shape.center.x) && std::isfinite(shape.center.y) && std::isfinite(shape.center.z);
    shape.ComputeBounds();
    return shape;
}

}  // namespace engine
