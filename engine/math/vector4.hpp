#pragma once
// Four floats: homogeneous points for Matrix4x4 (w = 1 for points, 0 for directions) and packed
// parameters. Equality is approximate (squared distance below about 1e-5 squared). It converts
// from Vector2/Vector3 and back only explicitly, so it never joins the Vector2/Vector3 overloads.
#include <string>

#include "engine/math/vector3.hpp"

namespace engine {

struct Vector4 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float w = 0.f;

    constexpr Vector4() = default;
    constexpr Vector4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    constexpr explicit Vector4(Vector3 v, float wValue = 0.f) : x(v.x), y(v.y), z(v.z), w(wValue) {}
    constexpr explicit operator Vector3() const { return {x, y, z}; }

    static constexpr Vector4 zero() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Vector4 one() { return {1.f, 1.f, 1.f, 1.f}; }

    // 0..3 are x, y, z, w. Any other index reads 0 and writes nowhere, and is reported.
    float& operator[](int index);
    float operator[](int index) const;

    float magnitude() const;
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Unit length, or zero for vectors too short to have a direction (length 1e-5 or less).
    Vector4 normalized() const;
    void Normalize();
    std::string ToString() const;

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b);
    static Vector4 Lerp(Vector4 a, Vector4 b, float t);  // t clamped to [0, 1]
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static Vector4 Min(Vector4 a, Vector4 b);
    static Vector4 Max(Vector4 a, Vector4 b);
    static Vector4 Project(Vector4 vector, Vector4 onNormal);

    Vector4& operator+=(Vector4 o) { return x += o.x, y += o.y, z += o.z, w += o.w, *this; }
    Vector4& operator-=(Vector4 o) { return x -= o.x, y -= o.y, z -= o.z, w -= o.w, *this; }
    Vector4& operator*=(float f) { return x *= f, y *= f, z *= f, w *= f, *this; }
    Vector4& operator/=(float d) { return x /= d, y /= d, z /= d, w /= d, *this; }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 v) {
    return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vector4 operator*(Vector4 v, float f) {
    return {v.x * f, v.y * f, v.z * f, v.w * f};
}
constexpr Vector4 operator*(float f, Vector4 v) {
    return {v.x * f, v.y * f, v.z * f, v.w * f};
}
constexpr Vector4 operator/(Vector4 v, float d) {
    return {v.x / d, v.y / d, v.z / d, v.w / d};
}
bool operator==(Vector4 a, Vector4 b);

}  // namespace engine
