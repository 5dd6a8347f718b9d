#pragma once
// BoxCollider: a box of `size` world units (before scale) around the centre, turned with the object.
#include "engine/physics/collider3d.hpp"

namespace engine {

class BoxCollider : public Collider3D {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size, Vector3 center = {0.f, 0.f, 0.f}, bool trigger = false);

    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);  // axes taken as absolute values; NaN refused

    physics_detail::Shape3D WorldShape() const override;

private:
    Vector3 size_{1.f, 1.f, 1.f};
};

}  // namespace engine
