/*
 * Turns Euler angles, axes and directions into quaternions and back, and blends, compares and
 * applies the results. Conversions through angles or matrices compute in double and round to float
 * at the end, while products and sums stay in float. Normalize is the shared last step of the
 * matrix conversion, the blends and the general case of FromToRotation, so a length that is
 * unusable there ends as the identity. The harder cases chain: RotateTowards uses Angle and then
 * SlerpUnclamped, and LookRotation falls back on FromToRotation, which uses AngleAxis for half
 * turns.
 */
#include "engine/math/quaternion.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/math_diagnostics.hpp"
#include "engine/math/mathf.hpp"

namespace engine {
namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
// Dot products this close to 1 are the same rotation (about 0.16 degrees apart at most).
constexpr float kSameRotationDot = 1.f - 0.000001f;
// Below this cos(x) the Euler z angle is not recoverable from float input and reads as 0.
constexpr double kGimbalCosine = 1e-6;

// The caller needs a real float to refer to, so it gets one scratch per thread. Resetting it on
// each call keeps an earlier stray write from being read back.
float& IndexOutOfRange(int index) {
    MathDiagnostics::Report("Quaternion index " + std::to_string(index) + " is out of range (0..3)");
    thread_local float scratch;
    scratch = 0.f;
    return scratch;
}

// Into [0, 360), never 360 itself after rounding to float, and never -0.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270.
    if (wrapped < 0.0) wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    // A tiny negative such as -1e-9 wraps to just under 360 and rounds up to 360.f, so the range
    // is checked again after the cast. -0 equals 0, so it is replaced too.
    if (result >= 360.f || result == 0.f) result = 0.f;
    return result;
}

Quaternion Scaled(Quaternion q, float factor) {
    return {q.x * factor, q.y * factor, q.z * factor, q.w * factor};
}
Quaternion Sum(Quaternion a, Quaternion b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

// The rotation whose matrix has the given orthonormal columns.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const double m00 = right.x, m10 = right.y, m20 = right.z;
    const double m01 = up.x, m11 = up.y, m21 = up.z;
    const double m02 = forward.x, m12 = forward.y, m22 = forward.z;
    // For a rotation matrix the trace is 4w² - 1, so a positive trace means |w| > 0.5 and w is
    // large enough to divide by. The identity has trace 3, which gives s = 4 and qw = 1.
    const double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    // Dividing by the largest of the four candidates keeps the result accurate for every rotation.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        // The sum under the root is 4x², so s is 4|x|. A half turn about x has the diagonal 1, -1,
        // -1, giving s = 4 and qx = 1. The next two branches do the same for y and z.
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    // The columns come from float vectors and are only nearly orthonormal; this removes the small
    // length error that leaves.
    return Quaternion::Normalize(
        {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)});
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // A quaternion holds the sine and cosine of half the turn, hence the 0.5. Euler(0, 90, 0)
    // gives sy = cy = 0.7071 and so (0, 0.7071, 0, 0.7071).
    const double hx = xDegrees * kDeg2Rad * 0.5, hy = yDegrees * kDeg2Rad * 0.5,
                 hz = zDegrees * kDeg2Rad * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // Expanded product AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quaternion Quaternion::Euler(Vector3 eulerDegrees) {
    return Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
}

Vector3 Quaternion::eulerAngles() const {
    const double qx = x, qy = y, qz = z, qw = w;
    const double norm = qx * qx + qy * qy + qz * qz + qw * qw;
    if (norm == 0.0) return Vector3::zero();
    // Scaling by 2 / norm instead of 2 gives a proper rotation matrix even when the quaternion is
    // not unit length, so no normalizing is needed first.
    const double s = 2.0 / norm;
    // Rotation matrix entries; the matrix is Ry * Rx * Rz.
    const double m00 = 1.0 - s * (qy * qy + qz * qz);
    const double m01 = s * (qx * qy - qw * qz);
    const double m02 = s * (qx * qz + qw * qy);
    const double m10 = s * (qx * qy + qw * qz);
    const double m11 = 1.0 - s * (qx * qx + qz * qz);
    const double m12 = s * (qy * qz - qw * qx);
    const double m20 = s * (qx * qz - qw * qy);
    const double m21 = s * (qy * qz + qw * qx);
    const double m22 = 1.0 - s * (qx * qx + qy * qy);

    // The middle row is (cos x sin z, cos x cos z, -sin x). The root is never negative, so x lands
    // in [-90, 90], and atan2 stays accurate near 90, where asin would not.
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    const double angleX = std::atan2(-m12, cosX);
    // Near x = +-90 the z read from the matrix turns to noise (at exactly 90 only y - z or y + z is
    // defined), so z is taken as 0 there.
    const double angleZ = cosX > kGimbalCosine ? std::atan2(m10, m11) : 0.0;
    // y comes from what is left after undoing z and x, so any error in z is absorbed and the three
    // angles still rebuild the same rotation.
    const double sx = std::sin(angleX), cx = std::cos(angleX);
    const double sz = std::sin(angleZ), cz = std::cos(angleZ);
    // Entries of the matrix times the inverse z turn and then the inverse x turn. What remains is
    // the y turn alone: r00 and r22 are cos y, r02 is sin y and r20 is -sin y.
    const double r00 = m00 * cz - m01 * sz;
    const double r02 = (m00 * sz + m01 * cz) * sx + m02 * cx;
    const double r20 = m20 * cz - m21 * sz;
    const double r22 = (m20 * sz + m21 * cz) * sx + m22 * cx;
    // Using both sine and both cosine entries evens out rounding; the common factor of 2 cancels
    // inside atan2.
    const double angleY = std::atan2(r02 - r20, r00 + r22);
    return {WrapDegrees(angleX * kRad2Deg), WrapDegrees(angleY * kRad2Deg), WrapDegrees(angleZ * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const double length =
        std::sqrt(static_cast<double>(axis.x) * axis.x + static_cast<double>(axis.y) * axis.y +
                  static_cast<double>(axis.z) * axis.z);
    if (length < 1e-12) return identity();
    const double half = degrees * kDeg2Rad * 0.5;
    // Dividing by the length here lets callers pass an axis of another length. For 90 degrees
    // about (0, 0, 2) the factor is 0.7071 / 2, and z comes out as 0.7071.
    const double factor = std::sin(half) / length;
    return {static_cast<float>(axis.x * factor), static_cast<float>(axis.y * factor),
            static_cast<float>(axis.z * factor), static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const Quaternion q = normalized();
    const double halfSine = std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                                      static_cast<double>(q.z) * q.z);
    // With almost no vector part there is no direction to divide out. This also covers w near -1,
    // a full turn, which reads as 0 degrees.
    if (halfSine < 1e-7) {
        degrees = 0.f;
        axis = Vector3::right();
        return;
    }
    // atan2 uses both parts, so small angles stay precise and a negative w gives an angle above
    // 180 instead of being folded back.
    degrees = static_cast<float>(2.0 * std::atan2(halfSine, static_cast<double>(q.w)) * kRad2Deg);
    axis = {static_cast<float>(q.x / halfSine), static_cast<float>(q.y / halfSine),
            static_cast<float>(q.z / halfSine)};
}

Quaternion Quaternion::Inverse(Quaternion rotation) {
    const float norm = Dot(rotation, rotation);
    // A squared length that is zero, overflowed or NaN cannot be divided by.
    if (norm == 0.f || !std::isfinite(norm)) return identity();
    // Dividing by the squared length makes the product with the input the identity: (0, 0, 0, 2)
    // has norm 4 and inverts to w = 0.5.
    return {-rotation.x / norm, -rotation.y / norm, -rotation.z / norm, rotation.w / norm};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The dot product of unit quaternions is the cosine of half the angle between them, so a and b
    // must be unit length. The absolute value makes q and -q count as one rotation, and the cap
    // keeps rounding from pushing acos out of its domain. A dot of 0.7071 gives 45, doubled to 90
    // degrees.
    const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.f);
    return dot > kSameRotationDot ? 0.f : std::acos(dot) * 2.f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    // The dot product below is the cosine of the arc only for unit inputs.
    a = Normalize(a);
    b = Normalize(b);
    double dot = Dot(a, b);
    if (dot < 0.0) {
        // -b is the same rotation as b but lies on the near side, so the blend takes the shorter
        // way round.
        b = Scaled(b, -1.f);
        dot = -dot;
    }
    if (dot > 0.9995) {
        // Nearly the same rotation: the arc is a straight line, and sin(theta) would be near zero.
        return Normalize(Sum(a, Scaled(Sum(b, Scaled(a, -1.f)), t)));
    }
    const double theta0 = std::acos(dot);
    const double theta = theta0 * t;
    const double sinTheta0 = std::sin(theta0);
    const double weightB = std::sin(theta) / sinTheta0;
    // Equal to sin(theta0 - theta) / sin(theta0), reusing values already at hand. At t = 0 the
    // weights are 1 and 0, at t = 1 they are 0 and 1, and halfway along a 90 degree arc both are
    // 0.7071.
    const double weightA = std::cos(theta) - dot * weightB;
    return Normalize(Sum(Scaled(a, static_cast<float>(weightA)), Scaled(b, static_cast<float>(weightB))));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // Same shorter-arc flip as in SlerpUnclamped. Here the inputs are not normalized first, so a
    // longer quaternion pulls the blend towards itself.
    if (Dot(a, b) < 0.f) b = Scaled(b, -1.f);
    return Normalize(Sum(Scaled(a, 1.f - t), Scaled(b, t)));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Arriving returns to itself, so callers can test for arrival with ==.
    if (angle == 0.f || maxDegreesDelta >= angle) return to;
    // Only the upper end is limited, so a negative step gives a negative fraction. At 90 degrees
    // apart, a step of 30 gives t = 1/3 and a step of -30 gives t = -1/3.
    return SlerpUnclamped(from, to, Mathf::Min(1.f, maxDegreesDelta / angle));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const Vector3 f = forward.normalized();
    // normalized() returns zero for vectors too short to have a direction, so those are caught
    // here as well.
    if (f.sqrMagnitude() == 0.f) {
        MathDiagnostics::Report("Quaternion::LookRotation: the look direction is zero");
        return identity();
    }
    const Vector3 r = Vector3::Cross(upwards, f).normalized();
    // The cross product vanishes when upwards is zero or parallel to the look direction, which
    // leaves the roll undefined.
    if (r.sqrMagnitude() == 0.f) return FromToRotation(Vector3::forward(), f);
    // upwards need not be square to f, so the real up axis is rebuilt. It has unit length because
    // f and r are perpendicular unit vectors.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.f || b.sqrMagnitude() == 0.f) return identity();
    const float dot = Vector3::Dot(a, b);
    if (dot >= 1.f - 1e-6f) return identity();
    if (dot <= -1.f + 1e-6f) {
        // Opposite directions: any axis square to from will do; prefer one in a world plane.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // The cross product with right vanishes when from itself points along right or left; up is
        // square to it then.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.f, axis);
    }
    const Vector3 axis = Vector3::Cross(a, b);
    // s is twice the cosine of half the angle. The cross product has length sin(angle), so
    // dividing by s leaves the sine of half the angle. For perpendicular directions s = 1.4142,
    // and both that sine and w are 0.7071.
    const float s = std::sqrt((1.f + dot) * 2.f);
    return Normalize({axis.x / s, axis.y / s, axis.z / s, s * 0.5f});
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float length = std::sqrt(Dot(q, q));
    // The finite test is needed separately because NaN fails the less-than comparison.
    if (length < 1e-6f || !std::isfinite(length)) return identity();
    return Scaled(q, 1.f / length);
}

float& Quaternion::operator[](int index) {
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

float Quaternion::operator[](int index) const {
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

std::string Quaternion::ToString() const {
    char text[128];
    std::snprintf(text, sizeof text, "(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
    return text;
}

// The order of the operands matters. The result is not normalized, so rounding error in length
// builds up over long chains of products.
Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion rotation, Vector3 point) {
    // v' = v + 2w (u x v) + 2 u x (u x v), for the unit quaternion (u, w).
    const Vector3 u{rotation.x, rotation.y, rotation.z};
    // The factor 2 is folded in once and serves both later terms. For 90 degrees about z and the
    // point (1, 0, 0), uv is (0, 1.4142, 0); the terms add (0, 1, 0) and (-1, 0, 0), giving (0, 1,
    // 0).
    const Vector3 uv = Vector3::Cross(u, point) * 2.f;
    return point + uv * rotation.w + Vector3::Cross(u, uv);
}

bool operator==(Quaternion a, Quaternion b) {
    // The threshold assumes unit quaternions, since the dot product also grows and shrinks with
    // their lengths.
    return std::fabs(Quaternion::Dot(a, b)) > kSameRotationDot;
}

}  // namespace engine
