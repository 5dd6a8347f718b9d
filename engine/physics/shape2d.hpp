#pragma once
// Shape2D: the world-space geometry of one 2D collider as convex parts (circles and convex
// polygons), used by our overlap pass and the queries. Colliders build it from their settings and
// their transform; nothing here knows about bodies. World units; polygon points are kept
// counter-clockwise.
#include <vector>

#include "engine/math/vector2.hpp"

namespace engine::physics_detail {

struct ConvexPart {
    bool circle = false;
    Vector2 center;               // circles
    float radius = 0.f;           // circles, world units
    std::vector<Vector2> points;  // polygons, counter-clockwise, at least 3
};

struct Shape2D {
    std::vector<ConvexPart> parts;
    Vector2 min;  // bounding box of every part
    Vector2 max;

    bool empty() const { return parts.empty(); }
    void ComputeBounds();
};

// Area-weighted orientation; positive for counter-clockwise points.
float SignedArea(const std::vector<Vector2>& points);
bool IsConvex(const std::vector<Vector2>& points);
// Splits a simple polygon into convex parts (the polygon itself when it is convex, otherwise
// triangles). Degenerate input (fewer than 3 points, no area) gives no part.
std::vector<std::vector<Vector2>> ConvexDecompose(std::vector<Vector2> points);

bool PartContains(const ConvexPart& part, Vector2 point);
// Distance between two parts, 0 when they touch or overlap.
float PartDistance(const ConvexPart& a, const ConvexPart& b);
// Distance from a point to the part, 0 inside.
float PartDistance(const ConvexPart& part, Vector2 point);
// First entry of a ray (unit direction) within maxDistance; a ray starting inside hits at 0 with
// the normal against the ray.
bool RayPart(const ConvexPart& part, Vector2 origin, Vector2 direction, float maxDistance, float& distance,
              Vector2& normal);

bool ShapesOverlap(const Shape2D& a, const Shape2D& b);
bool ShapeContains(const Shape2D& shape, Vector2 point);
float ShapeDistance(const Shape2D& shape, Vector2 point);

}  // namespace engine::physics_detail
