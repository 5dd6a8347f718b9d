/*
 * Exercises the Random generator through its static interface, so every test shares one stream of
 * state and reseeds it before drawing. Fixed seeds make each run repeatable, which is why the
 * statistical checks can use tolerances without failing by chance. Replay tests compare whole
 * sequences from Draws after reseeding or restoring a saved state. The others check the bounds of
 * each kind of draw, then compare counts or averages with what a uniform distribution would give.
 */
#include "engine/core/random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

// A mixed draw sequence, so determinism covers every kind of call.
std::vector<float> Draws() {
    // Does not reseed, so the result depends on the state left by the caller. Each round adds
    // seven floats, giving 140 in all, and the integers below 1000 convert to float exactly, so
    // whole sequences can be compared with ==.
    std::vector<float> draws;
    for (int i = 0; i < 20; ++i) {
        draws.push_back(static_cast<float>(Random::Range(0, 1000)));
        draws.push_back(Random::Range(-5.f, 5.f));
        draws.push_back(Random::value());
        draws.push_back(Random::insideUnitCircle().x);
        draws.push_back(Random::onUnitSphere().z);
        draws.push_back(Random::rotation().w);
        draws.push_back(Random::ColorHSV().g);
    }
    return draws;
}

TEST(Random, TheSameSeedReplaysTheSameSequence) {
    Random::InitState(1234);
    const std::vector<float> first = Draws();
    Random::InitState(1234);
    EXPECT_EQ(Draws(), first);
    // A neighbouring seed must already give a different sequence.
    Random::InitState(1235);
    EXPECT_NE(Draws(), first);
}

TEST(Random, SeedZeroAndNegativeSeedsWork) {
    for (int seed : {0, -1, INT_MIN, INT_MAX}) {
        Random::InitState(seed);
        std::set<int> seen;
        // Fifty draws from a million values almost never collide, so 45 or fewer distinct results
        // would mean the seed left the generator stuck or in a short cycle.
        for (int i = 0; i < 50; ++i) seen.insert(Random::Range(0, 1000000));
        EXPECT_GT(seen.size(), 45u) << "seed " << seed;
    }
}

TEST(Random, SavedStateResumesTheSequence) {
    Random::InitState(99);
    // Moves past the seeded start, so the saved state is one from the middle of a sequence.
    Random::Range(0, 10);
    const Random::State saved = Random::state();
    const std::vector<float> continuation = Draws();
    // Reseeding disturbs the generator first; otherwise the match below would not show that
    // SetState restored anything.
    Random::InitState(5);
    Random::SetState(saved);
    EXPECT_EQ(Draws(), continuation);

    Random::SetState({0, 0});  // would be stuck at zero
    std::set<int> seen;
    for (int i = 0; i < 20; ++i) seen.insert(Random::Range(0, 1000));
    EXPECT_GT(seen.size(), 10u);
}

// The first argument is inclusive and the second exclusive, whichever is larger: Range(0, 10)
// gives 0 to 9, while Range(10, 0) gives 1 to 10. Equal arguments return that value.
TEST(Random, IntRangeRules) {
    struct Case {
        int a, b;
        int lowest, highest;  // every value in between must turn up
    };
    const std::vector<Case> cases = {
        {0, 10, 0, 9}, {10, 0, 1, 10}, {-3, 3, -3, 2}, {3, -3, -2, 3},
        {5, 5, 5, 5},  {6, 7, 6, 6},   {7, 6, 7, 7},   {-1, 1, -1, 0},
    };
    Random::InitState(7);
    for (const Case& c : cases) {
        std::set<int> seen;
        // The widest case has ten values, so the chance of 2000 draws missing one of them is
        // negligible and the count below can demand all of them.
        for (int i = 0; i < 2000; ++i) {
            const int value = Random::Range(c.a, c.b);
            ASSERT_GE(value, c.lowest) << "Range(" << c.a << ", " << c.b << ")";
            ASSERT_LE(value, c.highest) << "Range(" << c.a << ", " << c.b << ")";
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.highest - c.lowest + 1))
            << "Range(" << c.a << ", " << c.b << ")";
    }
}

TEST(Random, IntRangeCoversTheWholeIntSpanWithoutOverflow) {
    Random::InitState(3);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        // The width of this range, 2^32 - 1, does not fit in an int, so a plain signed subtraction
        // of the bounds would overflow.
        const int value = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        sawNegative |= value < 0;
        sawPositive |= value > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
    // With the bounds swapped, INT_MIN becomes the excluded end.
    for (int i = 0; i < 200; ++i) ASSERT_GT(Random::Range(INT_MAX, INT_MIN), INT_MIN);
}

TEST(Random, IntRangeIsEvenlySpread) {
    Random::InitState(42);
    int counts[10] = {};
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) ++counts[Random::Range(0, 10)];
    for (int bucket = 0; bucket < 10; ++bucket) {
        // The tolerance is 5%, or 500 around an expected 10000. A fair bucket has a standard
        // deviation of about 95, so only real bias should fail this.
        EXPECT_NEAR(counts[bucket], draws / 10, draws / 10 / 20) << "bucket " << bucket;
    }
}

TEST(Random, FloatRangeIsInclusiveInEitherOrder) {
    struct Case {
        float a, b;
    };
    const std::vector<Case> cases = {{1.f, 2.f}, {2.f, 1.f}, {-0.1f, 0.3f}, {3.f, 3.f}, {-1e6f, 1e6f}};
    Random::InitState(11);
    for (const Case& c : cases) {
        // Cases may list the larger bound first, so the bounds are sorted here before checking.
        const float low = c.a < c.b ? c.a : c.b;
        const float high = c.a < c.b ? c.b : c.a;
        double sum = 0.0;
        for (int i = 0; i < 5000; ++i) {
            const float value = Random::Range(c.a, c.b);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            sum += value;
        }
        // The mean must lie within 2% of the width from the midpoint. The added 1e-6 keeps a
        // usable tolerance for the {3, 3} case, whose width is zero.
        EXPECT_NEAR(sum / 5000.0, (static_cast<double>(low) + high) / 2.0, (high - low) * 0.02 + 1e-6);
    }
}

TEST(Random, ValueStaysInTheUnitInterval) {
    Random::InitState(8);
    double sum = 0.0;
    // Each starts at the opposite end of the interval, so the draws themselves have to pull it
    // across.
    float smallest = 1.f, largest = 0.f;
    for (int i = 0; i < 100000; ++i) {
        const float value = Random::value();
        ASSERT_GE(value, 0.f);
        ASSERT_LE(value, 1.f);
        sum += value;
        smallest = value < smallest ? value : smallest;
        largest = value > largest ? value : largest;
    }
    EXPECT_NEAR(sum / 100000.0, 0.5, 0.005);
    // Bounds and mean alone would accept values bunched around 0.5; these two show that the draws
    // reach close to both ends.
    EXPECT_LT(smallest, 0.001f);
    EXPECT_GT(largest, 0.999f);
}

TEST(Random, ShapesAreUniform) {
    Random::InitState(21);
    const int draws = 50000;
    double circleR2 = 0.0, sphereZ2 = 0.0, ballR2 = 0.0, rotationW2 = 0.0;
    Vector3 sphereMean;
    for (int i = 0; i < draws; ++i) {
        const Vector2 disc = Random::insideUnitCircle();
        ASSERT_LE(disc.sqrMagnitude(), 1.f + 1e-6f);
        // Picking the radius uniformly would crowd points near the centre and average 1/3 here, so
        // the mean squared radius exposes that mistake for the disc and for the ball.
        circleR2 += disc.sqrMagnitude();

        const Vector3 surface = Random::onUnitSphere();
        ASSERT_NEAR(surface.magnitude(), 1.f, 1e-5f);
        sphereZ2 += surface.z * surface.z;
        sphereMean += surface;

        const Vector3 ball = Random::insideUnitSphere();
        ASSERT_LE(ball.sqrMagnitude(), 1.f + 1e-5f);
        ballR2 += ball.sqrMagnitude();

        const Quaternion turn = Random::rotation();
        ASSERT_NEAR(Quaternion::Dot(turn, turn), 1.f, 1e-5f);
        rotationW2 += turn.w * turn.w;
    }
    // Mean squared radius: 1/2 over a disc, 3/5 over a ball; z^2 averages 1/3 on a sphere and each
    // quaternion component squared averages 1/4.
    EXPECT_NEAR(circleR2 / draws, 0.5, 0.01);
    EXPECT_NEAR(ballR2 / draws, 0.6, 0.01);
    EXPECT_NEAR(sphereZ2 / draws, 1.0 / 3.0, 0.01);
    // Squaring z hides its sign, so points on one hemisphere only could still average 1/3. Their
    // mean vector would be far from zero, though, and fail here.
    EXPECT_LT((sphereMean / static_cast<float>(draws)).magnitude(), 0.02f);
    EXPECT_NEAR(rotationW2 / draws, 0.25, 0.01);
}

TEST(Random, ColorHsvDrawsWithinTheGivenBounds) {
    Random::InitState(4);
    for (int i = 0; i < 500; ++i) {
        const Color any = Random::ColorHSV();
        ASSERT_EQ(any.a, 1.f);
        for (float channel : {any.r, any.g, any.b}) {
            ASSERT_GE(channel, 0.f);
            ASSERT_LE(channel, 1.f);
        }
        // Equal minimum and maximum pin each component: hue 0 with full saturation and value is
        // pure red on every draw.
        ASSERT_TRUE(Random::ColorHSV(0.f, 0.f, 1.f, 1.f, 1.f, 1.f) == Color::red());
        const Color dim = Random::ColorHSV(0.f, 1.f, 0.f, 1.f, 0.f, 0.25f, 0.5f, 0.5f);
        // In HSV the largest colour channel equals the value component, so capping value at 0.25
        // caps every channel whatever the hue and saturation.
        ASSERT_LE(dim.maxColorComponent(), 0.25f + 1e-6f);
        ASSERT_EQ(dim.a, 0.5f);
    }
}

}  // namespace
}  // namespace engine
