#pragma once
// A 2D point or direction in world units, y up. Equality is approximate (the squared distance
// must be below about 1e-5 squared), which is what game code comparing positions expects; compare
// components yourself when you need exactness. Angles are in degrees, counter-clockwise positive.
// A Vector2 converts to and from Vector3 (z = 0) implicitly; see vector3.hpp.
#include <string>

namespace engine {

struct Vector2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    static constexpr Vector2 zero() { return {0.f, 0.f}; }
    static constexpr Vector2 one() { return {1.f, 1.f}; }
    static constexpr Vector2 up() { return {0.f, 1.f}; }
    static constexpr Vector2 down() { return {0.f, -1.f}; }
    static constexpr Vector2 left() { return {-1.f, 0.f}; }
    static constexpr Vector2 right() { return {1.f, 0.f}; }

    // 0 is x, 1 is y. Any other index reads 0 and writes nowhere, and is reported.
    float& operator[](int index);
    float operator[](int index) const;

    float magnitude() const;
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Unit length, or zero for vectors too short to have a direction (length 1e-5 or less).
    Vector2 normalized() const;
    void Normalize();
    void Set(float newX, float newY) { x = newX, y = newY; }
    std::string ToString() const;  // "(1.00, 2.00)"

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);  // t clamped to [0, 1]
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Moves by at most maxDistanceDelta towards target, never past it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(Vector2 vector, float maxLength);
    // Unsigned angle in [0, 180]; 0 if either vector is zero.
    static float Angle(Vector2 from, Vector2 to);
    // Angle in [-180, 180], positive when to lies counter-clockwise of from.
    static float SignedAngle(Vector2 from, Vector2 to);
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    // Mirrors inDirection on the line whose normal is inNormal (expected unit length).
    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal);
    // The part of vector along onNormal; zero when onNormal is zero.
    static Vector2 Project(Vector2 vector, Vector2 onNormal);
    // Rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 direction) { return {-direction.y, direction.x}; }
    // See Mathf::SmoothDamp; speeds in units per second, times in seconds.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    Vector2& operator+=(Vector2 other) { return x += other.x, y += other.y, *this; }
    Vector2& operator-=(Vector2 other) { return x -= other.x, y -= other.y, *this; }
    Vector2& operator*=(float factor) { return x *= factor, y *= factor, *this; }
    Vector2& operator/=(float divisor) { return x /= divisor, y /= divisor, *this; }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 v) {
    return {-v.x, -v.y};
}
constexpr Vector2 operator*(Vector2 v, float factor) {
    return {v.x * factor, v.y * factor};
}
constexpr Vector2 operator*(float factor, Vector2 v) {
    return {v.x * factor, v.y * factor};
}
// Component-wise, like Scale.
constexpr Vector2 operator*(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 operator/(Vector2 v, float divisor) {
    return {v.x / divisor, v.y / divisor};
}
constexpr Vector2 operator/(Vector2 a, Vector2 b) {
    return {a.x / b.x, a.y / b.y};
}
bool operator==(Vector2 a, Vector2 b);

}  // namespace engine
