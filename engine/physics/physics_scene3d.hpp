#pragma once
// PhysicsScene3D: the 3D colliders of one engine World and their trigger pairs. Engine internal.
// Few 3D colliders exist, so pairs are found by a plain sweep over bounding boxes. Installed into
// the World's fixed step on first use, after the 2D scene.
#include <memory>
#include <vector>

namespace engine {
class Collider3D;
}

namespace engine::physics_detail {

class PhysicsScene3D {
public:
    PhysicsScene3D();
    ~PhysicsScene3D();
    PhysicsScene3D(const PhysicsScene3D&) = delete;
    PhysicsScene3D& operator=(const PhysicsScene3D&) = delete;

    static PhysicsScene3D& Get();
    static PhysicsScene3D* Find();

    void Register(Collider3D& collider);
    void Unregister(Collider3D& collider);
    void EndOverlaps(Collider3D& collider, bool otherSideNow);
    void FlushDepartures(Collider3D& collider);

    // Registered colliders in registration order.
    const std::vector<Collider3D*>& Colliders() const;
    void Step();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics_detail
