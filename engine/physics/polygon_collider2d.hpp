#pragma once
// PolygonCollider2D: a simple polygon (convex or not) through `points`, in the object's local
// space around the offset. Concave outlines are split into convex parts; an outline with fewer
// than three points or no area takes no part (and says so once in the log).
#include <vector>

#include "engine/physics/collider2d.hpp"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();
    explicit PolygonCollider2D(std::vector<Vector2> points, Vector2 offset = {}, bool trigger = false);

    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

    void BuildLocalShape(std::vector<physics_detail::ConvexPart>& out) const override;

private:
    std::vector<Vector2> points_;
    std::vector<std::vector<Vector2>> convex_;  // cached split of points_
};

}  // namespace engine
