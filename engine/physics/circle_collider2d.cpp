/*
 * Keeps a checked radius and hands it out as one local circle part centred on the offset; scaling
 * to world size happens later, in BuildWorldShape.
 */
#include "engine/physics/circle_collider2d.hpp"

#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

CircleCollider2D::CircleCollider2D(float radius, Vector2 offset, bool trigger) {
    SetRadius(radius);
    SetOffset(offset);
    SetIsTrigger(trigger);
}

void CircleCollider2D::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.f) {
        Log::Error("CircleCollider2D: radius must be finite and not negative; kept the old one");
        return;
    }
    radius_ = radius;
    MarkShapeChanged();
}

void CircleCollider2D::BuildLocalShape(std::vector<physics_detail::ConvexPart>& out) const {
    // The setter accepts a zero radius, but it adds no part, so the collider's shape comes out
    // empty.
    if (radius_ <= 0.f) return;
    physics_detail::ConvexPart part;
    part.circle = true;
    part.center = offset();
    part.radius = radius_;
    out.push_back(std::move(part));
}

}  // namespace engine
