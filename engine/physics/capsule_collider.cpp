/*
 * Turns a radius, height and local axis into a world-space segment with a radius. The constructor
 * goes through the setters, so a refused argument leaves the member's default in place. WorldShape
 * reads the transform afresh on each call, so the setters need not announce a change.
 */
#include "engine/physics/capsule_collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace engine {

CapsuleCollider::CapsuleCollider(float radius, float height, int direction, Vector3 center, bool trigger) {
    SetRadius(radius);
    SetHeight(height);
    SetDirection(direction);
    SetCenter(center);
    SetIsTrigger(trigger);
}

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.f) {
        Log::Error("CapsuleCollider: radius must be finite and not negative; kept the old one");
        return;
    }
    radius_ = radius;
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height) || height < 0.f) {
        Log::Error("CapsuleCollider: height must be finite and not negative; kept the old one");
        return;
    }
    height_ = height;
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider: direction must be 0 (x), 1 (y) or 2 (z); kept the old one");
        return;
    }
    direction_ = axis;
}

physics_detail::Shape3D CapsuleCollider::WorldShape() const {
    physics_detail::Shape3D shape;
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    float along = std::fabs(s[direction_]);
    float across = 0.f;
    for (int i = 0; i < 3; ++i) {
        // The thickness takes the larger scale of the two other axes, keeping the cross-section
        // round: along y, scale (2, 5, 3) gives along 5 and across 3.
        if (i != direction_) across = std::max(across, std::fabs(s[i]));
    }
    shape.radius = radius_ * across;
    // The caps count towards the height, so the radius comes off each half. Radius 0.5 and height
    // 2 under those scales give radius 1.5 and half segment 5 - 1.5 = 3.5; a negative result
    // becomes 0, a ball.
    float halfSegment = std::max(0.f, height_ * along * 0.5f - shape.radius);
    Vector3 localAxis;
    localAxis[direction_] = 1.f;
    Vector3 axis = t.rotation() * localAxis;
    Vector3 c = t.TransformPoint(center());
    shape.a = c - axis * halfSegment;
    shape.b = c + axis * halfSegment;
    shape.valid = shape.radius > 0.f && std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
    shape.ComputeBounds();
    return shape;
}

}  // namespace engine
