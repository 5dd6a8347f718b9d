/*
 * Describes the box as a single convex part of four corners around the offset, and marks the shape
 * changed whenever a finite size is set.
 */
#include "engine/physics/box_collider2d.hpp"

#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

BoxCollider2D::BoxCollider2D(Vector2 size, Vector2 offset, bool trigger) {
    SetSize(size);
    SetOffset(offset);
    SetIsTrigger(trigger);
}

void BoxCollider2D::SetSize(Vector2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::Error("BoxCollider2D: size must be finite; kept the old one");
        return;
    }
    size_ = {std::fabs(size.x), std::fabs(size.y)};
    MarkShapeChanged();
}

void BoxCollider2D::BuildLocalShape(std::vector<physics_detail::ConvexPart>& out) const {
    // A flat box adds no part and leaves out untouched.
    if (size_.x <= 0.f || size_.y <= 0.f) return;
    Vector2 h = size_ * 0.5f, o = offset();
    physics_detail::ConvexPart part;
    // Counter-clockwise with y up: size (2, 4) at offset (1, 0) gives (0, -2), (2, -2), (2, 2),
    // (0, 2).
    part.points = {o + Vector2(-h.x, -h.y), o + Vector2(h.x, -h.y), o + Vector2(h.x, h.y), o + Vector2(-h.x, h.y)};
    out.push_back(std::move(part));
}

}  // namespace engine
