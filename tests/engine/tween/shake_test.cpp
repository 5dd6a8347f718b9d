// Shakes: offsets around the start value, the end back at the start, kills leaving the offset,
// children riding with their parents, fade-out and repeatable randomness.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/random.hpp"
#include "tween_fixture.hpp"

using namespace engine;
using tween_test::TweenFixture;

namespace {

using Shakes = TweenFixture;

// Shakes positions and rotations, steps frames and measures how far the value strays from where it
// began. The parameterized fixture runs the same two tests on both kinds, choosing the tween and
// the value to read by one flag; the remaining tests cover parents, fade-out, seeding and refused
// input. As the offsets are random, the tests check bounds, peaks and repeatability rather than
// fixed positions along the way.
struct ShakeCase {
    const char* name;
    bool rotation;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const ShakeCase& c, std::ostream* out) { *out << c.name; }

class ShakeKinds : public TweenFixture, public ::testing::WithParamInterface<ShakeCase> {
protected:
    Vector3 Read(const Transform& t) const { return GetParam().rotation ? t.localEulerAngles() : t.localPosition(); }
    Tween Shake(Transform& t, float duration, const Vector3& strength) {
        return GetParam().rotation ? Tweens::ShakeRotation(t, duration, strength, 20.f)
                                   : Tweens::ShakePosition(t, duration, strength, 20.f);
    }
};

TEST_P(ShakeKinds, MovesWithinTheStrengthAndEndsAtTheStartValue) {
    Transform& t = MakeObject();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalEulerAngles({0, 0, 30});
    const Vector3 start = Read(t);
    const Vector3 strength{2.f, 1.f, 0.f};
    Tween tween = Shake(t, 1.f, strength).OnComplete(Record("done"));
    float largest = 0.f;
    // These 59 frames stay inside the 60-frame shake; the two after the loop carry it past the
    // end.
    for (int i = 0; i < 59; ++i) {
        Frames(1);
        const Vector3 offset = Read(t) - start;
        EXPECT_LE(std::fabs(offset.x), strength.x + 1e-3f);
        EXPECT_LE(std::fabs(offset.y), strength.y + 1e-3f);
        EXPECT_NEAR(offset.z, 0.f, 1e-3f) << "a zero axis never moves";
        // The bounds would also hold for an object that stands still, so the largest offset is
        // kept to show that it moved.
        largest = std::max(largest, offset.magnitude());
    }
    EXPECT_GT(largest, 0.3f) << "it shook";
    Frames(2);
    EXPECT_EQ(Count("done"), 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_NEAR((Read(t) - start).magnitude(), 0.f, 1e-4f);
}

TEST_P(ShakeKinds, KillLeavesTheCurrentOffset) {
    Transform& t = MakeObject();
    const Vector3 start = Read(t);
    Tween tween = Shake(t, 1.f, {3.f, 3.f, 0.f});
    Frames(7);
    const Vector3 atKill = Read(t);
    // Without movement before the kill, the equality below would hold trivially.
    ASSERT_GT((atKill - start).magnitude(), 0.05f);
    tween.Kill();
    Frames(30);
    EXPECT_EQ(Read(t), atKill);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShakeKinds, ::testing::Values(ShakeCase{"Position", false}, ShakeCase{"Rotation", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shakes, AShakenChildRidesWithItsParent) {
    Transform& parent = MakeObject("Rocket");
    Transform& camera = GameObject::Create("Camera", &parent).transform();
    camera.SetLocalPosition({0, 0, -10});
    Tweens::ShakePosition(camera, 1.f, 0.25f, 20.f);
    Tweens::MoveY(parent, 30.f, 1.f).SetEase(Ease::Linear);
    for (int i = 0; i < 30; ++i) Frames(1);
    EXPECT_GT(parent.position().y, 10.f);
    // With 0.25 on each of three axes the offset can reach 0.25 * sqrt(3), about 0.433; the factor
    // 1.8 allows 0.45. A shake held in world space would leave the camera far below the parent,
    // which is at about 15 by now.
    EXPECT_LT((camera.position() - (parent.position() + Vector3(0, 0, -10))).magnitude(), 0.25f * 1.8f);
    Frames(40);
    EXPECT_NEAR((camera.position() - Vector3(0, 30, -10)).magnitude(), 0.f, 1e-3f);
}

TEST_F(Shakes, FadeOutShrinksTheOffsetTowardsTheEnd) {
    auto peaks = [this](bool fadeOut) {
        Transform& t = MakeObject();
        Tweens::ShakePosition(t, 1.f, 1.f, 30.f, 90.f, fadeOut);
        float early = 0.f, late = 0.f;
        for (int i = 1; i <= 60; ++i) {
            Frames(1);
            const float size = t.localPosition().magnitude();
            // Peaks over the first and last 15 frames are compared because a single random offset
            // may happen to be near zero.
            if (i <= 15) early = std::max(early, size);
            if (i > 45) late = std::max(late, size);
        }
        return std::make_pair(early, late);
    };
    const auto [fadedEarly, fadedLate] = peaks(true);
    EXPECT_LT(fadedLate, fadedEarly * 0.5f);
    const auto [steadyEarly, steadyLate] = peaks(false);
    EXPECT_GT(steadyLate, steadyEarly * 0.6f);
}

TEST_F(Shakes, TheSameSeedGivesTheSameShake) {
    auto run = [this](int seed) {
        Random::InitState(seed);
        Transform& t = MakeObject();
        Tweens::ShakePosition(t, 0.5f, 1.f);
        std::vector<Vector3> path;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            path.push_back(t.localPosition());
        }
        return path;
    };
    const auto first = run(7);
    // The second run with 7 starts from a generator the first one may have advanced, so equality
    // depends on the seeding; seed 8 shows that the path really follows the seed.
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
}

TEST_F(Shakes, BadArgumentsAreRefused) {
    Transform& t = MakeObject();
    EXPECT_FALSE(Tweens::ShakePosition(t, 1.f, std::numeric_limits<float>::infinity()).IsActive());
    EXPECT_FALSE(Tweens::ShakeRotation(t, 1.f, 10.f, -1.f).IsActive());
    // One error for each refused call, so neither is dropped silently or reported twice.
    EXPECT_EQ(harness.CountLogs(LogLevel::Error), 2);
}

}  // namespace
