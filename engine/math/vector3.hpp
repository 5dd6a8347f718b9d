#pragma once
// A 3D point or direction in world units: x right, y up, z forward (away from the camera). The 2D
// game uses x and y; z orders depth and carries the rotation axis of 2D turns. Equality is
// approximate (squared distance below about 1e-5 squared). Angles are in degrees.
// Vector2 converts to Vector3 with z = 0, and Vector3 to Vector2 by dropping z, both implicitly;
// mixing the two in one arithmetic expression is ambiguous on purpose, so say which you mean.
#include <string>

#include "engine/math/vector2.hpp"

namespace engine {

struct Vector3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue = 0.f) : x(xValue), y(yValue), z(zValue) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.f) {}
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0.f, 0.f, 0.f}; }
    static constexpr Vector3 one() { return {1.f, 1.f, 1.f}; }
    static constexpr Vector3 up() { return {0.f, 1.f, 0.f}; }
    static constexpr Vector3 down() { return {0.f, -1.f, 0.f}; }
    static constexpr Vector3 left() { return {-1.f, 0.f, 0.f}; }
    static constexpr Vector3 right() { return {1.f, 0.f, 0.f}; }
    static constexpr Vector3 forward() { return {0.f, 0.f, 1.f}; }
    static constexpr Vector3 back() { return {0.f, 0.f, -1.f}; }

    // 0 is x, 1 is y, 2 is z. Any other index reads 0 and writes nowhere, and is reported.
    float& operator[](int index);
    float operator[](int index) const;

    float magnitude() const;
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit length, or zero for vectors too short to have a direction (length 1e-5 or less).
    Vector3 normalized() const;
    void Normalize();
    void Set(float newX, float newY, float newZ) { x = newX, y = newY, z = newZ; }
    std::string ToString() const;  // "(1.00, 2.00, 3.00)"

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Right-hand rule on the components: Cross(right, up) is forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b);
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);  // t clamped to [0, 1]
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Moves by at most maxDistanceDelta towards target, never past it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
    // Unsigned angle in [0, 180]; 0 if either vector is zero.
    static float Angle(Vector3 from, Vector3 to);
    // Angle in [-180, 180], positive when Cross(from, to) points along axis (so around forward it
    // agrees with the 2D SignedAngle: right to up is +90).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // Mirrors inDirection on the plane whose normal is inNormal (expected unit length).
    static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
    // The part of vector along onNormal; zero when onNormal is zero.
    static Vector3 Project(Vector3 vector, Vector3 onNormal);
    // The part of vector in the plane with normal planeNormal.
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
    // See Mathf::SmoothDamp; speeds in units per second, times in seconds.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    Vector3& operator+=(Vector3 o) { return x += o.x, y += o.y, z += o.z, *this; }
    Vector3& operator-=(Vector3 o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
    Vector3& operator*=(float f) { return x *= f, y *= f, z *= f, *this; }
    Vector3& operator/=(float d) { return x /= d, y /= d, z /= d, *this; }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 v) {
    return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(Vector3 v, float f) {
    return {v.x * f, v.y * f, v.z * f};
}
constexpr Vector3 operator*(float f, Vector3 v) {
    return {v.x * f, v.y * f, v.z * f};
}
constexpr Vector3 operator/(Vector3 v, float d) {
    return {v.x / d, v.y / d, v.z / d};
}
bool operator==(Vector3 a, Vector3 b);
// Without these, both sides would quietly convert to Vector2 and lose z; use Scale.
Vector3 operator*(Vector3 a, Vector3 b) = delete;
Vector3 operator/(Vector3 a, Vector3 b) = delete;

}  // namespace engine
