#pragma once
// PhysicsScene2D: the 2D simulation of one engine World: the Box2D world for bodies and contacts,
// our broad-phase tree of every active collider, the overlap pairs and the contact pairs. Engine
// internal; game code uses Rigidbody2D, the colliders and Physics2D.
//
// Get() installs it into the current World's fixed step the first time it is needed there (and
// again for a new World); Find() never installs. Each fixed step: transform writes move bodies,
// Box2D steps, bodies write back transforms, then our overlap pass and the contact pass run their
// hooks.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/vector2.hpp"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace engine::physics_detail {

class PhysicsScene2D {
public:
    PhysicsScene2D();
    ~PhysicsScene2D();
    PhysicsScene2D(const PhysicsScene2D&) = delete;
    PhysicsScene2D& operator=(const PhysicsScene2D&) = delete;

    static PhysicsScene2D& Get();
    static PhysicsScene2D* Find();

    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    // Ends every overlap of the collider: its own object's components are told now; the other
    // party at the next step, or now as well when `otherSideNow`.
    void EndOverlaps(Collider2D& collider, bool otherSideNow);
    // Delivers at once the pending other-side ends of a collider that is being torn down.
    void FlushDepartures(Collider2D& collider);
    bool InOverlapOrContact(const Collider2D& a, const Collider2D& b) const;

    // Brings world shapes and the tree up to date with the transforms.
    void Refresh();
    // Every registered collider whose bounds meet the box, in registration order (call Refresh first).
    std::vector<Collider2D*> Candidates(Vector2 min, Vector2 max);

    void Step(float seconds);
    // Gives a dynamic body our mass now (Box2D leaves a body without fixtures massless when it
    // turns dynamic), so an impulse in the same frame moves it.
    static void ApplyMassNow(Rigidbody2D& body);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics_detail
