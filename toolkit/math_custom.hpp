#pragma once
// MathCustom: plane geometry and one sum. Points are read in the x-y plane (z is ignored); angles
// are degrees counter-clockwise from +x.
#include "engine/math/vector3.hpp"

namespace MathCustom {

class Geometry {
public:
    // Segment A (a1 to a2) and segment B (b1 to b2) cross strictly: segments that only touch, or
    // lie on one line, do not.
    static bool IntersectionSegment(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2, float by2);
    static bool IntersectionSegment(const engine::Vector3& a1, const engine::Vector3& a2, const engine::Vector3& b1,
                                    const engine::Vector3& b2);
    // The midpoint, at z = 0.
    static engine::Vector3 CenterSegment(const engine::Vector3& p1, const engine::Vector3& p2);
    // The direction from p1 to p2, -180 to 180.
    static float CalcAngle(const engine::Vector3& p1, const engine::Vector3& p2);
    // 1 when p lies left of the line from a to b, -1 right of it, 0 on it.
    static int WherePoint(float ax, float ay, float bx, float by, float px, float py);
    static int WherePoint(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& p);
    // 1 inside the circle, 0 on it, -1 outside.
    static int WherePointOnCircle(const engine::Vector3& center, const engine::Vector3& point, float radius);
};

class Algebra {
public:
    static float Sumator(float a, float b) { return a + b; }
};

}  // namespace MathCustom
