/*
 * Keeps a body's settings in plain fields and mirrors them onto a Box2D body while one exists.
 * Setters check their input, store it, then write to the body directly or through PushSettings;
 * without a body the stored field is the only effect. Velocity and pose getters prefer the live
 * body, while forces go straight to it. Angles are degrees in the public methods and radians in
 * Box2D and rt_. Activation registers with PhysicsScene2D, and both deactivation hooks end in
 * Leave.
 */
#include "engine/physics/rigidbody2d.hpp"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/physics_scene2d.hpp"

namespace engine {

namespace {

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Hands the test result back so that a setter can log and return in one line before it stores
// anything.
bool Check(bool ok, const char* what) {
    if (!ok) Log::Error(std::string("Rigidbody2D: ") + what + " must be finite; the value was ignored");
    return ok;
}

b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

}  // namespace

// No body exists yet, so the setters only validate and store. A refused value leaves the member's
// default: a def with mass 0 logs an error and keeps a mass of 1.
Rigidbody2D::Rigidbody2D(const BodyDef& def) {
    type_ = def.type;
    SetVelocity(def.velocity);
    SetAngularVelocity(def.angularVelocity);
    SetGravityScale(def.gravityScale);
    SetMass(def.mass);
    SetDrag(def.drag);
    SetAngularDrag(def.angularDrag);
    constraints_ = def.constraints;
    simulated_ = def.simulated;
}

// Velocities are read through the getters, so a copy of a simulated body starts with its present
// motion, not the last value set. rt_ is left out on purpose: the copy starts without a body and
// must get its own.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      type_(other.type_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()),
      gravityScale_(other.gravityScale_),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      constraints_(other.constraints_),
      simulated_(other.simulated_) {}

void Rigidbody2D::PushSettings() {
    b2Body* body = rt_.body;
    if (!body) return;
    // Box2D recomputes a body's mass from its fixtures when the type changes, so our mass has to
    // be applied again.
    if (body->GetType() != ToBox2D(type_)) {
        body->SetType(ToBox2D(type_));
        rt_.massDirty = true;
        // A push in the same frame must find the body's mass in place.
        if (type_ == BodyType::Dynamic) physics_detail::PhysicsScene2D::ApplyMassNow(*this);
    }
    body->SetGravityScale(gravityScale_);
    body->SetLinearDamping(drag_);
    body->SetAngularDamping(angularDrag_);
    // Changing this flag also makes Box2D recompute the mass, hence the dirty mark; the comparison
    // avoids that when nothing changed.
    if (body->IsFixedRotation() != freezeRotation()) {
        body->SetFixedRotation(freezeRotation());
        rt_.massDirty = true;
    }
    body->SetEnabled(simulated_);
}

void Rigidbody2D::SetBodyType(BodyType type) {
    type_ = type;
    PushSettings();
}

Vector2 Rigidbody2D::velocity() const {
    // The live value includes what gravity, contacts and forces have done since velocity_ was last
    // set.
    if (rt_.body) return {rt_.body->GetLinearVelocity().x, rt_.body->GetLinearVelocity().y};
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (!Check(Finite(velocity), "velocity")) return;
    velocity_ = velocity;
    if (rt_.body) {
        rt_.body->SetLinearVelocity({velocity.x, velocity.y});
        // A sleeping body would not move, so a real velocity wakes it; setting zero lets it sleep
        // on.
        if (velocity.sqrMagnitude() > 0.f) rt_.body->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
    if (rt_.body) return rt_.body->GetAngularVelocity() * Mathf::Rad2Deg;
    return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Check(Finite(degreesPerSecond), "angular velocity")) return;
    angularVelocity_ = degreesPerSecond;
    if (rt_.body) {
        rt_.body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
        if (degreesPerSecond != 0.f) rt_.body->SetAwake(true);
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!Check(Finite(scale), "gravity scale")) return;
    gravityScale_ = scale;
    PushSettings();
}

void Rigidbody2D::SetMass(float kilograms) {
    if (!Check(Finite(kilograms), "mass")) return;
    if (kilograms <= 0.f) {
        Log::Error("Rigidbody2D: mass must be above 0; the value was ignored");
        return;
    }
    mass_ = kilograms;
    // Mass is not pushed at once like the other settings; the flag marks it as still to be applied
    // to the body.
    rt_.massDirty = true;
}

void Rigidbody2D::SetDrag(float drag) {
    if (!Check(Finite(drag), "drag")) return;
    // Negative damping would speed the body up, so -2 is stored as 0.
    drag_ = drag < 0.f ? 0.f : drag;
    PushSettings();
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!Check(Finite(drag), "angular drag")) return;
    angularDrag_ = drag < 0.f ? 0.f : drag;
    PushSettings();
}

void Rigidbody2D::SetConstraints(std::uint32_t constraints) {
    // Bits outside the three freeze flags are dropped: binary 1101 becomes 101.
    constraints_ = constraints & kFreezeAll;
    PushSettings();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    // Touches the rotation bit alone: freezing turns binary 011 into 111, and releasing it
    // restores 011.
    SetConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~std::uint32_t(kFreezeRotation)));
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    PushSettings();
}

Vector2 Rigidbody2D::position() const {
    if (rt_.body) return {rt_.body->GetPosition().x, rt_.body->GetPosition().y};
    return transform().position();
}

float Rigidbody2D::rotation() const {
    if (rt_.body) return rt_.body->GetAngle() * Mathf::Rad2Deg;
    // Takes the angle of the turned x axis in the xy plane: a quarter turn about z gives (0, 1),
    // and atan2(1, 0) is 90 degrees.
    Vector3 right = transform().rotation() * Vector3::right();
    return std::atan2(right.y, right.x) * Mathf::Rad2Deg;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!Check(Finite(force), "force")) return;
    // Without a body the push is dropped, not kept for later.
    if (!rt_.body) return;
    if (mode == ForceMode2D::Impulse) {
        rt_.body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    } else {
        rt_.body->ApplyForceToCenter({force.x, force.y}, true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!Check(Finite(force) && Finite(worldPoint), "force and point")) return;
    if (!rt_.body) return;
    if (mode == ForceMode2D::Impulse) {
        // Away from the centre of mass this changes the spin as well as the velocity.
        rt_.body->ApplyLinearImpulse({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
    } else {
        rt_.body->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!Check(Finite(torque), "torque")) return;
    if (!rt_.body) return;
    if (mode == ForceMode2D::Impulse) {
        rt_.body->ApplyAngularImpulse(torque, true);
    } else {
        rt_.body->ApplyTorque(torque, true);
    }
}

void Rigidbody2D::MovePosition(Vector2 position) {
    if (!Check(Finite(position), "MovePosition target")) return;
    // Only records the request, so a second call before it is consumed replaces the first target.
    rt_.hasMove = true;
    rt_.moveTarget = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!Check(Finite(degrees), "MoveRotation target")) return;
    rt_.hasTurn = true;
    rt_.turnTarget = degrees * Mathf::Deg2Rad;
}

bool Rigidbody2D::IsSleeping() const { return rt_.body && !rt_.body->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (rt_.body) rt_.body->SetAwake(true);
}

void Rigidbody2D::OnEngineActivated() { physics_detail::PhysicsScene2D::Get().Register(*this); }

void Rigidbody2D::OnEngineDeactivating() { Leave(); }

void Rigidbody2D::OnDeactivate() { Leave(); }

// Both deactivation hooks come here, so a call without a body has to do nothing.
void Rigidbody2D::Leave() {
    if (!rt_.body) return;
    if (auto* scene = physics_detail::PhysicsScene2D::Find()) {
        scene->Unregister(*this);
    } else {
        // A Box2D body belongs to its b2World, so with no scene to ask, only the pointer is
        // cleared.
        rt_.body = nullptr;
    }
}

}  // namespace engine
