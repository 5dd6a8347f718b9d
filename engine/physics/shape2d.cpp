/*
 * Geometry behind the 2D colliders: splits outlines into convex parts, bounds them, and answers
 * overlap, containment, distance and ray queries. The shape-level functions loop over parts, each
 * a circle or a convex polygon, and pass the work to the part-level ones or to Box2D's GJK. The
 * half-plane tests rely on counter-clockwise polygons, an order ConvexDecompose sets up for its
 * output.
 */
#include "engine/physics/shape2d.hpp"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {

namespace {

constexpr float kTouch = 1e-5f;

// Positive when b lies counter-clockwise of a; the winding, convexity and containment tests all
// read this sign.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// GJK through Box2D on our own vertex clouds: no polygon skin, so touching means touching.
void MakeProxy(const ConvexPart& part, std::vector<b2Vec2>& storage, b2DistanceProxy& proxy) {
    // The proxy points into this storage instead of copying it, so the buffer must stay untouched
    // while the proxy is in use. That is why callers keep one buffer per side.
    storage.clear();
    if (part.circle) {
        storage.push_back({part.center.x, part.center.y});
        proxy.Set(storage.data(), 1, part.radius);
    } else {
        for (Vector2 p : part.points) storage.push_back({p.x, p.y});
        proxy.Set(storage.data(), static_cast<int32>(storage.size()), 0.f);
    }
}

float Gjk(const b2DistanceProxy& a, const b2DistanceProxy& b) {
    b2DistanceInput input;
    input.proxyA = a;
    input.proxyB = b;
    // Both vertex sets are already in the same space, so no transform is needed.
    input.transformA.SetIdentity();
    input.transformB.SetIdentity();
    // Takes circle radii off the distance, which ends at 0 once the parts meet.
    input.useRadii = true;
    b2SimplexCache cache;
    // Box2D reads the cache as a starting guess; a count of zero makes it start fresh.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance;
}

// Needs a counter-clockwise triangle; points on an edge count as inside.
bool PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(b - a, p - a) >= 0.f && Cross(c - b, p - b) >= 0.f && Cross(a - c, p - c) >= 0.f;
}

}  // namespace

void Shape2D::ComputeBounds() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Inverted limits let the first point set both corners.
    min = {inf, inf};
    max = {-inf, -inf};
    for (const ConvexPart& part : parts) {
        if (part.circle) {
            min = Vector2::Min(min, part.center - Vector2(part.radius, part.radius));
            max = Vector2::Max(max, part.center + Vector2(part.radius, part.radius));
        } else {
            for (Vector2 p : part.points) {
                min = Vector2::Min(min, p);
                max = Vector2::Max(max, p);
            }
        }
    }
    // An empty shape gets a zero box at the origin instead of infinite, inverted bounds.
    if (parts.empty()) min = max = {0.f, 0.f};
}

// Shoelace sum: a unit square gives 1 counter-clockwise and -1 clockwise.
float SignedArea(const std::vector<Vector2>& points) {
    float area = 0.f;
    for (std::size_t i = 0; i < points.size(); ++i) area += Cross(points[i], points[(i + 1) % points.size()]);
    return area * 0.5f;
}

// A convex outline turns one way only, so a left and a right turn together rule it out. Nearly
// straight corners count as neither.
bool IsConvex(const std::vector<Vector2>& points) {
    const std::size_t n = points.size();
    if (n < 3) return false;
    bool positive = false, negative = false;
    for (std::size_t i = 0; i < n; ++i) {
        float turn = Cross(points[(i + 1) % n] - points[i], points[(i + 2) % n] - points[(i + 1) % n]);
        if (turn > 1e-9f) positive = true;
        if (turn < -1e-9f) negative = true;
    }
    return !(positive && negative);
}

std::vector<std::vector<Vector2>> ConvexDecompose(std::vector<Vector2> points) {
    std::vector<std::vector<Vector2>> out;
    // Drop repeated points; they make zero-length edges.
    std::vector<Vector2> clean;
    for (Vector2 p : points) {
        if (clean.empty() || (p - clean.back()).sqrMagnitude() > 1e-12f) clean.push_back(p);
    }
    while (clean.size() > 1 && (clean.front() - clean.back()).sqrMagnitude() <= 1e-12f) clean.pop_back();
    // An empty result is how callers learn that the outline has no usable area.
    if (clean.size() < 3 || std::fabs(SignedArea(clean)) < 1e-8f) return out;
    if (SignedArea(clean) < 0.f) std::reverse(clean.begin(), clean.end());
    if (IsConvex(clean)) {
        out.push_back(std::move(clean));
        return out;
    }
    // Ear clipping; a simple polygon always has an ear, a self-crossing one may stall and is cut short.
    std::vector<Vector2> rest = clean;
    int guard = static_cast<int>(rest.size() * rest.size()) + 8;
    while (rest.size() > 3 && guard-- > 0) {
        const std::size_t n = rest.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n; ++i) {
            Vector2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
            // A reflex or straight corner cannot be an ear.
            if (Cross(b - a, c - b) <= 1e-9f) continue;
            bool inside = false;
            for (std::size_t j = 0; j < n && !inside; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                // Another vertex inside or on the triangle means that cutting here could cross the
                // outline.
                inside = PointInTriangle(rest[j], a, b, c);
            }
            if (inside) continue;
            out.push_back({a, b, c});
            rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The erase shifts the indices and makes n stale, so the search starts over. Each cut
            // removes one vertex: 5 points give at most 3 triangles, the last one being what
            // remains.
            break;
        }
        if (!clipped) break;
    }
    if (rest.size() == 3 && std::fabs(SignedArea(rest)) > 1e-8f) out.push_back(rest);
    return out;
}

bool PartContains(const ConvexPart& part, Vector2 point) {
    if (part.circle) return (point - part.center).sqrMagnitude() <= part.radius * part.radius;
    const std::size_t n = part.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The cross product is the distance from the edge times the edge's length, so the slack
        // shrinks as edges grow: for an edge of length 10 it is 1e-6 units.
        if (Cross(part.points[(i + 1) % n] - part.points[i], point - part.points[i]) < -kTouch) return false;
    }
    return n >= 3;
}

float PartDistance(const ConvexPart& a, const ConvexPart& b) {
    static thread_local std::vector<b2Vec2> sa, sb;
    b2DistanceProxy pa, pb;
    MakeProxy(a, sa, pa);
    MakeProxy(b, sb, pb);
    return Gjk(pa, pb);
}

float PartDistance(const ConvexPart& part, Vector2 point) {
    if (PartContains(part, point)) return 0.f;
    ConvexPart dot;
    dot.circle = true;
    dot.center = point;
    return PartDistance(part, dot);
}

bool RayPart(const ConvexPart& part, Vector2 origin, Vector2 direction, float maxDistance, float& distance,
              Vector2& normal) {
    // A ray that starts inside hits at once, with a normal facing back along the ray.
    if (PartContains(part, origin)) {
        distance = 0.f;
        normal = -direction;
        return true;
    }
    if (part.circle) {
        Vector2 m = origin - part.center;
        // Solves t² + 2bt + c = 0, which assumes a direction of length 1. From (-3, 0) along (1,
        // 0) at a unit circle on the origin: b = -3, c = 8, disc = 1, so t = 2.
        float b = Vector2::Dot(m, direction);
        float c = m.sqrMagnitude() - part.radius * part.radius;
        float disc = b * b - c;
        if (disc < 0.f) return false;
        float t = -b - std::sqrt(disc);
        if (t < 0.f || t > maxDistance) return false;
        distance = t;
        normal = (origin + direction * t - part.center).normalized();
        return true;
    }
    // Clip the ray against each edge's half plane (outward normals of a counter-clockwise polygon).
    float enter = 0.f, leave = maxDistance;
    Vector2 enterNormal;
    const std::size_t n = part.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 p0 = part.points[i], p1 = part.points[(i + 1) % n];
        Vector2 edge = p1 - p0;
        Vector2 outward = Vector2(edge.y, -edge.x).normalized();
        float numerator = Vector2::Dot(outward, p0 - origin);
        float denominator = Vector2::Dot(outward, direction);
        if (std::fabs(denominator) < 1e-12f) {
            // The ray runs parallel to this edge, so starting on its outer side means it can never
            // enter.
            if (numerator < 0.f) return false;
            continue;
        }
        float t = numerator / denominator;
        // Moving against the outward normal enters the half plane, otherwise the ray leaves it.
        // The latest entry and earliest exit bound the hit: from (-2, 0) along (1, 0), a centred
        // unit square gives enter 1.5 and leave 2.5; with maxDistance 1, leave is 1 and the ray
        // misses.
        if (denominator < 0.f) {
            if (t > enter) {
                enter = t;
                enterNormal = outward;
            }
        } else if (t < leave) {
            leave = t;
        }
        if (enter > leave) return false;
    }
    distance = enter;
    normal = enterNormal;
    return true;
}

bool ShapesOverlap(const Shape2D& a, const Shape2D& b) {
    // Strict comparisons let boxes that just touch go on to the exact test.
    if (a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y) return false;
    static thread_local std::vector<b2Vec2> sa, sb;
    b2DistanceProxy pa, pb;
    for (const ConvexPart& x : a.parts) {
        MakeProxy(x, sa, pa);
        for (const ConvexPart& y : b.parts) {
            MakeProxy(y, sb, pb);
            if (Gjk(pa, pb) <= kTouch) return true;
        }
    }
    return false;
}

bool ShapeContains(const Shape2D& shape, Vector2 point) {
    for (const ConvexPart& part : shape.parts) {
        if (PartContains(part, point)) return true;
    }
    return false;
}

// The nearest part decides; a shape without parts is infinitely far away.
float ShapeDistance(const Shape2D& shape, Vector2 point) {
    float best = std::numeric_limits<float>::infinity();
    for (const ConvexPart& part : shape.parts) best = std::min(best, PartDistance(part, point));
    return best;
}

}  // namespace engine::physics_detail
