// Stepped scales for art whose size animates, and telling a steady scale from a changing one.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/raster_steps.hpp"

using namespace engine;

TEST(RasterSteps, ScalesSnapUpToEightStepsPerDoubling) {
    struct Case {
        float scale;
        float stepped;
    };
    const Case cases[] = {
        {1.f, 1.f},                             // a step itself stays
        {2.f, 2.f},
        {1.01f, std::exp2(1.f / 8.f)},          // just above a step: the next one
        {0.72f, std::exp2(-3.f / 8.f)},         // below 1: 2^(-0.474) -> 2^(-3/8)
        {1.05f, std::exp2(1.f / 8.f)},
        {0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SteppedScale(c.scale), c.stepped, 1e-5f) << c.scale;
        EXPECT_GE(SteppedScale(c.scale), c.scale * 0.99999f) << c.scale;
    }
    // Nothing to step: zero, negative and not-a-number scales come back as they are.
    EXPECT_EQ(SteppedScale(0.f), 0.f);
    EXPECT_EQ(SteppedScale(-1.f), -1.f);
    EXPECT_TRUE(std::isnan(SteppedScale(NAN)));
}

TEST(RasterSteps, AScaleIsSteppedOnlyWhileItKeepsChanging) {
    ScaleChurn churn;
    // A still scale is exact from its first frame (its first appearance counts as a change).
    for (int frame = -40; frame < 5; ++frame) EXPECT_EQ(churn.Pick(1.2f, frame), 1.2f) << frame;
    EXPECT_FALSE(churn.changing());
    // One change after a long still time is no animation yet: exact.
    EXPECT_EQ(churn.Pick(1.3f, 5), 1.3f);
    // A second change within kFrames frames: stepped from then on.
    EXPECT_NEAR(churn.Pick(1.31f, 6), SteppedScale(1.31f), 1e-6f);
    EXPECT_TRUE(churn.changing());
    // A scale that appears and changes on the next frame is animating from the start.
    ScaleChurn popping;
    EXPECT_EQ(popping.Pick(0.72f, 100), 0.72f);
    EXPECT_NEAR(popping.Pick(0.75f, 101), SteppedScale(0.75f), 1e-6f);
    // Two calls in one frame count as one change.
    ScaleChurn once;
    EXPECT_EQ(once.Pick(1.f, 10), 1.f);
    EXPECT_EQ(once.Pick(2.f, 10), 2.f);
    EXPECT_FALSE(once.changing());
    // Held still after the changes on frames 5 and 6: stepped while the change before the last
    // (frame 5) lies less than kFrames frames back, so up to frame 34, then exact.
    for (int frame = 7; frame < 5 + ScaleChurn::kFrames; ++frame)
        EXPECT_NEAR(churn.Pick(1.31f, frame), SteppedScale(1.31f), 1e-6f) << frame;
    EXPECT_EQ(churn.Pick(1.31f, 5 + ScaleChurn::kFrames), 1.31f);
    EXPECT_FALSE(churn.changing());
}
