/*
 * Checks the scalar helpers with rows of inputs and expected results, and the damping functions
 * with short simulated runs. Damping carries its speed in a velocity argument that the caller
 * keeps and passes back each frame, so those loops reuse one variable for position and one for
 * velocity. Exact comparison is used where a result must not drift at all, such as rounding,
 * saturation and steps without elapsed time. Elsewhere a tolerance absorbs float error.
 */
#include "engine/math/mathf.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

TEST(Mathf, RoundSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float input;
        float expected;
    };
    // 2.5 goes down to 2 and 3.5 up to 4. The long decimals are the floats right beside a half.
    // Adding 0.5 and flooring would fail on 0.49999997, whose sum rounds to 1, and on 8388609,
    // where floats have no fraction bits left and the sum rounds to 8388610.
    const std::vector<Case> cases = {
        {0.5f, 0.f},
        {1.5f, 2.f},
        {2.5f, 2.f},
        {3.5f, 4.f},
        {-0.5f, 0.f},
        {-1.5f, -2.f},
        {-2.5f, -2.f},
        {0.49999997f, 0.f},
        {2.5000002f, 3.f},
        {-2.5000002f, -3.f},
        {3.7f, 4.f},
        {-3.7f, -4.f},
        {-0.3f, 0.f},
        {8388609.f, 8388609.f},
        {16777216.f, 16777216.f},
    };
    for (const Case& c : cases) {
        // Negative and positive zero compare equal, so the rows for -0.5 and -0.3 accept either
        // sign of zero.
        EXPECT_EQ(Mathf::Round(c.input), c.expected) << "Round(" << c.input << ")";
        EXPECT_EQ(Mathf::RoundToInt(c.input), static_cast<int>(c.expected))
            << "RoundToInt(" << c.input << ")";
    }
    EXPECT_EQ(Mathf::Round(Mathf::Infinity), Mathf::Infinity);
    EXPECT_TRUE(std::isnan(Mathf::Round(std::numeric_limits<float>::quiet_NaN())));
}

TEST(Mathf, IntConversionsSaturateInsteadOfOverflowing) {
    struct Case {
        float input;
        int round, floor, ceil;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Casting a float outside the int range is undefined in C++, so huge and infinite inputs must
    // be clamped before the cast. NaN has no nearest end to clamp to and gives 0.
    const std::vector<Case> cases = {
        {-0.5f, 0, -1, 0},
        {2.1f, 2, 2, 3},
        {-2.1f, -2, -3, -2},
        {nan, 0, 0, 0},
        {1e20f, INT_MAX, INT_MAX, INT_MAX},
        {-1e20f, INT_MIN, INT_MIN, INT_MIN},
        {Mathf::Infinity, INT_MAX, INT_MAX, INT_MAX},
        {Mathf::NegativeInfinity, INT_MIN, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.input), c.round) << c.input;
        EXPECT_EQ(Mathf::FloorToInt(c.input), c.floor) << c.input;
        EXPECT_EQ(Mathf::CeilToInt(c.input), c.ceil) << c.input;
    }
}

TEST(Mathf, SignOfZeroIsPositive) {
    EXPECT_EQ(Mathf::Sign(0.f), 1.f);
    // -0.f is not less than 0, so a comparison gives 1 here where reading the sign bit would give
    // -1.
    EXPECT_EQ(Mathf::Sign(-0.f), 1.f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.f);
    EXPECT_EQ(Mathf::Sign(5.f), 1.f);
}

TEST(Mathf, LerpClampsAndInverseLerpUndoesIt) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.f, 20.f, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.f, 20.f, 1.5f), 20.f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.f, 20.f, -1.f), 10.f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10.f, 20.f, 1.5f), 25.f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.f, 20.f, 12.5f), 0.25f);
    // A descending range works too: (12.5 - 20) / (10 - 20) is 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20.f, 10.f, 12.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.f, 20.f, 30.f), 1.f);
    // An empty range would divide 0 by 0, so the result is fixed at 0.
    EXPECT_EQ(Mathf::InverseLerp(5.f, 5.f, 5.f), 0.f);
}

TEST(Mathf, AngleHelpersTakeTheShortWayRound) {
    struct Case {
        float current, target;
        float delta;    // DeltaAngle
        float halfway;  // LerpAngle(current, target, 0.5)
    };
    // The delta lies above -180 and up to 180, so an exact half turn goes the positive way while 0
    // to 181 goes back by 179. LerpAngle adds part of that delta to current without wrapping: from
    // 350 to 10, halfway is 350 + 10 = 360, not 0.
    const std::vector<Case> cases = {
        {10.f, 30.f, 20.f, 20.f},  {350.f, 10.f, 20.f, 360.f},   {10.f, 350.f, -20.f, 0.f},
        {0.f, 180.f, 180.f, 90.f}, {0.f, 181.f, -179.f, -89.5f}, {720.f, 0.f, 0.f, 720.f},
        {-90.f, 90.f, 180.f, 0.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;
        EXPECT_NEAR(Mathf::LerpAngle(c.current, c.target, 0.5f), c.halfway, 1e-4f)
            << c.current << " -> " << c.target;
    }
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.f, 10.f, 5.f), 355.f);
    // A step longer than the 20 degrees left returns the target as it was passed, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.f, 10.f, 30.f), 10.f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10.f, 350.f, 5.f), 5.f);
}

TEST(Mathf, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat wraps into the range from 0 up to but not including length, so 3 over 3 is 0 and -1
    // is 2. PingPong has a period of twice the length: 4 over 3 is on the way back, at 6 - 4 = 2.
    // A zero length gives 0 instead of NaN.
    const std::vector<Case> cases = {
        {0.f, 3.f, 0.f, 0.f}, {1.f, 3.f, 1.f, 1.f},  {3.f, 3.f, 0.f, 3.f},    {4.f, 3.f, 1.f, 2.f},
        {6.f, 3.f, 0.f, 0.f}, {-1.f, 3.f, 2.f, 1.f}, {7.5f, 3.f, 1.5f, 1.5f}, {5.f, 0.f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f)
            << "Repeat(" << c.t << ", " << c.length << ")";
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f)
            << "PingPong(" << c.t << ", " << c.length << ")";
    }
}

TEST(Mathf, MoveTowardsStopsOnTheTarget) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    const std::vector<Case> cases = {
        {0.f, 10.f, 3.f, 3.f}, {0.f, 10.f, 30.f, 10.f}, {10.f, 0.f, 3.f, 7.f},
        {5.f, 5.f, 1.f, 5.f},  {0.f, 10.f, -3.f, -3.f},  // a negative step backs away
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
}

TEST(Mathf, SmoothStepEasesBetweenTheEnds) {
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.f, 4.f, 0.f), 2.f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.f, 4.f, 0.5f), 3.f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2.f, 4.f, 2.f), 4.f);
    // The curve is t * t * (3 - 2t), so 0.25 gives 0.0625 * 2.5 = 0.15625.
    EXPECT_NEAR(Mathf::SmoothStep(0.f, 1.f, 0.25f), 0.15625f, 1e-6f);
}

TEST(Mathf, SmoothDampFollowsACriticallyDampedCurveWithoutOvershoot) {
    // The critically damped spring has a rate of 2 / smoothTime = 4 per second, so half a second
    // puts 2 in the exponent. About 4.06 of the starting distance of 10 should remain then.
    const float smoothTime = 0.5f;
    const float step = 1.f / 60.f;
    float position = 0.f;
    float velocity = 0.f;
    float previous = position;
    for (int frame = 0; frame < 30; ++frame) {  // half a second = one smooth time
        position = Mathf::SmoothDamp(position, 10.f, velocity, smoothTime, Mathf::Infinity, step);
        ASSERT_GE(position, previous);
        ASSERT_LE(position, 10.f);
        previous = position;
    }
    // The exact curve leaves (1 + 2) e^-2 of the distance after one smooth time.
    EXPECT_NEAR(10.f - position, 10.f * 3.f * std::exp(-2.f), 0.1f);
    // Ten more seconds, continuing from the same position and velocity, show that the value
    // settles without crossing the target late.
    for (int frame = 0; frame < 600; ++frame) {
        position = Mathf::SmoothDamp(position, 10.f, velocity, smoothTime, Mathf::Infinity, step);
        ASSERT_LE(position, 10.f);
    }
    EXPECT_NEAR(position, 10.f, 1e-3f);
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    float position = 0.f;
    float velocity = 0.f;
    for (int frame = 0; frame < 10; ++frame) {
        const float before = position;
        // A limit of 5 units per second over a 0.1 second step allows 0.5 per frame. The target is
        // far enough away for the limit to matter.
        position = Mathf::SmoothDamp(position, 100.f, velocity, 0.1f, 5.f, 0.1f);
        EXPECT_LE(position - before, 5.f * 0.1f + 1e-4f);
    }
}

TEST(Mathf, SmoothDampWithoutElapsedTimeChangesNothing) {
    struct Case {
        float current, target, velocity, deltaTime;
    };
    // current == target is the case whose overshoot guard could divide 0 by 0; a negative step
    // would run the spring backwards.
    const std::vector<Case> cases = {{3.f, 3.f, 0.f, 0.f},
                                     {0.f, 5.f, 2.f, 0.f},
                                     {5.f, 0.f, -1.f, 0.f},
                                     {0.f, 5.f, 2.f, -0.1f},
                                     {0.f, 5.f, 2.f, std::numeric_limits<float>::quiet_NaN()}};
    for (const Case& c : cases) {
        // SmoothDamp writes to its velocity argument, so each row works on a copy and the original
        // stays available for comparison.
        float velocity = c.velocity;
        EXPECT_EQ(Mathf::SmoothDamp(c.current, c.target, velocity, 0.3f, Mathf::Infinity, c.deltaTime),
                  c.current);
        EXPECT_EQ(velocity, c.velocity);
    }
}

TEST(Mathf, SmoothDampAngleTurnsTheShortWay) {
    float angle = 350.f;
    float velocity = 0.f;
    for (int frame = 0; frame < 600; ++frame) {
        angle = Mathf::SmoothDampAngle(angle, 10.f, velocity, 0.2f, Mathf::Infinity, 1.f / 60.f);
        // The angle is not wrapped on the way, so it ends near 370. That is why the final check
        // goes through DeltaAngle.
        ASSERT_GE(angle, 350.f - 1e-3f);  // going up through 360, never down through 180
    }
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10.f), 0.f, 1e-2f);
}

// The tolerance is relative: 0.5 is close enough at a million, while 0.00001 is too much at 1.
// Next to zero there is no absolute margin wide enough to hide 1e-30.
TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.f, 1.f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.f));
    EXPECT_TRUE(Mathf::Approximately(0.f, 0.f));
    EXPECT_FALSE(Mathf::Approximately(0.f, 1e-30f));
}

}  // namespace
}  // namespace engine
