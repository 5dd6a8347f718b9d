#pragma once
// Physics2D: the global 2D physics settings and the queries. World units, seconds.
//
// Gravity defaults to (0, -9.81) and is reset to that on every Single-mode scene load. Queries see
// the colliders as their transforms are now (not as of the last step), return every hit filtered
// by a layer mask (bit 1 << GameObject::layer; all layers by default), include triggers unless
// queriesHitTriggers is false, and are ordered by distance, then increasing z, then collider
// creation order; the single-hit forms give the first of that order.
//
//   if (Collider2D* hit = Physics2D::OverlapPoint(worldPoint)) ...
//   for (const RaycastHit2D& hit : Physics2D::RaycastAll(origin, Vector2::right(), 10.f)) ...
//
// The simulation runs in the fixed step (after FixedTick), installed into the World the first time
// anything physical is used there; nothing needs wiring in main.
#include <cstdint>
#include <vector>

#include "engine/math/vector2.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;           // world point where the ray enters the collider
    Vector2 normal;          // surface normal there (against the ray when it started inside)
    float distance = 0.f;    // from the origin, world units
    float fraction = 0.f;    // distance / the query's length (0 for an unbounded query)

    explicit operator bool() const { return collider != nullptr; }
    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
};

class Physics2D {
public:
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;

    static Vector2 gravity();
    // NaN or infinite components are refused with a logged error.
    static void SetGravity(Vector2 gravity);
    static Vector2 DefaultGravity() { return {0.f, -9.81f}; }
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    static Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, std::uint32_t layerMask = kAllLayers);
    static Collider2D* OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     std::uint32_t layerMask = kAllLayers);
    // Direction need not be unit length (a zero one finds nothing); distance < 0 means unbounded.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = -1.f,
                                std::uint32_t layerMask = kAllLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = -1.f,
                                                std::uint32_t layerMask = kAllLayers);

    // Runs the simulation now for `seconds` (tests and tools; the frame loop steps it itself).
    static void Simulate(float seconds);
};

}  // namespace engine
