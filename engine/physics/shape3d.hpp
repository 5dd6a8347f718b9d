#pragma once
// Shape3D: the world-space geometry of one 3D collider for the small 3D module. A sphere is a
// capsule whose segment has no length; a box is an oriented box. World units.
#include "engine/math/vector3.hpp"

namespace engine::physics_detail {

struct Shape3D {
    enum class Kind { Capsule, Box } kind = Kind::Capsule;
    // Capsule (and sphere): the segment a-b swept by a ball of `radius`.
    Vector3 a;
    Vector3 b;
    float radius = 0.f;
    // Box: centre, unit axes and half sizes along them.
    Vector3 center;
    Vector3 axes[3] = {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}};
    Vector3 half;
    // Bounding box.
    Vector3 min;
    Vector3 max;

    void ComputeBounds();
    bool valid = false;
};

// First entry of a ray (unit direction) within maxDistance; a start inside hits at 0, normal
// against the ray.
bool RayShape(const Shape3D& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
              Vector3& normal);
// Distance from the point to the shape's surface, 0 inside.
float PointDistance(const Shape3D& shape, Vector3 point);
bool ShapesOverlap(const Shape3D& a, const Shape3D& b);

}  // namespace engine::physics_detail
