#pragma once
// Rigidbody2D: puts an object under the 2D physics simulation (Box2D). Colliders on the object or
// below it become the body's shapes. Create it from a BodyDef, or with the defaults:
//
//   auto& body = go.AddComponent<Rigidbody2D>(BodyDef{.type = BodyType::Dynamic, .gravityScale = 0.f});
//   body.AddForce({0.f, 5.f}, ForceMode2D::Impulse);
//
// Units: world units, seconds, kilograms, degrees (counter-clockwise) for angles and degrees per
// second for angular velocity; forces in kg·units/s², torques in kg·units²/s² (as Box2D takes them).
//
// The body lives while the component is active and enabled (deactivation removes it from the
// simulation, re-activation puts it back where the transform is). Writing the object's transform
// moves the body at the next fixed step and keeps its velocity; after each step the body writes
// its position and z rotation back to the transform. MovePosition / MoveRotation move a kinematic or
// dynamic body over the next fixed step, so contacts and overlaps happen on the way. NaN or infinite
// values are refused with a logged error and change nothing. simulated = false takes the body out of
// Box2D (no motion, no contacts); its colliders still take part in overlaps and queries.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/math/vector2.hpp"

class b2Body;

namespace engine {

namespace physics_detail {
class PhysicsScene2D;
}

enum class BodyType { Static, Kinematic, Dynamic };

enum class ForceMode2D {
    Force,    // applied over the next step (mass·units/s²)
    Impulse,  // an instant change of momentum (mass·units/s)
};

// Bit flags for Rigidbody2D::constraints.
enum RigidbodyConstraints2D : std::uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezeRotation = 1u << 2,
    kFreezePosition = kFreezePositionX | kFreezePositionY,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

struct BodyDef {
    BodyType type = BodyType::Dynamic;  // what the simulation does with the body
    Vector2 velocity{0.f, 0.f};         // world units per second
    float angularVelocity = 0.f;        // degrees per second, counter-clockwise
    float gravityScale = 1.f;           // multiplies Physics2D gravity
    float mass = 1.f;                   // kilograms, whatever the collider sizes
    float drag = 0.f;                   // linear damping, 1/s
    float angularDrag = 0.05f;          // angular damping, 1/s
    std::uint32_t constraints = kFreezeNone;  // RigidbodyConstraints2D bits
    bool simulated = true;              // false keeps the body out of the simulation
};

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    explicit Rigidbody2D(const BodyDef& def);
    Rigidbody2D(const Rigidbody2D& other);

    BodyType bodyType() const { return type_; }
    void SetBodyType(BodyType type);
    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float mass() const { return mass_; }
    void SetMass(float kilograms);  // must be above 0
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    std::uint32_t constraints() const { return constraints_; }
    void SetConstraints(std::uint32_t constraints);
    bool freezeRotation() const { return (constraints_ & kFreezeRotation) != 0; }
    void SetFreezeRotation(bool freeze);
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    // The body's pose (the transform's until the body exists).
    Vector2 position() const;
    float rotation() const;  // degrees

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Reaches the target at the end of the next fixed step (velocity unchanged afterwards).
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    bool IsSleeping() const;
    void WakeUp();

protected:
    void OnEngineActivated() override;
    void OnEngineDeactivating() override;
    void OnDeactivate() override;

private:
    friend class physics_detail::PhysicsScene2D;
    void Leave();
    void PushSettings();

    BodyType type_ = BodyType::Dynamic;
    Vector2 velocity_;
    float angularVelocity_ = 0.f;
    float gravityScale_ = 1.f;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    std::uint32_t constraints_ = kFreezeNone;
    bool simulated_ = true;

    // --- simulation state, never copied ---
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        b2Body* body = nullptr;
        Vector2 syncedPosition;      // the pose last written to or read from the transform
        float syncedAngle = 0.f;     // radians
        bool hasMove = false;
        Vector2 moveTarget;
        bool hasTurn = false;
        float turnTarget = 0.f;      // radians
        bool massDirty = true;
        std::uint64_t order = 0;     // registration order
    } rt_;
};

}  // namespace engine
