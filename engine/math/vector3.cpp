/*
 * Measures, moves, projects and compares 3D vectors, and holds the damped spring behind
 * SmoothDamp. That spring keeps no state of its own: the caller passes the same velocity variable
 * back in on each step. Normalizing and the angle and projection functions answer zero when an
 * input is too short to give a direction.
 */
#include "engine/math/vector3.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/math_diagnostics.hpp"
#include "engine/math/mathf.hpp"

namespace engine {
namespace {

constexpr float kNormalizeMinLength = 1e-5f;
constexpr float kEqualSqrDistance = 9.99999944e-11f;

float& IndexOutOfRange(int index) {
    MathDiagnostics::Report("Vector3 index " + std::to_string(index) + " is out of range (0..2)");
    thread_local float scratch;
    scratch = 0.f;
    return scratch;
}

}  // namespace

float& Vector3::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            return IndexOutOfRange(index);
    }
}

float Vector3::operator[](int index) const {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            return IndexOutOfRange(index);
    }
}

float Vector3::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector3 Vector3::normalized() const {
    const float length = magnitude();
    // The length test also keeps the division away from zero.
    return length > kNormalizeMinLength ? *this / length : zero();
}

void Vector3::Normalize() {
    *this = normalized();
}

std::string Vector3::ToString() const {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", x, y, z);
    return text;
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    if (sqrDistance == 0.f ||
        (maxDistanceDelta >= 0.f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    if (vector.sqrMagnitude() > maxLength * maxLength) return vector.normalized() * maxLength;
    return vector;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.f;
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.f, 1.f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // The cross product is square to both vectors, so the sign tells whether the turn runs with or
    // against axis. Only the direction of axis matters, not its length.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    return inDirection - 2.f * Dot(inNormal, inDirection) * inNormal;
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < 1e-15f) return zero();
    return onNormal * (Dot(vector, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN time step also returns here, with the velocity
    // untouched.
    if (!(deltaTime > 0.f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 originalTarget = target;
    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrChange = change.sqrMagnitude();
    // Limiting the distance the spring sees limits its speed.
    if (sqrChange > maxChange * maxChange) change = change / std::sqrt(sqrChange) * maxChange;
    // The spring now aims at a point at most maxChange away; originalTarget keeps the real goal
    // for the overshoot test.
    target = current - change;
    // temp needs the old velocity, so it is computed before the next line overwrites it.
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Passing the target would make the spring swing back; land on it instead.
    if (Dot(originalTarget - current, output - originalTarget) > 0.f) {
        // The dot product is positive when output lies beyond the target as seen from current:
        // going from 0 to 10 and reaching 11 gives 10 * 1. Clearing the velocity stops the next
        // step from carrying on past it.
        output = originalTarget;
        currentVelocity = zero();
    }
    return output;
}

bool operator==(Vector3 a, Vector3 b) {
    // Closeness does not chain: a may equal b and b equal c while a and c differ.
    return (a - b).sqrMagnitude() < kEqualSqrDistance;
}

}  // namespace engine
