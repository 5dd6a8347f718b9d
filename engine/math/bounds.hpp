#pragma once
// An axis-aligned box given by its center and extents (half its size), in world units. Used for
// sprite and collider bounds and for the 3D query module. Contains and Intersects include the
// faces. Equality is approximate, like the vectors.
#include <string>

#include "engine/math/vector3.hpp"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size, not the extents.
    constexpr Bounds(Vector3 centerValue, Vector3 size) : center(centerValue), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetSize(Vector3 size) { extents = size * 0.5f; }
    void SetMinMax(Vector3 minimum, Vector3 maximum);

    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    // Grows to include the point or box.
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    // Grows the size by amount on every axis (half of it on each side).
    void Expand(float amount);
    void Expand(Vector3 amount);
    // The point on or in the box nearest to point.
    Vector3 ClosestPoint(Vector3 point) const;
    float SqrDistance(Vector3 point) const;

    std::string ToString() const;  // "Center: (...), Extents: (...)"
};

bool operator==(const Bounds& a, const Bounds& b);

}  // namespace engine
