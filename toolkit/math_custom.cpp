/*
 * Answers side, crossing, distance and angle questions about points in a plane. The sign of a
 * cross product tells on which side of a line a point lies; the segment test and WherePoint both
 * rest on it, and their Vector3 overloads drop z and forward. No state is kept between calls.
 */
#include "toolkit/math_custom.hpp"

#include <cmath>
#include <numbers>

namespace MathCustom {

bool Geometry::IntersectionSegment(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2, float by2) {
    const auto c = [&](float px, float py) { return (bx2 - bx1) * (py - by1) - (by2 - by1) * (px - bx1); };
    const auto d = [&](float px, float py) { return (ax2 - ax1) * (py - ay1) - (ay2 - ay1) * (px - ax1); };
    // A negative product puts two ends on opposite sides; an end on the line gives 0 and fails.
    // For (0,0)-(2,2) against (0,2)-(2,0) both products are -16.
    return c(ax1, ay1) * c(ax2, ay2) < 0.f && d(bx1, by1) * d(bx2, by2) < 0.f;
}

bool Geometry::IntersectionSegment(const engine::Vector3& a1, const engine::Vector3& a2, const engine::Vector3& b1,
                                   const engine::Vector3& b2) {
    return IntersectionSegment(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y);
}

engine::Vector3 Geometry::CenterSegment(const engine::Vector3& p1, const engine::Vector3& p2) {
    return {(p1.x + p2.x) / 2.f, (p1.y + p2.y) / 2.f, 0.f};
}

float Geometry::CalcAngle(const engine::Vector3& p1, const engine::Vector3& p2) {
    // atan2 keeps the quadrant: (0,0) to (-1,1) gives 135.
    return static_cast<float>(std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.0 / std::numbers::pi);
}

int Geometry::WherePoint(float ax, float ay, float bx, float by, float px, float py) {
    const float s = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    return s > 0.f ? 1 : s < 0.f ? -1 : 0;
}

int Geometry::WherePoint(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& p) {
    return WherePoint(a.x, a.y, b.x, b.y, p.x, p.y);
}

int Geometry::WherePointOnCircle(const engine::Vector3& center, const engine::Vector3& point, float radius) {
    const float dx = point.x - center.x;
    const float dy = point.y - center.y;
    const float d2 = dx * dx + dy * dy;
    const float r2 = radius * radius;
    // Comparing squares needs no root: (3,4) around (0,0) with radius 5 is 25 against 25, so 0.
    return d2 < r2 ? 1 : d2 == r2 ? 0 : -1;
}

}  // namespace MathCustom
