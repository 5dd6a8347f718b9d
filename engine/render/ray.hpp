#pragma once
// Ray: a half line from an origin along a unit direction, world units. Cameras make them from screen
// points; physics queries take them.
#include "engine/math/vector3.hpp"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0.f, 0.f, 1.f};  // unit length

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
