/*
 * Measures, moves, projects and compares 2D vectors. Tests against a limit use squared lengths,
 * and a root is taken only when a real length is needed. SmoothDamp is handed to the Vector3
 * version, so both share one spring.
 */
#include "engine/math/vector2.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/math_diagnostics.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
namespace {

constexpr float kNormalizeMinLength = 1e-5f;
constexpr float kEqualSqrDistance = 9.99999944e-11f;

float& IndexOutOfRange(int index) {
    MathDiagnostics::Report("Vector2 index " + std::to_string(index) + " is out of range (0..1)");
    // One float per thread, cleared on each call, so a write through a bad index never shows up in
    // a later read.
    thread_local float scratch;
    scratch = 0.f;
    return scratch;
}

}  // namespace

float& Vector2::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            return IndexOutOfRange(index);
    }
}

float Vector2::operator[](int index) const {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            return IndexOutOfRange(index);
    }
}

float Vector2::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector2 Vector2::normalized() const {
    const float length = magnitude();
    return length > kNormalizeMinLength ? *this / length : zero();
}

void Vector2::Normalize() {
    *this = normalized();
}

std::string Vector2::ToString() const {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", x, y);
    return text;
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    // The zero test avoids dividing by a zero distance. The sign test is needed because squaring
    // would make a negative step, which moves away from the target, look like a positive one.
    if (sqrDistance == 0.f ||
        (maxDistanceDelta >= 0.f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
    if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
    return vector;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.f;
    // Rounding can push the quotient slightly past 1, where acos returns NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.f, 1.f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product supplies the sign: from (1, 0) to (0, 1) it is 1, giving +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal) {
    // Taking away the normal part twice flips it: (1, -1) against the normal (0, 1) has dot -1 and
    // becomes (1, 1).
    return inDirection - 2.f * Dot(inNormal, inDirection) * inNormal;
}

Vector2 Vector2::Project(Vector2 vector, Vector2 onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < 1e-15f) return zero();
    return onNormal * (Dot(vector, onNormal) / sqrLength);
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // The Vector3 version updates velocity through a reference, so it works on a local that is
    // copied back for the caller's next step.
    Vector3 velocity = currentVelocity;
    const Vector3 result = Vector3::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
    currentVelocity = velocity;
    return result;
}

bool operator==(Vector2 a, Vector2 b) {
    return (a - b).sqrMagnitude() < kEqualSqrDistance;
}

}  // namespace engine
