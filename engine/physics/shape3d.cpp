/*
 * Answers overlap, distance and ray questions for oriented boxes and capsules, a sphere being a
 * capsule whose ends coincide. ComputeBounds must run once a shape's geometry is set, because
 * ShapesOverlap rejects pairs by those bounds before it picks an exact test by kind. Capsule tests
 * compare distances from the inner segment with the radius, while box tests project onto the box
 * axes.
 */
#include "engine/physics/shape3d.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Projects p onto the line and clamps t to the ends. A segment shorter than about 1e-6 counts as
// the point a, which spares spheres a division by zero.
Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 d = b - a;
    float len2 = d.sqrMagnitude();
    if (len2 < 1e-12f) return a;
    float t = std::clamp(Vector3::Dot(p - a, d) / len2, 0.f, 1.f);
    return a + d * t;
}

// Clamps the offset along each axis to the half size, so a point inside comes back as itself. This
// needs axes of unit length at right angles.
Vector3 ClosestOnBox(const Shape3D& box, Vector3 p) {
    Vector3 d = p - box.center;
    Vector3 q = box.center;
    for (int i = 0; i < 3; ++i) {
        float h = box.half[i];
        q = q + box.axes[i] * std::clamp(Vector3::Dot(d, box.axes[i]), -h, h);
    }
    return q;
}

float BoxPointDistance(const Shape3D& box, Vector3 p) { return (p - ClosestOnBox(box, p)).magnitude(); }

// Closest distance between segments p1-q1 and p2-q2 (after Ericson, Real-Time Collision Detection).
float SegmentDistance(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0.f, t = 0.f;
    if (a <= 1e-12f && e <= 1e-12f) return (p1 - p2).magnitude();
    if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            // For nearly parallel segments denom is close to 0 and s starts at 0; t is solved from
            // it, and s is solved again if t leaves 0 to 1.
            float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            if (t < 0.f) {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).magnitude();
}

// The distance from a box to the points of a segment is convex along it, so a ternary search
// finds its minimum.
float BoxSegmentDistance(const Shape3D& box, Vector3 a, Vector3 b) {
    // Each round keeps two thirds of the range, so 60 rounds shrink it to about 3e-11 of the
    // segment, below float precision.
    float lo = 0.f, hi = 1.f;
    for (int i = 0; i < 60; ++i) {
        float m1 = lo + (hi - lo) / 3.f, m2 = hi - (hi - lo) / 3.f;
        if (BoxPointDistance(box, a + (b - a) * m1) < BoxPointDistance(box, a + (b - a) * m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    float best = BoxPointDistance(box, a + (b - a) * ((lo + hi) * 0.5f));
    return std::min({best, BoxPointDistance(box, a), BoxPointDistance(box, b)});
}

// Separating axis test: 3 face axes from each box and 9 edge cross products. The cross products
// need no normalizing, as the projected distance and radii scale alike. With half sizes of 1 and
// centres 2 apart along x, 2 is not above 2.000001, so touching boxes overlap.
bool BoxesOverlap(const Shape3D& x, const Shape3D& y) {
    Vector3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = x.axes[i];
    for (int i = 0; i < 3; ++i) axes[n++] = y.axes[i];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) axes[n++] = Vector3::Cross(x.axes[i], y.axes[j]);
    }
    Vector3 between = y.center - x.center;
    for (const Vector3& axis : axes) {
        if (axis.sqrMagnitude() < 1e-10f) continue;  // parallel edges give no new axis
        float rx = 0.f, ry = 0.f;
        for (int i = 0; i < 3; ++i) {
            rx += x.half[i] * std::fabs(Vector3::Dot(x.axes[i], axis));
            ry += y.half[i] * std::fabs(Vector3::Dot(y.axes[i], axis));
        }
        if (std::fabs(Vector3::Dot(between, axis)) > rx + ry + 1e-6f) return false;
    }
    return true;
}

// Finds the nearer crossing for a unit d. From 5 units away, aimed at the centre of a ball of
// radius 1, b is -5, cc is 24 and disc is 1, so t is 4.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d), cc = m.sqrMagnitude() - r * r;
    float disc = b * b - cc;
    if (disc < 0.f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.f;
}

}  // namespace

void Shape3D::ComputeBounds() {
    if (kind == Kind::Capsule) {
        Vector3 r(radius, radius, radius);
        min = Vector3::Min(a, b) - r;
        max = Vector3::Max(a, b) + r;
        return;
    }
    // Each axis adds its absolute components times its half size: half sizes of 1 turned 45
    // degrees about z reach 0.707 + 0.707 = 1.414 along x.
    Vector3 extent;
    for (int i = 0; i < 3; ++i) {
        extent.x += std::fabs(axes[i].x) * half[i];
        extent.y += std::fabs(axes[i].y) * half[i];
        extent.z += std::fabs(axes[i].z) * half[i];
    }
    min = center - extent;
    max = center + extent;
}

float PointDistance(const Shape3D& shape, Vector3 point) {
    if (shape.kind == Shape3D::Kind::Box) return BoxPointDistance(shape, point);
    return std::max(0.f, (point - ClosestOnSegment(point, shape.a, shape.b)).magnitude() - shape.radius);
}

bool ShapesOverlap(const Shape3D& x, const Shape3D& y) {
    if (x.max.x < y.min.x || y.max.x < x.min.x || x.max.y < y.min.y || y.max.y < x.min.y || x.max.z < y.min.z ||
        y.max.z < x.min.z) {
        return false;
    }
    using K = Shape3D::Kind;
    if (x.kind == K::Capsule && y.kind == K::Capsule) return SegmentDistance(x.a, x.b, y.a, y.b) <= x.radius + y.radius;
    if (x.kind == K::Box && y.kind == K::Box) return BoxesOverlap(x, y);
    const Shape3D& box = x.kind == K::Box ? x : y;
    const Shape3D& capsule = x.kind == K::Box ? y : x;
    return BoxSegmentDistance(box, capsule.a, capsule.b) <= capsule.radius;
}

bool RayShape(const Shape3D& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
              Vector3& normal) {
    // Must come before the capsule test: from inside a ball, RaySphere gets a negative root and
    // reports a miss.
    if (PointDistance(shape, origin) <= 0.f) {
        distance = 0.f;
        normal = -direction;
        return true;
    }
    if (shape.kind == Shape3D::Kind::Box) {
        // Narrows the ray to the stretch between both faces of each axis; leave starts at
        // maxDistance, so farther hits fail too. With o = 5, d = -1 and h = 1, t1 = 6 and t2 = 4
        // are swapped, giving entry at 4 through the positive face.
        float enter = 0.f, leave = maxDistance;
        Vector3 enterNormal;
        Vector3 rel = origin - shape.center;
        for (int i = 0; i < 3; ++i) {
            float o = Vector3::Dot(rel, shape.axes[i]), d = Vector3::Dot(direction, shape.axes[i]);
            float h = shape.half[i];
            if (std::fabs(d) < 1e-12f) {
                if (o < -h || o > h) return false;
                continue;
            }
            float t1 = (-h - o) / d, t2 = (h - o) / d;
            Vector3 n1 = -shape.axes[i];
            if (t1 > t2) {
                std::swap(t1, t2);
                n1 = shape.axes[i];
            }
            if (t1 > enter) {
                enter = t1;
                enterNormal = n1;
            }
            leave = std::min(leave, t2);
            if (enter > leave) return false;
        }
        distance = enter;
        normal = enterNormal;
        return true;
    }
    // Capsule: the end balls and the side of the cylinder between them.
    float best = kInf, t;
    if (RaySphere(origin, direction, shape.a, shape.radius, t)) best = std::min(best, t);
    if (RaySphere(origin, direction, shape.b, shape.radius, t)) best = std::min(best, t);
    Vector3 axis = shape.b - shape.a;
    float length = axis.magnitude();
    if (length > 1e-6f) {
        Vector3 u = axis / length, m = origin - shape.a;
        float md = Vector3::Dot(m, u), nd = Vector3::Dot(direction, u);
        // qa is the squared part of the direction across the axis; near 0 the ray runs along the
        // capsule and the end balls decide.
        float qa = 1.f - nd * nd, qb = Vector3::Dot(m, direction) - md * nd;
        float qc = m.sqrMagnitude() - md * md - shape.radius * shape.radius;
        float disc = qb * qb - qa * qc;
        if (qa > 1e-9f && disc >= 0.f) {
            t = (-qb - std::sqrt(disc)) / qa;
            // The quadratic describes an endless cylinder, so a hit counts only where it lies
            // between the two ends.
            float along = md + t * nd;
            if (t >= 0.f && along >= 0.f && along <= length) best = std::min(best, t);
        }
    }
    if (!std::isfinite(best) || best > maxDistance) return false;
    distance = best;
    Vector3 p = origin + direction * best;
    normal = (p - ClosestOnSegment(p, shape.a, shape.b)).normalized();
    return true;
}

}  // namespace engine::physics_detail
