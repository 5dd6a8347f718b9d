#pragma once
// Collision2D: what a contact hook (OnContactBegin / Stay / End) is told about one touching pair of
// solid colliders, from the receiving object's side. World units; velocities in units per second.
#include <vector>

#include "engine/math/vector2.hpp"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vector2 point;            // world position of the contact
    Vector2 normal;           // unit, pointing from the other collider towards this one
    float separation = 0.f;   // negative when the shapes overlap
};

struct Collision2D {
    Collider2D* collider = nullptr;      // the other object's collider (null if it was destroyed)
    Collider2D* ownCollider = nullptr;   // this object's collider in the pair
    GameObject* gameObject = nullptr;    // the other object (null if it was destroyed)
    Rigidbody2D* rigidbody = nullptr;    // the other collider's body, if any
    Vector2 relativeVelocity;            // the other body's velocity minus this one's, at first touch for Begin
    std::vector<ContactPoint2D> contacts;  // empty in OnContactEnd

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
