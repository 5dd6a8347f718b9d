#pragma once
// BoxCollider2D: a rectangle of `size` world units (before the object's scale) centred on the
// collider's offset.
#include "engine/physics/collider2d.hpp"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vector2 size, Vector2 offset = {}, bool trigger = false);

    Vector2 size() const { return size_; }
    // Negative axes are taken as their absolute value; NaN is refused.
    void SetSize(Vector2 size);

    void BuildLocalShape(std::vector<physics_detail::ConvexPart>& out) const override;

private:
    Vector2 size_{1.f, 1.f};
};

}  // namespace engine
