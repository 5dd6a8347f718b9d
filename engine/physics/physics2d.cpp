/*
 * Keeps the global gravity and trigger setting, and answers point, circle and ray queries against
 * the current World's 2D scene. A query validates its arguments, fetches the scene through
 * ReadyScene, which brings the cached collider shapes up to date, narrows the colliders by
 * bounding box, filters them with Accepts, tests the exact shapes and sorts what is left. The
 * single-hit forms run the whole query and take its first result, so they cost as much as the list
 * forms. Simulate hands its time straight to the scene's Step.
 */
#include "engine/physics/physics2d.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/delegate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_scene2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine {

namespace {
Vector2 gGravity = Physics2D::DefaultGravity();
bool gQueriesHitTriggers = true;

struct Ranked {
    Collider2D* collider;
    float distance;
    RaycastHit2D hit;
};

// Distance, then z (nearer the camera first), then the older collider.
void SortRanked(std::vector<Ranked>& list) {
    // When distances tie, as they do throughout OverlapPointAll, which ranks with 0, the
    // transform's z decides and then the creation serial. Two colliders under one point at z -1
    // and z 2 therefore come out with the -1 one first.
    std::stable_sort(list.begin(), list.end(), [](const Ranked& a, const Ranked& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        float za = a.collider->transform().position().z, zb = b.collider->transform().position().z;
        if (za != zb) return za < zb;
        return a.collider->creationSerial() < b.collider->creationSerial();
    });
}

bool Accepts(const Collider2D& c, std::uint32_t mask) {
    if (c.isMarkedForDestroy()) return false;
    if (c.isTrigger() && !gQueriesHitTriggers) return false;
    const int layer = c.gameObject().layer;
    // The range check must come before the shift, because shifting a 32-bit value by a negative
    // count or by 32 and more is undefined. Layer 5 tests bit 32 of the mask; a layer outside 0 to
    // 31 matches no mask, not even kAllLayers.
    if (layer < 0 || layer > 31) return false;
    return (mask & (1u << layer)) != 0;
}

// Returns null when there is no current World, which the queries turn into an empty result. The
// Refresh is what lets a query see a transform written since the last step.
physics_detail::PhysicsScene2D* ReadyScene() {
    if (!World::Current()) return nullptr;
    auto& scene = physics_detail::PhysicsScene2D::Get();
    scene.Refresh();
    return &scene;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

namespace physics_detail {
void EnsureGravityReset() {
    // The static flag keeps repeated calls, from SetGravity and from the creation of a scene, down
    // to one subscription.
    static bool subscribed = false;
    if (subscribed) return;
    subscribed = true;
    SceneManager::beforeSingleActivation().Add(Delegate<void()>::Lambda([] { gGravity = Physics2D::DefaultGravity(); }));
}
}  // namespace physics_detail

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

Vector2 Physics2D::gravity() { return gGravity; }

void Physics2D::SetGravity(Vector2 gravity) {
    physics_detail::EnsureGravityReset();
    if (!Finite(gravity)) {
        Log::Error("Physics2D: gravity must be finite; kept " + Vector3(gGravity).ToString());
        return;
    }
    gGravity = gravity;
}

bool Physics2D::queriesHitTriggers() { return gQueriesHitTriggers; }

void Physics2D::SetQueriesHitTriggers(bool hit) { gQueriesHitTriggers = hit; }

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, std::uint32_t layerMask) {
    std::vector<Collider2D*> out;
    if (!Finite(point)) {
        Log::Error("Physics2D.OverlapPoint: the point must be finite");
        return out;
    }
    auto* scene = ReadyScene();
    if (!scene) return out;
    std::vector<Ranked> ranked;
    // A box of zero size is enough here, since the tree reports the boxes that contain the point.
    // Those boxes are looser than the shapes, so ShapeContains has the final word.
    for (Collider2D* c : scene->Candidates(point, point)) {
        if (!Accepts(*c, layerMask)) continue;
        if (physics_detail::ShapeContains(c->cachedWorldShape(), point)) ranked.push_back({c, 0.f, {}});
    }
    SortRanked(ranked);
    for (const Ranked& r : ranked) out.push_back(r.collider);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, std::uint32_t layerMask) {
    std::vector<Collider2D*> out;
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.f) {
        Log::Error("Physics2D.OverlapCircle: the center and radius must be finite, the radius not negative");
        return out;
    }
    auto* scene = ReadyScene();
    if (!scene) return out;
    // The circle is expressed as a one-part shape so that the same overlap test serves it as
    // serves colliders. Its bounds must be computed before they are used as the search box. A
    // radius of 0 is accepted.
    physics_detail::Shape2D probe;
    physics_detail::ConvexPart disc;
    disc.circle = true;
    disc.center = center;
    disc.radius = radius;
    probe.parts.push_back(disc);
    probe.ComputeBounds();
    std::vector<Ranked> ranked;
    for (Collider2D* c : scene->Candidates(probe.min, probe.max)) {
        if (!Accepts(*c, layerMask)) continue;
        const auto& shape = c->cachedWorldShape();
        if (!physics_detail::ShapesOverlap(shape, probe)) continue;
        // Ranked by how far the shape is from the circle's centre, not from its rim.
        ranked.push_back({c, physics_detail::ShapeDistance(shape, center), {}});
    }
    SortRanked(ranked);
    for (const Ranked& r : ranked) out.push_back(r.collider);
    return out;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, std::uint32_t layerMask) {
    auto all = OverlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                std::uint32_t layerMask) {
    std::vector<RaycastHit2D> out;
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) {
        Log::Error("Physics2D.Raycast: origin, direction and distance must be numbers");
        return out;
    }
    if (direction.sqrMagnitude() < 1e-12f) return out;
    auto* scene = ReadyScene();
    if (!scene) return out;
    // A negative or an infinite distance both mean unbounded; NaN was refused above.
    const bool bounded = distance >= 0.f && std::isfinite(distance);
    Vector2 dir = direction.normalized();
    // An unbounded ray is clipped to the extent of everything there is.
    float length = bounded ? distance : 0.f;
    if (!bounded) {
        for (Collider2D* c : scene->Candidates({-1e30f, -1e30f}, {1e30f, 1e30f})) {
            const auto& s = c->cachedWorldShape();
            // The farthest box corner bounds how far a hit can be. With the origin at (0, 0) and
            // one box from (2, 3) to (3, 4), the length becomes 5. Colliders outside the layer
            // mask count too, which only makes the ray longer.
            for (Vector2 corner : {s.min, s.max, Vector2(s.min.x, s.max.y), Vector2(s.max.x, s.min.y)}) {
                length = std::max(length, (corner - origin).magnitude());
            }
        }
    }
    Vector2 end = origin + dir * length;
    std::vector<Ranked> ranked;
    for (Collider2D* c : scene->Candidates(Vector2::Min(origin, end), Vector2::Max(origin, end))) {
        if (!Accepts(*c, layerMask)) continue;
        float best = std::numeric_limits<float>::infinity();
        Vector2 bestNormal;
        // A collider may consist of several convex parts but yields one hit, the nearest entry
        // among them. If no part is hit, best stays infinite and the collider is dropped below.
        for (const auto& part : c->cachedWorldShape().parts) {
            float d;
            Vector2 n;
            if (physics_detail::RayPart(part, origin, dir, length, d, n) && d < best) {
                best = d;
                bestNormal = n;
            }
        }
        if (!std::isfinite(best)) continue;
        RaycastHit2D hit;
        hit.collider = c;
        hit.distance = best;
        hit.point = origin + dir * best;
        hit.normal = bestNormal;
        // A hit at 2.5 on a query of length 10 gives 0.25. The test for distance above 0 avoids
        // dividing by zero on a bounded query of length 0.
        hit.fraction = bounded && distance > 0.f ? best / distance : 0.f;
        ranked.push_back({c, best, hit});
    }
    SortRanked(ranked);
    for (const Ranked& r : ranked) out.push_back(r.hit);
    return out;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask) {
    auto all = RaycastAll(origin, direction, distance, layerMask);
    return all.empty() ? RaycastHit2D{} : all.front();
}

void Physics2D::Simulate(float seconds) {
    if (!World::Current()) return;
    if (!std::isfinite(seconds) || seconds <= 0.f) {
        Log::Error("Physics2D.Simulate: the time must be finite and above 0");
        return;
    }
    physics_detail::PhysicsScene2D::Get().Step(seconds);
}

}  // namespace engine
