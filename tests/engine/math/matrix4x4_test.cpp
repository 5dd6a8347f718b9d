/*
 * Checks 4x4 transforms by comparing them with the same scale, rotation and translation applied
 * step by step through quaternions and vectors. One table of transforms feeds both the forward and
 * the inverse tests, so a row added there exercises both. Flattened input has two distinct
 * outcomes: an inverse built from the separate parts zeroes just the flat axes, while the general
 * inverse gives up and returns the zero matrix. Out-of-range rows and columns are checked through
 * captured reports.
 */
#include "engine/math/matrix4x4.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math_report_capture.hpp"

namespace engine {
namespace {

// The three checks are non-fatal, so one failure still shows the other axes, and each message
// prints both whole vectors.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString() << " vs " << expected.ToString();
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString() << " vs " << expected.ToString();
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString() << " vs " << expected.ToString();
}

void ExpectAllFinite(const Matrix4x4& matrix) {
    // A fatal assertion leaves just this helper; the calling test carries on with its next
    // statement.
    for (float value : matrix.m) ASSERT_TRUE(std::isfinite(value)) << matrix.ToString();
}

struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The table is built on the first call and shared by reference afterwards. Its last row is the
// hardest: three turns at once, uneven scale and a negative x scale that mirrors.
const std::vector<TrsCase>& TrsCases() {
    static const std::vector<TrsCase> cases = {
        {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}},
        {{5.f, -2.f, 1.f}, {0.f, 0.f, 90.f}, {1.f, 1.f, 1.f}},
        {{-3.f, 4.f, 0.f}, {0.f, 0.f, 30.f}, {2.f, 0.5f, 1.f}},
        {{1.f, 2.f, 3.f}, {20.f, -40.f, 75.f}, {-1.f, 3.f, 0.25f}},
    };
    return cases;
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    const Vector3 point(1.f, -2.f, 0.5f);
    for (const TrsCase& c : TrsCases()) {
        SCOPED_TRACE(c.euler.ToString());
        const Quaternion rotation = Quaternion::Euler(c.euler);
        const Matrix4x4 trs = Matrix4x4::TRS(c.position, rotation, c.scale);
        // In the second row the point (1, -2, 0.5) turns 90 degrees about z to (2, 1, 0.5), and
        // the offset brings it to (7, -1, 1.5).
        const Vector3 expected = rotation * Vector3::Scale(c.scale, point) + c.position;
        ExpectNear(trs.MultiplyPoint3x4(point), expected);
        ExpectNear(trs.MultiplyPoint(point), expected);
        // A vector is a direction, so it is scaled and rotated but takes no translation.
        ExpectNear(trs.MultiplyVector(point), rotation * Vector3::Scale(c.scale, point));
        // The rightmost factor acts first, so the scale stands last in the product.
        const Matrix4x4 composed =
            Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(c.scale);
        EXPECT_TRUE(composed == trs);
    }
}

TEST(Matrix4x4, InversesUndoTrs) {
    const Vector3 point(7.f, 3.f, -1.f);
    for (const TrsCase& c : TrsCases()) {
        SCOPED_TRACE(c.euler.ToString());
        const Quaternion rotation = Quaternion::Euler(c.euler);
        const Matrix4x4 trs = Matrix4x4::TRS(c.position, rotation, c.scale);
        const Matrix4x4 inverseTrs = Matrix4x4::InverseTRS(c.position, rotation, c.scale);
        EXPECT_TRUE(trs * inverseTrs == Matrix4x4::identity());
        // No row has a zero scale, so the two ways to invert must agree.
        EXPECT_TRUE(trs.inverse() == inverseTrs);
        ExpectNear(inverseTrs.MultiplyPoint3x4(trs.MultiplyPoint3x4(point)), point);
    }
}

TEST(Matrix4x4, GeneralInverseHandlesProjections) {
    // The bottom row makes w equal to -z, so a shortcut that assumes a bottom row of 0, 0, 0, 1
    // fails here. The product is checked from both sides.
    Matrix4x4 projection;
    projection.SetRow(0, Vector4(1.5f, 0.f, 0.2f, 0.f));
    projection.SetRow(1, Vector4(0.f, 2.f, -0.3f, 0.f));
    projection.SetRow(2, Vector4(0.f, 0.f, -1.02f, -2.02f));
    projection.SetRow(3, Vector4(0.f, 0.f, -1.f, 0.f));
    EXPECT_TRUE(projection * projection.inverse() == Matrix4x4::identity());
    EXPECT_TRUE(projection.inverse() * projection == Matrix4x4::identity());
    EXPECT_NEAR(Matrix4x4::Scale(Vector3(2.f, 3.f, 4.f)).determinant(), 24.f, 1e-5f);
    // The determinant of an inverse is the reciprocal; here the projection's own is 1.5 * 2 *
    // -2.02 = -6.06.
    EXPECT_NEAR(projection.determinant() * projection.inverse().determinant(), 1.f, 1e-4f);
}

TEST(Matrix4x4, ZeroScaleAxisInvertsToZeroInsteadOfNaN) {
    struct Case {
        Vector3 scale;
    };
    const std::vector<Case> cases = {
        {{2.f, 0.f, 1.f}}, {{0.f, 0.f, 0.f}}, {{0.f, 1.f, 1.f}}, {{1.f, 1.f, 0.f}}};
    const Vector3 position(3.f, 1.f, 0.f);
    const Quaternion rotation = Quaternion::Euler(0.f, 0.f, 90.f);
    const Vector3 world(-4.f, 8.f, 2.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale.ToString());
        const Matrix4x4 inverse = Matrix4x4::InverseTRS(position, rotation, c.scale);
        ExpectAllFinite(inverse);
        // For scale (2, 0, 1), world minus position is (-7, 7, 2) and turning it back gives (7, 7,
        // 2). Dividing by the scale gives 3.5 and 2 on x and z, with 0 for the flat y.
        const Vector3 local = inverse.MultiplyPoint3x4(world);
        // Flattened axes read 0; the others are the ordinary inverse.
        const Vector3 unscaled = Quaternion::Inverse(rotation) * (world - position);
        for (int axis = 0; axis < 3; ++axis) {
            const float expected = c.scale[axis] == 0.f ? 0.f : unscaled[axis] / c.scale[axis];
            EXPECT_NEAR(local[axis], expected, 1e-4f) << "axis " << axis;
        }
        // Going back out lands on the flat object, the nearest thing to the world point it has.
        const Matrix4x4 forward = Matrix4x4::TRS(position, rotation, c.scale);
        // With the same scale this becomes (7, 0, 2), which rotates to (0, 7, 2) and lands at (3,
        // 8, 2) in the world.
        Vector3 flattenedWorld = unscaled;
        for (int axis = 0; axis < 3; ++axis) {
            if (c.scale[axis] == 0.f) flattenedWorld[axis] = 0.f;
        }
        ExpectNear(forward.MultiplyPoint3x4(local), rotation * flattenedWorld + position);
    }
}

TEST(Matrix4x4, SingularGeneralInverseIsTheZeroMatrix) {
    const Matrix4x4 flat =
        Matrix4x4::TRS(Vector3(1.f, 2.f, 3.f), Quaternion::Euler(0.f, 0.f, 45.f), Vector3(1.f, 0.f, 1.f));
    const Matrix4x4 inverse = flat.inverse();
    ExpectAllFinite(inverse);
    // A bare matrix no longer has separate scale axes to zero one by one, so the whole inverse
    // becomes zero, unlike InverseTRS.
    EXPECT_TRUE(inverse == Matrix4x4::zero());
    EXPECT_TRUE(Matrix4x4::zero().inverse() == Matrix4x4::zero());
}

TEST(Matrix4x4, MultiplyPointDividesByWAndThe3x4FormDoesNot) {
    Matrix4x4 perspective;
    // The other rows keep their identity defaults. For (2, 4, 2) w is 2, so the divided result is
    // (1, 2, 1).
    perspective.SetRow(3, Vector4(0.f, 0.f, 1.f, 0.f));  // w = z
    ExpectNear(perspective.MultiplyPoint(Vector3(2.f, 4.f, 2.f)), Vector3(1.f, 2.f, 1.f));
    ExpectNear(perspective.MultiplyPoint3x4(Vector3(2.f, 4.f, 2.f)), Vector3(2.f, 4.f, 2.f));
    // Here w is 0. The test asks for finite numbers and leaves their values open.
    const Vector3 atInfinity = perspective.MultiplyPoint(Vector3(2.f, 4.f, 0.f));
    EXPECT_TRUE(std::isfinite(atInfinity.x) && std::isfinite(atInfinity.y) && std::isfinite(atInfinity.z));
    ExpectNear(Matrix4x4::Translate(Vector3(5.f, 5.f, 5.f)).MultiplyVector(Vector3(1.f, 2.f, 3.f)),
               Vector3(1.f, 2.f, 3.f));
}

TEST(Matrix4x4, ProductAppliesTheRightFactorFirst) {
    // The origin moves to (1, 0, 0) first and then swings to (0, 1, 0). In the other order the
    // turn leaves the origin in place and just the move shows.
    const Matrix4x4 moveThenTurn =
        Matrix4x4::Rotate(Quaternion::Euler(0.f, 0.f, 90.f)) * Matrix4x4::Translate(Vector3(1.f, 0.f, 0.f));
    ExpectNear(moveThenTurn.MultiplyPoint(Vector3::zero()), Vector3(0.f, 1.f, 0.f));
    const Matrix4x4 turnThenMove =
        Matrix4x4::Translate(Vector3(1.f, 0.f, 0.f)) * Matrix4x4::Rotate(Quaternion::Euler(0.f, 0.f, 90.f));
    ExpectNear(turnThenMove.MultiplyPoint(Vector3::zero()), Vector3(1.f, 0.f, 0.f));
}

TEST(Matrix4x4, RowsAndColumnsIndexTheSameStorage) {
    testing::MathReportCapture capture;
    Matrix4x4 matrix = Matrix4x4::Translate(Vector3(4.f, 5.f, 6.f));
    EXPECT_TRUE(matrix.GetColumn(3) == Vector4(4.f, 5.f, 6.f, 1.f));
    EXPECT_TRUE(matrix.GetRow(0) == Vector4(1.f, 0.f, 0.f, 4.f));
    EXPECT_EQ(matrix(1, 3), 5.f);
    EXPECT_TRUE(matrix.transpose().GetRow(3) == Vector4(4.f, 5.f, 6.f, 1.f));
    // Valid access must stay silent, so this check has to come before the two bad indices below.
    EXPECT_TRUE(capture.reports().empty());
    EXPECT_TRUE(matrix.GetColumn(4) == Vector4::zero());
    // A write to a bad row is dropped and a read of a bad column gives zero; each leaves one
    // report.
    matrix.SetRow(-1, Vector4::one());
    EXPECT_TRUE(matrix == Matrix4x4::Translate(Vector3(4.f, 5.f, 6.f)));
    EXPECT_EQ(capture.reports().size(), 2u);
    EXPECT_TRUE(Matrix4x4().isIdentity());
    EXPECT_FALSE(matrix.isIdentity());
}

}  // namespace
}  // namespace engine
