/*
 * Checks arithmetic, geometry and motion helpers of Vector2, Vector3 and Vector4 against
 * hand-computed results. Vector == accepts tiny differences, so most results are compared with it,
 * while tests that need exact values compare single components. Vector2 and Vector3 convert into
 * each other implicitly, which lets one table of cases drive both versions of a function. The
 * motion tests feed each result into the next call, as a frame loop would, and check the path as
 * well as the end point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/mathf.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/math/vector4.hpp"
#include "math_report_capture.hpp"

namespace engine {
namespace {

// Also accepts a Vector2, which converts with z = 0. The tolerance applies to each component
// separately, and both vectors are printed on failure.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString() << " vs " << expected.ToString();
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString() << " vs " << expected.ToString();
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString() << " vs " << expected.ToString();
}

TEST(Vector, EqualityToleratesTinyDifferencesOnly) {
    EXPECT_TRUE(Vector2(0.f, 0.f) == Vector2(2e-6f, 0.f));
    EXPECT_FALSE(Vector2(0.f, 0.f) == Vector2(2e-5f, 0.f));
    EXPECT_TRUE(Vector2(0.f, 0.f) != Vector2(2e-5f, 0.f));
    // The large x does not widen the tolerance; what counts is the small difference itself. In
    // these cases 3e-6 still passes and 2e-5 does not.
    EXPECT_TRUE(Vector3(100.f, 5.f, 1.f) == Vector3(100.f, 5.f, 1.f + 3e-6f));
    EXPECT_FALSE(Vector3(0.f, 0.f, 0.f) == Vector3(0.f, 0.f, 2e-5f));
    EXPECT_TRUE(Vector4(1.f, 2.f, 3.f, 4.f) == Vector4(1.f, 2.f, 3.f, 4.f + 2e-6f));
    EXPECT_FALSE(Vector4(1.f, 2.f, 3.f, 4.f) == Vector4(1.f, 2.f, 3.f, 4.001f));
}

TEST(Vector, TwoAndThreeDimensionsConvertThroughZ) {
    const Vector3 raised = Vector2(1.f, 2.f);
    EXPECT_EQ(raised.z, 0.f);
    EXPECT_EQ(raised.x, 1.f);
    const Vector2 flattened = Vector3(1.f, 2.f, 3.f);
    EXPECT_EQ(flattened.x, 1.f);
    EXPECT_EQ(flattened.y, 2.f);
    // Going from Vector4 to Vector3 drops w and is written as a cast here, unlike the implicit
    // conversions above.
    const Vector3 back = static_cast<Vector3>(Vector4(Vector3(1.f, 2.f, 3.f), 1.f));
    EXPECT_EQ(back.z, 3.f);
}

TEST(Vector, NormalizedGivesUnitLengthOrZero) {
    EXPECT_TRUE(Vector2(3.f, 4.f).normalized() == Vector2(0.6f, 0.8f));
    EXPECT_TRUE(Vector3(0.f, 0.f, -7.f).normalized() == Vector3::back());
    // A vector this short normalizes to zero instead of being scaled up to (1, 0), so callers must
    // be ready for a result without unit length.
    EXPECT_TRUE(Vector2(1e-6f, 0.f).normalized() == Vector2::zero());
    EXPECT_EQ(Vector3(1e-6f, 0.f, 0.f).normalized().x, 0.f);
    Vector3 v(0.f, 2.f, 0.f);
    v.Normalize();
    EXPECT_TRUE(v == Vector3::up());
    EXPECT_FLOAT_EQ(Vector4(1.f, 1.f, 1.f, 1.f).normalized().magnitude(), 1.f);
}

TEST(Vector, LerpClampsButLerpUnclampedExtrapolates) {
    const Vector3 a(0.f, 0.f, 0.f), b(2.f, 4.f, 6.f);
    EXPECT_TRUE(Vector3::Lerp(a, b, 0.5f) == Vector3(1.f, 2.f, 3.f));
    // A factor above 1 stops at b and one below 0 stops at a, whereas LerpUnclamped with 2
    // continues to twice the distance.
    EXPECT_TRUE(Vector3::Lerp(a, b, 2.f) == b);
    EXPECT_TRUE(Vector3::Lerp(a, b, -1.f) == a);
    EXPECT_TRUE(Vector3::LerpUnclamped(a, b, 2.f) == Vector3(4.f, 8.f, 12.f));
    EXPECT_TRUE(Vector2::Lerp(Vector2(1.f, 1.f), Vector2(3.f, 1.f), 7.f) == Vector2(3.f, 1.f));
}

TEST(Vector, MoveTowardsStepsByDistanceAndLandsExactly) {
    struct Case {
        Vector3 current, target;
        float maxDelta;
        Vector3 expected;
    };
    // The vector (3, 4, 0) has length 5, so a step of 2.5 goes halfway, and steps of 5 or 100 both
    // stop at the target. Equal points must not divide by their zero distance, and a negative step
    // moves away from the target.
    const std::vector<Case> cases = {
        {{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, 3.f, {3.f, 0.f, 0.f}},
        {{0.f, 0.f, 0.f}, {3.f, 4.f, 0.f}, 2.5f, {1.5f, 2.f, 0.f}},
        {{0.f, 0.f, 0.f}, {3.f, 4.f, 0.f}, 5.f, {3.f, 4.f, 0.f}},
        {{0.f, 0.f, 0.f}, {3.f, 4.f, 0.f}, 100.f, {3.f, 4.f, 0.f}},
        {{1.f, 1.f, 1.f}, {1.f, 1.f, 1.f}, 1.f, {1.f, 1.f, 1.f}},
        {{0.f, 0.f, 0.f}, {0.f, 0.f, 10.f}, -2.f, {0.f, 0.f, -2.f}},
    };
    for (const Case& c : cases) {
        ExpectNear(Vector3::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
        const Vector2 flat = Vector2::MoveTowards(c.current, c.target, c.maxDelta);
        // Converting to Vector2 discards z, so only cases lying in the z = 0 plane have an
        // expected result that the 2D version can match.
        if (c.current.z == 0.f && c.target.z == 0.f) ExpectNear(flat, c.expected);
    }
    // Landing must be exact, so "reached" checks with == and != both work.
    const Vector3 target(0.1f, 0.2f, 0.3f);
    Vector3 position = Vector3::zero();
    // The distance is about 0.374, so steps of 0.01 arrive in about 38 rounds. The limit of 100
    // ends the loop if x never matches exactly.
    for (int step = 0; step < 100 && position.x != target.x; ++step) {
        position = Vector3::MoveTowards(position, target, 0.01f);
    }
    // Compared component by component because the vector == would also accept a near miss.
    EXPECT_EQ(position.x, target.x);
    EXPECT_EQ(position.y, target.y);
    EXPECT_EQ(position.z, target.z);
}

TEST(Vector, ClampMagnitudeShortensOnlyLongVectors) {
    // Length 5 is cut to 2.5, which halves both components and keeps the direction.
    EXPECT_TRUE(Vector2::ClampMagnitude(Vector2(3.f, 4.f), 2.5f) == Vector2(1.5f, 2.f));
    EXPECT_TRUE(Vector2::ClampMagnitude(Vector2(3.f, 4.f), 10.f) == Vector2(3.f, 4.f));
    EXPECT_TRUE(Vector3::ClampMagnitude(Vector3(0.f, 0.f, -9.f), 3.f) == Vector3(0.f, 0.f, -3.f));
}

TEST(Vector, AnglesAreDegreesAndCounterClockwiseIsPositive) {
    struct Case {
        Vector2 from, to;
        float angle, signedAngle;
    };
    // Angle ignores the order of its arguments, while SignedAngle changes sign when they are
    // swapped. Opposite vectors give +180 rather than -180, and a zero vector, having no
    // direction, gives 0.
    const std::vector<Case> cases = {
        {Vector2::right(), Vector2::up(), 90.f, 90.f},
        {Vector2::up(), Vector2::right(), 90.f, -90.f},
        {Vector2::right(), Vector2(1.f, 1.f), 45.f, 45.f},
        {Vector2::right(), Vector2(1.f, -1.f), 45.f, -45.f},
        {Vector2::right(), Vector2::left(), 180.f, 180.f},
        {Vector2(2.f, 0.f), Vector2(5.f, 0.f), 0.f, 0.f},
        {Vector2::zero(), Vector2::up(), 0.f, 0.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector2::Angle(c.from, c.to), c.angle, 1e-3f)
            << c.from.ToString() << " " << c.to.ToString();
        EXPECT_NEAR(Vector2::SignedAngle(c.from, c.to), c.signedAngle, 1e-3f)
            << c.from.ToString() << " " << c.to.ToString();
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
        // Around forward the 3D signed angle agrees with the 2D one.
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::forward()), c.signedAngle, 1e-3f);
    }
    // The sign depends on the axis: forward crossed with right points along up, so this turn is
    // positive around up.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.f, 1e-3f);
}

TEST(Vector, CrossFollowsTheAxisOrder) {
    // Swapping the operands flips the result, so the order matters to anyone building normals or
    // axes from it. Parallel vectors span no area and give zero.
    EXPECT_TRUE(Vector3::Cross(Vector3::right(), Vector3::up()) == Vector3::forward());
    EXPECT_TRUE(Vector3::Cross(Vector3::up(), Vector3::right()) == Vector3::back());
    EXPECT_TRUE(Vector3::Cross(Vector3::up(), Vector3::forward()) == Vector3::right());
    EXPECT_TRUE(Vector3::Cross(Vector3(2.f, 0.f, 0.f), Vector3(4.f, 0.f, 0.f)) == Vector3::zero());
}

TEST(Vector, ReflectAndProject) {
    // Reflection reverses only the part along the normal: the dot product is -1, so twice the
    // normal is added and y goes from -1 to 1.
    EXPECT_TRUE(Vector2::Reflect(Vector2(1.f, -1.f), Vector2::up()) == Vector2(1.f, 1.f));
    EXPECT_TRUE(Vector3::Reflect(Vector3(3.f, 2.f, -1.f), Vector3::forward()) == Vector3(3.f, 2.f, 1.f));
    EXPECT_TRUE(Vector2::Project(Vector2(3.f, 4.f), Vector2(2.f, 0.f)) == Vector2(3.f, 0.f));
    // The length of the vector projected onto does not matter: the dot product 10 divided by the
    // squared length 25, times 5, gives 2.
    EXPECT_TRUE(Vector3::Project(Vector3(1.f, 2.f, 3.f), Vector3(0.f, 5.f, 0.f)) == Vector3(0.f, 2.f, 0.f));
    // Projecting onto a zero vector must give zero, not the NaN that dividing by its squared
    // length would produce.
    EXPECT_TRUE(Vector3::Project(Vector3(1.f, 2.f, 3.f), Vector3::zero()) == Vector3::zero());
    EXPECT_TRUE(Vector3::ProjectOnPlane(Vector3(1.f, 2.f, 3.f), Vector3::up()) == Vector3(1.f, 0.f, 3.f));
    EXPECT_TRUE(Vector4::Project(Vector4(1.f, 2.f, 3.f, 4.f), Vector4(0.f, 0.f, 0.f, 2.f)) ==
                Vector4(0.f, 0.f, 0.f, 4.f));
}

TEST(Vector, IndexingOutOfRangeIsReportedAndHarmless) {
    // Created before any indexing, so that it collects the reports made while the test runs.
    testing::MathReportCapture capture;
    Vector3 v(1.f, 2.f, 3.f);
    v[1] = 7.f;
    EXPECT_EQ(v[0], 1.f);
    EXPECT_EQ(v.y, 7.f);
    EXPECT_EQ(v[2], 3.f);
    EXPECT_TRUE(capture.reports().empty());

    // The write must leave x, y and z untouched, and the out-of-range reads below must return 0.
    v[3] = 99.f;
    EXPECT_TRUE(v == Vector3(1.f, 7.f, 3.f));
    const Vector2 flat(4.f, 5.f);
    EXPECT_EQ(flat[-1], 0.f);
    Vector4 wide(1.f, 2.f, 3.f, 4.f);
    EXPECT_EQ(wide[3], 4.f);
    EXPECT_EQ(wide[4], 0.f);
    // One report for each bad access: v[3], flat[-1] and wide[4]. The valid wide[3] adds none.
    EXPECT_EQ(capture.reports().size(), 3u);
}

TEST(Vector, SmoothDampSettlesOnTheTargetWithoutPassingIt) {
    const Vector3 target(10.f, -5.f, 0.f);
    Vector3 position = Vector3::zero();
    Vector3 velocity = Vector3::zero();
    for (int frame = 0; frame < 600; ++frame) {
        // The same velocity variable goes into every call, since the motion depends on the speed
        // carried over from the frame before. 600 frames of 1/60 s make 10 seconds, far longer
        // than the smoothing time of 0.3.
        position = Vector3::SmoothDamp(position, target, velocity, 0.3f, Mathf::Infinity, 1.f / 60.f);
        // x rises towards 10 while y falls towards -5, so overshooting would show as a larger x or
        // a smaller y.
        ASSERT_LE(position.x, target.x);
        ASSERT_GE(position.y, target.y);
    }
    ExpectNear(position, target, 1e-3f);

    Vector2 flat = Vector2::zero();
    Vector2 flatVelocity = Vector2::zero();
    for (int frame = 0; frame < 600; ++frame) {
        flat = Vector2::SmoothDamp(flat, Vector2(3.f, 4.f), flatVelocity, 0.3f, Mathf::Infinity, 1.f / 60.f);
    }
    EXPECT_TRUE(Vector2::Distance(flat, Vector2(3.f, 4.f)) < 1e-3f);

    Vector3 still = target;
    Vector3 stillVelocity = Vector3::zero();
    // A zero time step must not turn the velocity into NaN or infinity, because later calls would
    // carry that into the position.
    still = Vector3::SmoothDamp(still, target, stillVelocity, 0.3f, Mathf::Infinity, 0.f);
    EXPECT_TRUE(still == target);
    EXPECT_TRUE(Mathf::IsFinite(stillVelocity.x));
}

TEST(Vector, SmoothDampLimitsSpeed) {
    Vector3 position = Vector3::zero();
    Vector3 velocity = Vector3::zero();
    position = Vector3::SmoothDamp(position, Vector3(1000.f, 0.f, 0.f), velocity, 0.1f, 2.f, 0.1f);
    // A maximum speed of 2 over 0.1 s allows at most 0.2 units, however distant the target is; the
    // extra 1e-4 covers rounding.
    EXPECT_LE(position.x, 2.f * 0.1f + 1e-4f);
}

}  // namespace
}  // namespace engine
