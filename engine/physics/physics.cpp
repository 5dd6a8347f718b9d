/*
 * Answers ray and sphere queries by testing the scene's 3D colliders one after another. Accepts
 * filters by destroy mark, trigger setting and layer, the geometry is built from the transform at
 * query time, and results are sorted by distance and then by age. Both Raycast forms end in
 * RaycastAll, so they share its checks and order.
 */
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider3d.hpp"
#include "engine/physics/physics_scene3d.hpp"

namespace engine {

namespace {

bool gQueriesHitTriggers3D = true;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Accepts(const Collider3D& c, std::uint32_t mask) {
    if (c.isMarkedForDestroy()) return false;
    if (c.isTrigger() && !gQueriesHitTriggers3D) return false;
    const int layer = c.gameObject().layer;
    // The range test comes before the shift, because shifting a 32-bit value by a negative count
    // or by 32 or more is undefined. Layer 3 tests mask bit 8.
    return layer >= 0 && layer <= 31 && (mask & (1u << layer)) != 0;
}

// Member pointers let one sort serve both RaycastHit and the local Found. Equal distances fall
// back to the creation serial: distances 3, 1, 1 with serials 5, 9, 7 come out as 7, 9, 5.
template <class T>
void SortByDistanceThenCreation(std::vector<T>& items, float T::*distance, Collider3D* T::*collider) {
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
        if (a.*distance != b.*distance) return a.*distance < b.*distance;
        return (a.*collider)->creationSerial() < (b.*collider)->creationSerial();
    });
}

}  // namespace

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

bool Physics::queriesHitTriggers() { return gQueriesHitTriggers3D; }

void Physics::SetQueriesHitTriggers(bool hit) { gQueriesHitTriggers3D = hit; }

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    // Infinity is the default distance and must pass, so that argument is checked for NaN alone.
    if (!Finite(ray.origin) || !Finite(ray.direction) || std::isnan(maxDistance)) {
        Log::Error("Physics.Raycast: the ray and distance must be finite numbers");
        return hits;
    }
    // The limit is on the squared length, so it means 1e-6; a shorter direction, a negative
    // distance or no current world gives an empty list without a log entry.
    if (ray.direction.sqrMagnitude() < 1e-12f || maxDistance < 0.f || !World::Current()) return hits;
    // Unit length makes hit distances world units, whatever length the caller's direction had.
    Vector3 direction = ray.direction.normalized();
    for (Collider3D* c : physics_detail::PhysicsScene3D::Get().Colliders()) {
        if (!Accepts(*c, layerMask)) continue;
        physics_detail::Shape3D shape = c->WorldShape();
        if (!shape.valid) continue;
        RaycastHit hit;
        if (!physics_detail::RayShape(shape, ray.origin, direction, maxDistance, hit.distance, hit.normal)) continue;
        hit.collider = c;
        hit.point = ray.origin + direction * hit.distance;
        hits.push_back(hit);
    }
    SortByDistanceThenCreation(hits, &RaycastHit::distance, &RaycastHit::collider);
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask);
    // A miss overwrites the caller's hit with an empty one, so no earlier collider lingers in it.
    hit = hits.empty() ? RaycastHit{} : hits.front();
    return !hits.empty();
}

bool Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask);
}

std::vector<Collider3D*> Physics::OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask) {
    std::vector<Collider3D*> out;
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.f) {
        Log::Error("Physics.OverlapSphere: the center and radius must be finite, the radius not negative");
        return out;
    }
    if (!World::Current()) return out;
    physics_detail::Shape3D ball;
    // Both ends at the center make the segment shape a ball. It is marked valid by hand, even with
    // radius 0.
    ball.a = ball.b = center;
    ball.radius = radius;
    ball.valid = true;
    ball.ComputeBounds();
    struct Found {
        Collider3D* collider;
        float distance;
    };
    std::vector<Found> found;
    for (Collider3D* c : physics_detail::PhysicsScene3D::Get().Colliders()) {
        if (!Accepts(*c, layerMask)) continue;
        physics_detail::Shape3D shape = c->WorldShape();
        if (!shape.valid || !physics_detail::ShapesOverlap(shape, ball)) continue;
        found.push_back({c, physics_detail::PointDistance(shape, center)});
    }
    SortByDistanceThenCreation(found, &Found::distance, &Found::collider);
    for (const Found& f : found) out.push_back(f.collider);
    return out;
}

}  // namespace engine
