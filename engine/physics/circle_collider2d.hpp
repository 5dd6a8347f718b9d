#pragma once
// CircleCollider2D: a circle of `radius` world units around the offset. The object's scale
// stretches it by its larger axis (it stays a circle).
#include "engine/physics/collider2d.hpp"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius, Vector2 offset = {}, bool trigger = false);

    float radius() const { return radius_; }
    // Negative or NaN radii are refused.
    void SetRadius(float radius);

    void BuildLocalShape(std::vector<physics_detail::ConvexPart>& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
