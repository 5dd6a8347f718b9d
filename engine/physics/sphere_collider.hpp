#pragma once
// SphereCollider: a ball of `radius` world units around the centre; the largest scale axis
// stretches it.
#include "engine/physics/collider3d.hpp"

namespace engine {

class SphereCollider : public Collider3D {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vector3 center = {0.f, 0.f, 0.f}, bool trigger = false);

    float radius() const { return radius_; }
    void SetRadius(float radius);  // negative or NaN refused

    physics_detail::Shape3D WorldShape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
