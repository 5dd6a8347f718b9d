#pragma once
// 4x4 transformation matrices for transforms, cameras and drawing. Points are column vectors
// (M * v), so A * B applies B first. Storage is column-major: m[row + 4 * column].
// MultiplyPoint divides by w (for projections), MultiplyPoint3x4 is the fast path for affine
// transforms, MultiplyVector ignores translation. A default-constructed matrix is the identity.
//
// Inverses never produce NaN: inverse() of a singular matrix is the zero matrix, and InverseTRS
// treats a zero scale axis as inverting to 0, so a flattened object maps world points onto its
// flat plane instead of to infinity.
#include <string>

#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/math/vector4.hpp"

namespace engine {

struct Matrix4x4 {
    float m[16] = {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 zero();
    // Columns as given, each (x, y, z, w).
    static Matrix4x4 FromColumns(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3);

    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);
    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // The inverse of TRS(position, rotation, scale); a scale component of (near) zero inverts to 0.
    static Matrix4x4 InverseTRS(Vector3 position, Quaternion rotation, Vector3 scale);

    float& operator()(int row, int column) { return m[row + 4 * column]; }
    float operator()(int row, int column) const { return m[row + 4 * column]; }
    // Out-of-range rows and columns are reported and read as zero.
    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, Vector4 column);
    void SetRow(int index, Vector4 row);

    float determinant() const;
    // The zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    bool isIdentity() const;

    Vector3 MultiplyPoint(Vector3 point) const;
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    Vector3 MultiplyVector(Vector3 vector) const;
    std::string ToString() const;  // four rows, tab-separated
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& matrix, Vector4 v);
// Column by column with the approximate Vector4 equality.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine
