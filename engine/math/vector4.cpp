/*
 * Implements Vector4's lookup by index, length, interpolation, stepping and projection. Where a
 * result is divided by a vector's length, a check for zero or near-zero length comes first, so
 * degenerate input gives a defined vector instead of NaN. An index outside 0..3 is reported and
 * lands on a per-thread spare float.
 */
#include "engine/math/vector4.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/math_diagnostics.hpp"
#include "engine/math/mathf.hpp"

namespace engine {
namespace {

constexpr float kNormalizeMinLength = 1e-5f;
constexpr float kEqualSqrDistance = 9.99999944e-11f;

// Setting scratch back to 0 on each call drops what an earlier caller wrote: after v[7] = 5,
// reading v[7] gives 0 and no component has changed.
float& IndexOutOfRange(int index) {
    MathDiagnostics::Report("Vector4 index " + std::to_string(index) + " is out of range (0..3)");
    thread_local float scratch;
    scratch = 0.f;
    return scratch;
}

}  // namespace

float& Vector4::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            return IndexOutOfRange(index);
    }
}

float Vector4::operator[](int index) const {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            return IndexOutOfRange(index);
    }
}

float Vector4::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector4 Vector4::normalized() const {
    const float length = magnitude();
    return length > kNormalizeMinLength ? *this / length : zero();
}

void Vector4::Normalize() {
    *this = normalized();
}

std::string Vector4::ToString() const {
    char text[128];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f, %.2f)", x, y, z, w);
    return text;
}

float Vector4::Distance(Vector4 a, Vector4 b) {
    return (a - b).magnitude();
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    const Vector4 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    // The exact zero test also covers a negative maxDistanceDelta, which skips the second test and
    // would go on to divide 0 by 0. At distance 3, a delta of 5 returns target itself (9 <= 25),
    // while a delta of -1 steps away from it.
    if (sqrDistance == 0.f ||
        (maxDistanceDelta >= 0.f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::Min(Vector4 a, Vector4 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}

Vector4 Vector4::Max(Vector4 a, Vector4 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

Vector4 Vector4::Project(Vector4 vector, Vector4 onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    // Below a length of about 3e-8 the quotient could blow up, so such a normal counts as zero.
    if (sqrLength < 1e-15f) return zero();
    return onNormal * (Dot(vector, onNormal) / sqrLength);
}

bool operator==(Vector4 a, Vector4 b) {
    return (a - b).sqrMagnitude() < kEqualSqrDistance;
}

}  // namespace engine
