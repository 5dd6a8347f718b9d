/*
 * Builds, combines, inverts and applies 4x4 matrices. The transform builders start from the
 * default identity and overwrite only the cells they need, which leaves the bottom row at 0, 0, 0,
 * 1. There are two ways to invert: InverseTRS works directly from position, rotation and scale,
 * while inverse handles a general matrix through Adjugate, which determinant also uses. The row
 * and column accessors check their index and report a bad one; operator() does no check.
 */
#include "engine/math/matrix4x4.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/math_diagnostics.hpp"

namespace engine {
namespace {

// Scale components smaller than this have no usable inverse; they invert to 0.
constexpr float kZeroScale = 1e-10f;

// Callers must return without touching m when this is false; what is the word "row" or "column"
// placed in the report.
bool ValidIndex(int index, const char* what) {
    if (index >= 0 && index < 4) return true;
    MathDiagnostics::Report(std::string("Matrix4x4 ") + what + " index " + std::to_string(index) +
                            " is out of range (0..3)");
    return false;
}

// Tests the magnitude, so mirrored axes still invert: -2 gives -0.5, while 0 gives 0.
float SafeReciprocal(float value) {
    return std::fabs(value) < kZeroScale ? 0.f : 1.f / value;
}

}  // namespace

Matrix4x4 Matrix4x4::zero() {
    // The default is the identity, so its ones have to be cleared.
    Matrix4x4 result;
    for (float& value : result.m) value = 0.f;
    return result;
}

Matrix4x4 Matrix4x4::FromColumns(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3) {
    Matrix4x4 result;
    result.SetColumn(0, c0);
    result.SetColumn(1, c1);
    result.SetColumn(2, c2);
    result.SetColumn(3, c3);
    return result;
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
    Matrix4x4 result;
    result(0, 3) = offset.x;
    result(1, 3) = offset.y;
    result(2, 3) = offset.z;
    return result;
}

// Expects a unit quaternion and does not normalize it; another length would distort the result as
// well as rotate. For 90 degrees about z, z and w are both about 0.7071, so zz and wz are 1 and
// the first column becomes (0, 1, 0): the x axis turns onto y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    const float x2 = q.x * 2.f, y2 = q.y * 2.f, z2 = q.z * 2.f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 result;
    result(0, 0) = 1.f - (yy + zz);
    result(1, 0) = xy + wz;
    result(2, 0) = xz - wy;
    result(0, 1) = xy - wz;
    result(1, 1) = 1.f - (xx + zz);
    result(2, 1) = yz + wx;
    result(0, 2) = xz + wy;
    result(1, 2) = yz - wx;
    result(2, 2) = 1.f - (xx + yy);
    return result;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    Matrix4x4 result;
    result(0, 0) = scale.x;
    result(1, 1) = scale.y;
    result(2, 2) = scale.z;
    return result;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 result = Rotate(rotation);
    // Scaling the columns of R equals R * S without a full matrix product. It must touch only the
    // 3x3 part, since the translation is not scaled.
    for (int row = 0; row < 3; ++row) {
        result(row, 0) *= scale.x;
        result(row, 1) *= scale.y;
        result(row, 2) *= scale.z;
    }
    result(0, 3) = position.x;
    result(1, 3) = position.y;
    result(2, 3) = position.z;
    return result;
}

Matrix4x4 Matrix4x4::InverseTRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    const Vector3 inverseScale{SafeReciprocal(scale.x), SafeReciprocal(scale.y), SafeReciprocal(scale.z)};
    // (T R S)^-1 = S^-1 R^-1 T^-1, with R^-1 the transpose of R.
    const Matrix4x4 r = Rotate(Quaternion::Normalize(rotation));
    Matrix4x4 result;
    for (int row = 0; row < 3; ++row) {
        // S^-1 stands on the left, so it scales rows here, where TRS scales columns. The last cell
        // is the negated product of the finished row and position, so it must come after the inner
        // loop. With position (10, 0, 0), no rotation and scale 2, row 0 is (0.5, 0, 0, -5), which
        // takes world x 14 back to 2.
        const float factor = inverseScale[row];
        for (int column = 0; column < 3; ++column) result(row, column) = r(column, row) * factor;
        result(row, 3) =
            -(result(row, 0) * position.x + result(row, 1) * position.y + result(row, 2) * position.z);
    }
    return result;
}

Vector4 Matrix4x4::GetColumn(int index) const {
    if (!ValidIndex(index, "column")) return Vector4::zero();
    return {m[4 * index], m[4 * index + 1], m[4 * index + 2], m[4 * index + 3]};
}

Vector4 Matrix4x4::GetRow(int index) const {
    if (!ValidIndex(index, "row")) return Vector4::zero();
    // Neighbours in a row lie four floats apart, because columns are stored contiguously.
    return {m[index], m[index + 4], m[index + 8], m[index + 12]};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
    if (!ValidIndex(index, "column")) return;
    m[4 * index] = column.x;
    m[4 * index + 1] = column.y;
    m[4 * index + 2] = column.z;
    m[4 * index + 3] = column.w;
}

void Matrix4x4::SetRow(int index, Vector4 row) {
    if (!ValidIndex(index, "row")) return;
    m[index] = row.x;
    m[index + 4] = row.y;
    m[index + 8] = row.z;
    m[index + 12] = row.w;
}

namespace {

// Cofactor expansion in double; returns the determinant and fills the adjugate (transposed
// cofactors), column-major like the matrix.
double Adjugate(const float* a, double* adj) {
    // The names read m, row, column, while the array runs down each column.
    const double m00 = a[0], m10 = a[1], m20 = a[2], m30 = a[3];
    const double m01 = a[4], m11 = a[5], m21 = a[6], m31 = a[7];
    const double m02 = a[8], m12 = a[9], m22 = a[10], m32 = a[11];
    const double m03 = a[12], m13 = a[13], m23 = a[14], m33 = a[15];

    // 2x2 minors of the lower two rows and of the upper two rows.
    const double s0 = m00 * m11 - m10 * m01, s1 = m00 * m12 - m10 * m02, s2 = m00 * m13 - m10 * m03;
    const double s3 = m01 * m12 - m11 * m02, s4 = m01 * m13 - m11 * m03, s5 = m02 * m13 - m12 * m03;
    // The s minors come from rows 0 and 1, the c minors from rows 2 and 3. Their numbers pair up
    // to 5: s0 uses columns 0 and 1, c5 columns 2 and 3.
    const double c5 = m22 * m33 - m32 * m23, c4 = m21 * m33 - m31 * m23, c3 = m21 * m32 - m31 * m22;
    const double c2 = m20 * m33 - m30 * m23, c1 = m20 * m32 - m30 * m22, c0 = m20 * m31 - m30 * m21;

    // Each upper minor is multiplied by the lower minor of the two remaining columns, with the
    // sign of that column split. For Scale(2, 3, 4), s0 is 6, c5 is 4 and the other products
    // vanish, giving 24.
    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;

    // Row r, column c of the adjugate goes to adj[r + 4 c].
    adj[0] = m11 * c5 - m12 * c4 + m13 * c3;
    adj[4] = -m01 * c5 + m02 * c4 - m03 * c3;
    adj[8] = m31 * s5 - m32 * s4 + m33 * s3;
    adj[12] = -m21 * s5 + m22 * s4 - m23 * s3;
    adj[1] = -m10 * c5 + m12 * c2 - m13 * c1;
    adj[5] = m00 * c5 - m02 * c2 + m03 * c1;
    adj[9] = -m30 * s5 + m32 * s2 - m33 * s1;
    adj[13] = m20 * s5 - m22 * s2 + m23 * s1;
    adj[2] = m10 * c4 - m11 * c2 + m13 * c0;
    adj[6] = -m00 * c4 + m01 * c2 - m03 * c0;
    adj[10] = m30 * s4 - m31 * s2 + m33 * s0;
    adj[14] = -m20 * s4 + m21 * s2 - m23 * s0;
    adj[3] = -m10 * c3 + m11 * c1 - m12 * c0;
    adj[7] = m00 * c3 - m01 * c1 + m02 * c0;
    adj[11] = -m30 * s3 + m31 * s1 - m32 * s0;
    adj[15] = m20 * s3 - m21 * s1 + m22 * s0;
    return det;
}

}  // namespace

float Matrix4x4::determinant() const {
    double adj[16];
    // Narrowing to float can turn a tiny determinant into 0 although inverse(), which tests the
    // double, still succeeds: a uniform scale of 1e-20 has determinant 1e-60.
    return static_cast<float>(Adjugate(m, adj));
}

Matrix4x4 Matrix4x4::inverse() const {
    double adj[16];
    const double det = Adjugate(m, adj);
    // Only an exact zero counts as singular here; nearly singular matrices go on to the check on
    // each cell.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    Matrix4x4 result;
    for (int i = 0; i < 16; ++i) {
        result.m[i] = static_cast<float>(adj[i] / det);
        // Dividing by a tiny determinant can leave float range. One such cell discards the whole
        // result, so callers get either a finite inverse or the zero matrix.
        if (!std::isfinite(result.m[i])) return zero();
    }
    return result;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) result(row, column) = (*this)(column, row);
    }
    return result;
}

// Compares exactly, unlike operator==, so a matrix with slight rounding error is not the identity.
bool Matrix4x4::isIdentity() const {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if ((*this)(row, column) != (row == column ? 1.f : 0.f)) return false;
        }
    }
    return true;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 h = *this * Vector4(p, 1.f);
    // A w of 0 is a point at infinity; returning it undivided keeps the numbers finite.
    if (h.w == 0.f) return static_cast<Vector3>(h);
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

// Skips the bottom row, so it agrees with MultiplyPoint only when that row is 0, 0, 0, 1.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Equivalent to a w of 0, which cancels the translation column; scale still applies, so lengths
// may change.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

std::string Matrix4x4::ToString() const {
    std::string text;
    char line[128];
    for (int row = 0; row < 4; ++row) {
        const Matrix4x4& a = *this;
        std::snprintf(line, sizeof line, "%.5f\t%.5f\t%.5f\t%.5f\n", a(row, 0), a(row, 1), a(row, 2),
                      a(row, 3));
        text += line;
    }
    return text;
}

// Each cell is a row of a times a column of b, so order matters: Translate by 5 times Scale by 2
// sends x 1 to 7, and the reverse order sends it to 12. The result is a separate matrix, so
// assigning it back to an operand works.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result = Matrix4x4::zero();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.f;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, column);
            result(row, column) = sum;
        }
    }
    return result;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int column = 0; column < 4; ++column) {
        // The tolerance applies to each column separately, and the first mismatch ends the
        // comparison.
        if (!(a.GetColumn(column) == b.GetColumn(column))) return false;
    }
    return true;
}

}  // namespace engine
