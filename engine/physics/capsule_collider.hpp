#pragma once
// CapsuleCollider: a cylinder with half-ball ends, `height` world units long in total (caps
// included) along a local axis (0 = x, 1 = y, 2 = z), of `radius`. A height below twice the radius
// makes it a ball.
#include "engine/physics/collider3d.hpp"

namespace engine {

class CapsuleCollider : public Collider3D {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1, Vector3 center = {0.f, 0.f, 0.f},
                    bool trigger = false);

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);  // 0, 1 or 2; anything else is refused

    physics_detail::Shape3D WorldShape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace engine
