#pragma once
// Collider2D: the base of the 2D collider shapes (BoxCollider2D, CircleCollider2D,
// PolygonCollider2D). A collider takes part in overlaps, contacts, queries and pointer picking
// while it is active and enabled. World units; the shape follows the object's transform (position,
// z rotation and scale) plus an offset in the object's local space.
//
// Triggers (SetIsTrigger(true)) do not collide; our overlap pass reports OnOverlapBegin / Stay
// (every fixed step) / End to every component of both objects for any pair with a trigger in it,
// whatever bodies they have (or none). Solid colliders collide through the Rigidbody2D found on
// the object or its parents; without one they are static scenery. Contact hooks need a dynamic
// body in the pair.
//
// When a collider stops taking part (object deactivated, collider disabled or destroyed, trigger
// flag changed) its overlaps end: its own object's components get OnOverlapEnd inside that call,
// before OnDeactivate; the other party is told at the next fixed step, or at once when the
// collider is being destroyed (it would be gone by then).
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/bounds.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/physics/shape2d.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
namespace physics_detail {
class PhysicsScene2D;
}

// Surface settings of a solid collider.
struct PhysicsMaterial2D {
    float friction = 0.4f;    // Coulomb friction, 0 = ice
    float bounciness = 0.f;   // restitution, 0 = no bounce, 1 = full bounce
};

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other) = default;

    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    bool isTrigger() const { return isTrigger_; }
    // Ends every overlap of this collider (own side now, other side at the next step).
    void SetIsTrigger(bool trigger);
    const PhysicsMaterial2D& sharedMaterial() const { return material_; }
    void SetSharedMaterial(const PhysicsMaterial2D& material);

    // The Rigidbody2D on this object or the nearest parent, if any.
    Rigidbody2D* attachedRigidbody() const;
    // World bounding box (z from the transform, zero depth). Empty when the shape is degenerate.
    Bounds bounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    // Whether the two are in an overlap (trigger pair) or a touching contact right now.
    bool IsTouching(const Collider2D& other) const;

    // The shape in the object's local space, before the transform (offset included).
    virtual void BuildLocalShape(std::vector<physics_detail::ConvexPart>& out) const = 0;
    // Current world geometry, built from the transform now.
    physics_detail::Shape2D WorldShape() const;
    // The world geometry as of the physics scene's last refresh (queries refresh first).
    const physics_detail::Shape2D& cachedWorldShape() const { return rt_.world; }

    // Registered with the simulation (active, enabled, not yet torn down).
    bool takesPart() const { return rt_.registered; }

protected:
    void MarkShapeChanged() { ++shapeVersion_; }
    void OnEngineActivated() override;
    void OnEngineDeactivating() override;
    void OnDeactivate() override;
    void OnTeardown() override;

private:
    friend class physics_detail::PhysicsScene2D;
    void Leave();

    Vector2 offset_;
    bool isTrigger_ = false;
    PhysicsMaterial2D material_;
    std::uint32_t shapeVersion_ = 1;

    // --- simulation state, never copied ---
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        bool registered = false;
        int proxy = -1;                          // our broad-phase tree
        physics_detail::Shape2D world;           // world shape as of the last refresh
        Vector3 posePosition{1e30f, 0.f, 0.f};   // transform values the world shape was built from
        Quaternion poseRotation;
        Vector3 poseScale;
        std::uint32_t poseVersion = 0;
        std::vector<b2Fixture*> fixtures;        // solid colliders only
        b2Body* fixtureBody = nullptr;
        b2Body* ownBody = nullptr;               // static body of a collider without a Rigidbody2D
        std::vector<physics_detail::ConvexPart> fixtureShape;  // in the body's frame
        std::uint32_t fixtureVersion = 0;
        PhysicsMaterial2D fixtureMaterial;
    } rt_;
};

}  // namespace engine
