/*
 * Fixes the conventions that rotation code depends on: which way a positive turn goes, the order
 * of Euler angles and the order of composition. A quaternion and its negation are the same
 * rotation, so results are mainly compared by how they move vectors, or with an equality that
 * ignores that sign. Euler angles are not unique either, so the read-back tests compare rebuilt
 * rotations and compare the angles themselves just where they are determined. The remaining tests
 * cover interpolation, aiming and input with no usable length or axis.
 */
#include "engine/math/quaternion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/mathf.hpp"
#include "math_report_capture.hpp"

namespace engine {
namespace {

// The default tolerance suits unit vectors after one or two rotations; callers that chain more
// trigonometry pass a wider one.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString() << " vs " << expected.ToString();
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString() << " vs " << expected.ToString();
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString() << " vs " << expected.ToString();
}

// Two rotations agree when they move every basis vector to the same place.
void ExpectSameRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-4f) {
    // The sign of a quaternion cancels when it rotates a vector, so q and -q pass as equal here,
    // which a component comparison would reject.
    for (Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        ExpectNear(actual * axis, expected * axis, tolerance);
    }
}

TEST(Quaternion, RotatesVectorsToKnownResults) {
    struct Case {
        const char* name;
        Quaternion rotation;
        Vector3 input;
        Vector3 expected;
    };
    // This is both the sine and the cosine of 45 degrees, about 0.7071.
    const float half = std::sqrt(0.5f);
    // Each row names the convention it fixes, and the name appears in the failure trace. In the
    // last row the y turn acts first and takes right to back, which lies on the z axis, so the z
    // turn leaves it there. Swapping the factors gives up instead.
    const std::vector<Case> cases = {
        {"identity", Quaternion::identity(), {1.f, 2.f, 3.f}, {1.f, 2.f, 3.f}},
        {"z +90 turns right to up (counter-clockwise)", Quaternion::AngleAxis(90.f, Vector3::forward()),
         Vector3::right(), Vector3::up()},
        {"z -90 turns right to down", Quaternion::AngleAxis(-90.f, Vector3::forward()), Vector3::right(),
         Vector3::down()},
        {"y +90 turns forward to right", Quaternion::AngleAxis(90.f, Vector3::up()), Vector3::forward(),
         Vector3::right()},
        {"x +90 turns up to forward", Quaternion::AngleAxis(90.f, Vector3::right()), Vector3::up(),
         Vector3::forward()},
        {"y 180 turns right to left", Quaternion::AngleAxis(180.f, Vector3::up()), Vector3::right(),
         Vector3::left()},
        {"unnormalised axis", Quaternion::AngleAxis(90.f, Vector3(0.f, 0.f, 5.f)), Vector3(2.f, 0.f, 0.f),
         Vector3(0.f, 2.f, 0.f)},
        {"z 45", Quaternion::AngleAxis(45.f, Vector3::forward()), Vector3::right(), Vector3(half, half, 0.f)},
        {"Euler z 90", Quaternion::Euler(0.f, 0.f, 90.f), Vector3::right(), Vector3::up()},
        {"Euler x 90", Quaternion::Euler(90.f, 0.f, 0.f), Vector3::forward(), Vector3::down()},
        {"Euler y 90", Quaternion::Euler(0.f, 90.f, 0.f), Vector3::forward(), Vector3::right()},
        {"Euler x 30", Quaternion::Euler(30.f, 0.f, 0.f), Vector3::up(), Vector3(0.f, 0.8660254f, 0.5f)},
        // The three below tell the z, then x, then y order apart from every other order.
        {"Euler z before y", Quaternion::Euler(0.f, 90.f, 90.f), Vector3::right(), Vector3::up()},
        {"Euler z before x", Quaternion::Euler(90.f, 0.f, 90.f), Vector3::right(), Vector3::forward()},
        {"Euler x before y", Quaternion::Euler(90.f, 90.f, 0.f), Vector3::forward(), Vector3::down()},
        {"composition applies the right side first",
         Quaternion::AngleAxis(90.f, Vector3::up()) * Quaternion::AngleAxis(90.f, Vector3::forward()),
         Vector3::right(), Vector3::up()},
        {"composition, other order",
         Quaternion::AngleAxis(90.f, Vector3::forward()) * Quaternion::AngleAxis(90.f, Vector3::up()),
         Vector3::right(), Vector3::back()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(c.rotation * c.input, c.expected);
    }
}

TEST(Quaternion, EulerEqualsTheProductOfAxisTurnsYThenXThenZ) {
    // The values go past 90 on x and past 180 on all three axes, and x = 90 hits the pole, so the
    // order is tested beyond the comfortable range. That makes 6 * 4 * 4 = 96 combinations.
    for (float x : {-170.f, -45.f, 0.f, 33.f, 90.f, 200.f}) {
        for (float y : {-90.f, 0.f, 75.f, 181.f}) {
            for (float z : {-30.f, 0.f, 120.f, 359.f}) {
                SCOPED_TRACE(Vector3(x, y, z).ToString());
                // The right factor acts first, so this product turns about z, then x, then y.
                const Quaternion expected = Quaternion::AngleAxis(y, Vector3::up()) *
                                            Quaternion::AngleAxis(x, Vector3::right()) *
                                            Quaternion::AngleAxis(z, Vector3::forward());
                ExpectSameRotation(Quaternion::Euler(x, y, z), expected, 1e-5f);
                // Equality accepts a negated quaternion, so the two constructions may differ in
                // overall sign.
                EXPECT_TRUE(Quaternion::Euler(Vector3(x, y, z)) == expected);
            }
        }
    }
}

TEST(Quaternion, EulerAnglesReadBackKnownValues) {
    struct Case {
        Vector3 written;
        Vector3 read;
    };
    // Angles are read back from 0 up to 360, so -90 becomes 270. At x = 90 the y and z turns share
    // one axis and just their difference survives: 30 and 20 read as y = 30 - 20 = 10. At x = -90
    // their sum survives instead, 30 + 20 = 50.
    const std::vector<Case> cases = {
        {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
        {{10.f, 20.f, 30.f}, {10.f, 20.f, 30.f}},
        {{-90.f, 0.f, 0.f}, {270.f, 0.f, 0.f}},
        {{0.f, -30.f, 0.f}, {0.f, 330.f, 0.f}},
        {{0.f, 0.f, -45.f}, {0.f, 0.f, 315.f}},
        {{360.f, 720.f, -360.f}, {0.f, 0.f, 0.f}},
        {{0.f, 0.f, 400.f}, {0.f, 0.f, 40.f}},
        // Past 90 on x the same rotation is read with y and z turned half way round.
        {{120.f, 0.f, 0.f}, {60.f, 180.f, 180.f}},
        {{180.f, 0.f, 0.f}, {0.f, 180.f, 180.f}},
        // Gimbal lock: z folds into y.
        {{90.f, 30.f, 0.f}, {90.f, 30.f, 0.f}},
        {{90.f, 30.f, 20.f}, {90.f, 10.f, 0.f}},
        {{90.f, 200.f, 20.f}, {90.f, 180.f, 0.f}},  // float noise here would read z as 19.5
        {{-90.f, 30.f, 20.f}, {270.f, 50.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.ToString());
        const Vector3 read = Quaternion::Euler(c.written).eulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            // The difference is taken around the circle, so 359.999 passes for an expected 0.
            EXPECT_NEAR(Mathf::DeltaAngle(read[axis], c.read[axis]), 0.f, 2e-3f) << read.ToString();
        }
    }
}

TEST(Quaternion, EulerAnglesRoundTripAndStayInRange) {
    // Steps of 22.5 are exact in floats, so x lands precisely on -90 and 90 and the sweep includes
    // both poles.
    for (float x = -180.f; x <= 180.f; x += 22.5f) {
        for (float y = -360.f; y <= 360.f; y += 37.f) {
            for (float z = -180.f; z <= 540.f; z += 41.f) {
                const Vector3 written(x, y, z);
                SCOPED_TRACE(written.ToString());
                const Quaternion rotation = Quaternion::Euler(written);
                const Vector3 read = rotation.eulerAngles();
                for (int axis = 0; axis < 3; ++axis) {
                    ASSERT_GE(read[axis], 0.f);
                    // The upper end is excluded for a reason: adding 360 to a tiny negative angle
                    // can round to exactly 360, which should read as 0.
                    ASSERT_LT(read[axis], 360.f);
                }
                // This holds for each combination, including those where the angles read back
                // differ from the ones written.
                ExpectSameRotation(Quaternion::Euler(read), rotation);
                // Away from the poles the angles themselves come back (modulo 360).
                if (std::fabs(x) < 89.f) {
                    // Beyond 90 the reading changes form: x = 112.5 comes back as 67.5 with y and
                    // z half a turn round, so comparing angles there would fail for a correct
                    // rotation.
                    for (int axis = 0; axis < 3; ++axis) {
                        EXPECT_NEAR(Mathf::DeltaAngle(read[axis], written[axis]), 0.f, 1e-3f);
                    }
                }
            }
        }
    }
}

TEST(Quaternion, EulerAnglesNearTheGimbalPoleStillRebuildTheRotation) {
    // Close to the pole the cosine of x is nearly zero, so y and z can no longer be separated
    // reliably. The values approach both poles, from either side and exactly on them, to catch a
    // bad switch between the ordinary and the locked reading.
    for (float x : {89.f, 89.9f, 89.99f, 89.999f, 90.f, 90.001f, 90.1f, 269.9f, 270.f, 270.01f}) {
        for (float y : {0.f, 45.f, 200.f}) {
            for (float z : {0.f, 10.f, 300.f}) {
                SCOPED_TRACE(Vector3(x, y, z).ToString());
                const Quaternion rotation = Quaternion::Euler(x, y, z);
                // Just the rebuilt rotation is compared, with a wider tolerance, because the
                // single angles may shift between y and z.
                ExpectSameRotation(Quaternion::Euler(rotation.eulerAngles()), rotation, 2e-4f);
            }
        }
    }
}

TEST(Quaternion, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(25.f, -70.f, 140.f);
    // Both orders are checked because quaternion products do not commute in general.
    EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::identity());
    EXPECT_TRUE(Quaternion::Inverse(q) * q == Quaternion::identity());
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1.f, 2.f, 3.f)), Vector3(1.f, 2.f, 3.f), 1e-5f);
    // A scaled quaternion still inverts to the inverse rotation.
    const Quaternion doubled{q.x * 2.f, q.y * 2.f, q.z * 2.f, q.w * 2.f};
    // Multiplying a quaternion of length 2 by its plain conjugate gives w = 4, so the length has
    // to be divided out to reach the identity.
    EXPECT_TRUE(doubled * Quaternion::Inverse(doubled) == Quaternion::identity());
    // A zero quaternion has no inverse, and dividing by its length would give NaN.
    EXPECT_TRUE(Quaternion::Inverse({0.f, 0.f, 0.f, 0.f}) == Quaternion::identity());
}

TEST(Quaternion, EqualityAndAngleTreatNegatedQuaternionsAsTheSameRotation) {
    const Quaternion q = Quaternion::AngleAxis(70.f, Vector3(1.f, 2.f, 3.f));
    const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_TRUE(q == negated);
    // The result must be exactly 0. An arc cosine close to 1 turns rounding noise into a visible
    // angle, so tiny differences have to be snapped away.
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.f);
    EXPECT_FALSE(q == Quaternion::AngleAxis(71.f, Vector3(1.f, 2.f, 3.f)));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(90.f, Vector3::up())), 90.f,
                1e-3f);
    // A turn of 270 degrees is the same as 90 the other way, and Angle reports the shorter one.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(270.f, Vector3::up())), 90.f,
                1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0.f, 0.f, 10.f), Quaternion::Euler(0.f, 0.f, 130.f)),
                120.f, 1e-3f);
}

TEST(Quaternion, InterpolationFollowsTheShorterArc) {
    const Quaternion start = Quaternion::identity();
    const Quaternion end = Quaternion::AngleAxis(90.f, Vector3::up());
    // This is the same rotation as end, but its dot product with start is negative. Without a sign
    // flip the halfway point would be 135 degrees the wrong way round instead of 45.
    const Quaternion endNegated{-end.x, -end.y, -end.z, -end.w};
    const Quaternion quarter = Quaternion::AngleAxis(22.5f, Vector3::up());
    const Quaternion halfway = Quaternion::AngleAxis(45.f, Vector3::up());

    ExpectSameRotation(Quaternion::Slerp(start, end, 0.5f), halfway, 1e-5f);
    ExpectSameRotation(Quaternion::Slerp(start, end, 0.25f), quarter, 1e-5f);
    ExpectSameRotation(Quaternion::Slerp(start, endNegated, 0.5f), halfway, 1e-5f);
    ExpectSameRotation(Quaternion::Slerp(start, end, 3.f), end, 1e-5f);
    // Unclamped, a factor of 2 carries on past the end to 180 degrees; the clamped call above
    // stops at 90.
    ExpectSameRotation(Quaternion::SlerpUnclamped(start, end, 2.f),
                       Quaternion::AngleAxis(180.f, Vector3::up()), 1e-5f);
    // Normalised straight-line blending matches Slerp at the midpoint by symmetry, but not at
    // other fractions such as 0.25, so Lerp is tested at one half.
    ExpectSameRotation(Quaternion::Lerp(start, end, 0.5f), halfway, 1e-5f);
    ExpectSameRotation(Quaternion::Lerp(start, endNegated, 0.5f), halfway, 1e-5f);
    ExpectSameRotation(Quaternion::Lerp(start, end, -1.f), start, 1e-5f);
    // Nearly equal rotations take the straight-line path and must still be unit length.
    const Quaternion close = Quaternion::AngleAxis(0.01f, Vector3::forward());
    // Half of 0.01 degrees has a cosine that rounds to 1 in a float. The angle recovered from it
    // is 0, and the usual sine weights would divide 0 by 0.
    const Quaternion between = Quaternion::Slerp(start, close, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(between, between), 1.f, 1e-6f);
    ExpectSameRotation(between, Quaternion::AngleAxis(0.005f, Vector3::forward()), 1e-6f);
}

TEST(Quaternion, RotateTowardsStepsByDegreesAndLandsOnTheTarget) {
    const Quaternion target = Quaternion::AngleAxis(90.f, Vector3::forward());
    ExpectSameRotation(Quaternion::RotateTowards(Quaternion::identity(), target, 30.f),
                       Quaternion::AngleAxis(30.f, Vector3::forward()), 1e-5f);
    const Quaternion landed = Quaternion::RotateTowards(Quaternion::identity(), target, 200.f);
    // Components are compared exactly: when the step covers the whole distance the target itself
    // is expected, not an interpolated value close to it.
    EXPECT_EQ(landed.z, target.z);
    EXPECT_EQ(landed.w, target.w);
    Quaternion turning = Quaternion::identity();
    int steps = 0;
    // The limit of 100 turns an approach that never quite arrives into a failed count instead of
    // an endless loop.
    while (Quaternion::Angle(turning, target) > 0.f && steps < 100) {
        turning = Quaternion::RotateTowards(turning, target, 10.f);
        ++steps;
    }
    // 90 degrees in steps of 10 takes nine. Any residue after the ninth would keep the angle above
    // 0 and cost a tenth step.
    EXPECT_EQ(steps, 9);
}

TEST(Quaternion, LookRotationPointsForwardAlongTheDirection) {
    struct Case {
        Vector3 forward, upwards;
        Vector3 expectedUp;
    };
    // The upwards argument is a hint that gives way to forward. In the last row, removing the part
    // of (0, 1, 0) that lies along (1, 1, 0) leaves (-0.5, 0.5, 0), which is then normalised. The
    // row with length 3 shows that forward need not be a unit vector.
    const std::vector<Case> cases = {
        {Vector3::forward(), Vector3::up(), Vector3::up()},
        {Vector3::right(), Vector3::up(), Vector3::up()},
        {Vector3(0.f, 0.f, -3.f), Vector3::up(), Vector3::up()},
        {Vector3::up(), Vector3::back(), Vector3::back()},
        {Vector3::forward(), Vector3::left(), Vector3::left()},
        {Vector3(1.f, 1.f, 0.f), Vector3::up(), Vector3(-1.f, 1.f, 0.f).normalized()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forward.ToString() + " up " + c.upwards.ToString());
        const Quaternion look = Quaternion::LookRotation(c.forward, c.upwards);
        ExpectNear(look * Vector3::forward(), c.forward.normalized());
        ExpectNear(look * Vector3::up(), c.expectedUp);
        EXPECT_NEAR(Quaternion::Dot(look, look), 1.f, 1e-5f);
    }
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::forward()) == Quaternion::identity());
}

TEST(Quaternion, LookRotationCopesWithDegenerateInput) {
    testing::MathReportCapture capture;
    // Looking straight along upwards: forward is still honoured.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    // Parallel directions are a legitimate request and stay silent. A zero direction says nothing
    // about where to look, so it gives the identity and one report.
    EXPECT_TRUE(capture.reports().empty());
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    EXPECT_EQ(capture.reports().size(), 1u);
}

TEST(Quaternion, FromToRotationIsTheSmallestTurnBetweenDirections) {
    struct Case {
        Vector3 from, to;
    };
    // For opposite directions the cross product is zero and gives no axis, so some perpendicular
    // axis has to be picked. The choice is free, which is why the loop checks where the vector
    // lands and how far it turned, not the quaternion itself.
    const std::vector<Case> cases = {
        {Vector3::right(), Vector3::up()},
        {Vector3::up(), Vector3::right()},
        {Vector3(2.f, 0.f, 0.f), Vector3(0.f, 0.f, 5.f)},
        {Vector3(1.f, 2.f, 3.f), Vector3(-3.f, 1.f, 0.5f)},
        {Vector3::right(), Vector3::left()},
        {Vector3::forward(), Vector3::back()},
        {Vector3::up(), Vector3::down()},
        {Vector3(1.f, 1.f, 1.f), Vector3(-1.f, -1.f, -1.f)},
        {Vector3::up(), Vector3::up()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.ToString() + " -> " + c.to.ToString());
        const Quaternion turn = Quaternion::FromToRotation(c.from, c.to);
        ExpectNear(turn * c.from.normalized(), c.to.normalized());
        // Reaching the target is not enough, since an extra twist about it would also pass the
        // check above. A turn equal to the angle between the vectors rules that out.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), turn), Vector3::Angle(c.from, c.to), 1e-2f);
    }
    // A zero vector has no direction to turn from.
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()) == Quaternion::identity());
}

TEST(Quaternion, AngleAxisRoundTrips) {
    float degrees = 0.f;
    Vector3 axis;
    // The axis (0, 3, 4) has length 5, so it must come back as (0, 0.6, 0.8).
    Quaternion::AngleAxis(75.f, Vector3(0.f, 3.f, 4.f)).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 75.f, 1e-3f);
    ExpectNear(axis, Vector3(0.f, 0.6f, 0.8f));
    Quaternion::identity().ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.f);
    // The identity has no axis of its own, so right is returned to give callers a usable unit
    // vector.
    EXPECT_TRUE(axis == Vector3::right());
    // A zero axis cannot be normalised and means no turn, whatever the angle.
    EXPECT_TRUE(Quaternion::AngleAxis(45.f, Vector3::zero()) == Quaternion::identity());
}

TEST(Quaternion, NormalizeRepairsLengthAndRefusesZero) {
    const Quaternion q = Quaternion::AngleAxis(40.f, Vector3::up());
    // Tripling the components makes the squared length 9, so the dot product below would show 9 if
    // normalising did nothing.
    const Quaternion scaled{q.x * 3.f, q.y * 3.f, q.z * 3.f, q.w * 3.f};
    const Quaternion repaired = scaled.normalized();
    EXPECT_NEAR(Quaternion::Dot(repaired, repaired), 1.f, 1e-6f);
    EXPECT_TRUE(repaired == q);
    // There is no direction to keep in a zero quaternion, so the identity replaces the NaN that a
    // division by zero would give.
    EXPECT_TRUE(Quaternion::Normalize({0.f, 0.f, 0.f, 0.f}) == Quaternion::identity());
    // A default quaternion is the identity rather than four zeros, so an untouched rotation leaves
    // vectors as they are.
    EXPECT_TRUE(Quaternion() == Quaternion::identity());
}

}  // namespace
}  // namespace engine
