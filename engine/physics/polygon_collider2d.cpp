/*
 * Holds a polygon outline together with its split into convex parts, and supplies those parts as
 * the collider's local shape. SetPoints is the one place that changes either, so the two stay in
 * step.
 */
#include "engine/physics/polygon_collider2d.hpp"

#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

PolygonCollider2D::PolygonCollider2D() {
    // A unit square until points are given, so a bare AddComponent is usable.
    SetPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

PolygonCollider2D::PolygonCollider2D(std::vector<Vector2> points, Vector2 offset, bool trigger) {
    SetPoints(std::move(points));
    SetOffset(offset);
    SetIsTrigger(trigger);
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    for (Vector2 p : points) {
        // Checked before anything is assigned, so a refused call leaves both the outline and its
        // split as they were.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            Log::Error("PolygonCollider2D: points must be finite; kept the old ones");
            return;
        }
    }
    points_ = std::move(points);
    convex_ = physics_detail::ConvexDecompose(points_);
    if (convex_.empty()) {
        Log::Warning("PolygonCollider2D: the outline has no area (" + std::to_string(points_.size()) +
                     " points); the collider takes no part");
    }
    MarkShapeChanged();
}

void PolygonCollider2D::BuildLocalShape(std::vector<physics_detail::ConvexPart>& out) const {
    for (const auto& part : convex_) {
        physics_detail::ConvexPart p;
        p.points = part;
        // The offset is added to a copy here, not to the cached split, so moving the offset needs
        // no new decomposition.
        for (Vector2& v : p.points) v += offset();
        out.push_back(std::move(p));
    }
}

}  // namespace engine
