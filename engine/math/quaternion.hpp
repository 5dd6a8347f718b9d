#pragma once
// Rotations as unit quaternions. Angles are in degrees. Positive turns: AngleAxis(90, forward) *
// right == up (so a positive turn about z is counter-clockwise on screen, the 2D convention),
// AngleAxis(90, right) * up == forward, AngleAxis(90, up) * forward == right.
//
// Euler angles follow the engine order: the z turn is applied first, then x, then y, each about
// the fixed world axes, i.e. Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) *
// AngleAxis(z, forward). eulerAngles() reads them back with each angle in [0, 360).
//
// a * b applies b first, then a; q * v rotates v. A default-constructed Quaternion is the identity.
// Equality is approximate and by rotation: q and -q are the same rotation and compare equal.
#include <string>

#include "engine/math/vector3.hpp"

namespace engine {

struct Quaternion {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    float w = 1.f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static constexpr Quaternion identity() { return {0.f, 0.f, 0.f, 1.f}; }

    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 eulerDegrees);
    // Each component in [0, 360). At x = 90 or 270 (gimbal lock) z reads 0 and y carries the turn.
    Vector3 eulerAngles() const;

    // A zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Angle in [0, 360]; for the identity the axis is right.
    void ToAngleAxis(float& degrees, Vector3& axis) const;

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The true inverse (conjugate over the squared norm); the identity for a zero quaternion.
    static Quaternion Inverse(Quaternion rotation);
    // Smallest angle in degrees [0, 180] that turns a into b.
    static float Angle(Quaternion a, Quaternion b);

    // Interpolation along the shorter arc. Slerp and Lerp clamp t to [0, 1]; results are unit length.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta, never past it; a step that would reach
    // the target returns to exactly. A negative step turns away.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // The rotation that turns forward (z) to forward and up (y) as close to upwards as possible.
    // A zero forward is reported and gives the identity; an upwards parallel to forward gives the
    // plain forward-to-forward turn.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    // The smallest rotation that turns direction from to direction to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // Unit length; a quaternion of (near) zero length becomes the identity.
    static Quaternion Normalize(Quaternion q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // 0..3 are x, y, z, w. Any other index reads 0 and writes nowhere, and is reported.
    float& operator[](int index);
    float operator[](int index) const;
    std::string ToString() const;  // "(0.00000, 0.00000, 0.00000, 1.00000)"
};

// Applies b, then a.
Quaternion operator*(Quaternion a, Quaternion b);
Vector3 operator*(Quaternion rotation, Vector3 point);
bool operator==(Quaternion a, Quaternion b);

}  // namespace engine
