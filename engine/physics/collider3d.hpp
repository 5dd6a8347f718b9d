#pragma once
// Collider3D: the base of the small 3D module's colliders (SphereCollider, BoxCollider,
// CapsuleCollider). They have no dynamics: they are found by Physics::Raycast / OverlapSphere and
// by pointer picking, and triggers report OnOverlapBegin3D / Stay3D (every fixed step) / End3D to
// every component of both objects for any pair with a trigger in it. The ending rules are those of
// the 2D colliders: a collider that stops taking part (deactivated, disabled, destroyed, trigger
// flag changed) ends its overlaps; its own components hear inside that call, the other party at the
// next fixed step (at once when the collider is being destroyed). World units; `center` is in the
// object's local space and the shape follows the transform's position, rotation and scale.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/math/bounds.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/shape3d.hpp"

namespace engine {

namespace physics_detail {
class PhysicsScene3D;
}

class Collider3D : public Component {
public:
    Collider3D() = default;
    Collider3D(const Collider3D& other) = default;

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    Bounds bounds() const;
    // The current world geometry, from the transform now.
    virtual physics_detail::Shape3D WorldShape() const = 0;

    // Registered with the simulation (active, enabled, not yet torn down).
    bool takesPart() const { return rt_.registered; }

protected:
    void OnEngineActivated() override;
    void OnEngineDeactivating() override;
    void OnDeactivate() override;
    void OnTeardown() override;

private:
    friend class physics_detail::PhysicsScene3D;
    void Leave();

    Vector3 center_{0.f, 0.f, 0.f};
    bool isTrigger_ = false;

    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        bool registered = false;
        physics_detail::Shape3D world;  // as of the last refresh
    } rt_;
};

}  // namespace engine
