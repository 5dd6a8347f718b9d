// The per-object animation runner and its fire-and-forget entry points, stepped at 16 frames per
// second so every step is an exact binary fraction and frame counts can be pinned.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "toolkit/data_components.hpp"
#include "toolkit/motion/transform_extensions.hpp"
#include "toolkit/motion/transform_item.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Speeds below are picked against this step: 4 gives a fraction or distance of 0.25 per frame, 8
// gives 0.5 and 16 gives 1. Another value would shift the expected positions and frame counts
// throughout.
constexpr float kDt = 1.f / 16.f;

// Each test calls a TransformExtensions function and then reads the TransformItem on the animated
// object. No test adds that component, so the call itself must leave it there. Flags such as
// isInMoveNow and handles such as curMover are checked separately, because they agree at a normal
// end but not after a stop or a deactivation.
class TransformAnimationsTest : public ::testing::Test {
protected:
    // The entry points step inside the call, before another frame runs, so one frame has to pass
    // here to give those first steps a frame time to multiply the speed by.
    TransformAnimationsTest() : h({.frameStep = kDt}) {
        h.Start("MotionTestScene");
        h.Step(1);  // the clock now reads one frame step
    }
    // The time scale is static and outlives the fixture; left at 0 by a test that pauses time, it
    // would freeze the tests after it in the same process.
    ~TransformAnimationsTest() override { engine::Time::SetTimeScale(1.f); }

    static GameObject& At(const char* name, Vector3 p) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(p);
        return go;
    }
    static engine::SpriteRenderer& SpriteOn(GameObject& parent, const char* name, Color c) {
        GameObject& go = GameObject::Create(name, &parent.transform());
        auto& sprite = go.AddComponent<engine::SpriteRenderer>();
        sprite.color = c;
        return sprite;
    }
    // Dereferences the lookup unchecked, so it is valid only after an entry point has run on this
    // object.
    static TransformItem& Item(GameObject& go) { return *go.GetComponent<TransformItem>(); }

    engine::testing::Harness h;
};

// Each kind takes its first step inside the call and sets its flag there; speed x dt below 1.
TEST_F(TransformAnimationsTest, EveryKindTakesItsFirstStepInsideTheCall) {
    GameObject& target = At("Target", {4.f, 0.f, 0.f});
    target.transform().SetLocalScale({3.f, 3.f, 3.f});
    target.transform().SetRotation(Quaternion::Euler(0.f, 0.f, 90.f));

    // The mover starts at z 2 although the target is at 0. A quarter step on z would leave 1.5, so
    // the expected 0 shows that a move sets z outright, while x goes to 0 + 4 x 0.25 = 1.
    GameObject& mover = At("Mover", {0.f, 0.f, 2.f});
    TransformExtensions::MoveTo(mover.transform(), target.transform(), 4.f);  // a quarter of the way
    EXPECT_FLOAT_EQ(mover.transform().position().x, 1.f);
    EXPECT_FLOAT_EQ(mover.transform().position().z, 0.f);
    EXPECT_TRUE(Item(mover).isInMoveNow);

    GameObject& walker = At("Walker", {0.f, 0.f, 0.f});
    // Here speed is a distance per second, so the step is 8 / 16 = 0.5 units however far away the
    // target is; a fractional step at the same speed would have covered 2.
    TransformExtensions::MoveTowardsTo(walker.transform(), target.transform(), 8.f);  // half a unit
    EXPECT_FLOAT_EQ(walker.transform().position().x, 0.5f);
    EXPECT_TRUE(Item(walker).isInMoveNow);

    GameObject& scaler = At("Scaler", {});
    TransformExtensions::Scale(scaler.transform(), target.transform(), 8.f);  // half way: 1 -> 2
    EXPECT_FLOAT_EQ(scaler.transform().localScale().x, 2.f);
    EXPECT_TRUE(Item(scaler).isInScaleNow);

    GameObject& turner = At("Turner", {});
    TransformExtensions::Rotate(turner.transform(), target.transform(), 8.f);  // nlerp half way: 45 degrees
    EXPECT_NEAR(turner.transform().eulerAngles().z, 45.f, 1e-3f);
    EXPECT_TRUE(Item(turner).isInRotateNow);

    GameObject& ghost = At("Ghost", {});
    auto& sprite = SpriteOn(ghost, "Body", Color(1.f, 0.f, 0.f, 1.f));
    TransformExtensions::LerpColor(ghost.transform(), 0.f, 4.f);  // a quarter alpha per step
    EXPECT_FLOAT_EQ(sprite.color.a, 0.75f);
    EXPECT_TRUE(Item(ghost).curColorLerper.IsRunning());
}

// Exact frame counts at 1/16 s per frame: the end test runs at the end of each frame.
TEST_F(TransformAnimationsTest, ConstantSpeedMoveArrivesExactlyAndEndsAtTheNextEndOfFrame) {
    GameObject& target = At("Target", {1.f, 0.f, 0.f});
    GameObject& mover = At("Mover", {0.f, 0.f, 0.f});
    TransformExtensions::MoveTowardsTo(mover.transform(), target.transform(), 4.f);  // 0.25 per step
    // The call covered 0.25 and these three frames add 0.75, so x is exactly 1. The third frame
    // tested for the end before its step, when 0.25 was still left, which is why the flag stays
    // set for one more frame.
    h.Step(3);
    EXPECT_FLOAT_EQ(mover.transform().position().x, 1.f);
    EXPECT_TRUE(Item(mover).isInMoveNow);
    h.Step(1);
    EXPECT_FALSE(Item(mover).isInMoveNow);
    EXPECT_FALSE(Item(mover).curMover.IsRunning());
}

// The distance at which a move ends lies between the two starts, 0.004 and 0.006. From 0.004 the
// call's own step still runs, leaving 0.004 x 15/16 = 0.00375, and the test at the end of the
// frame then finishes without putting the object onto the target.
TEST_F(TransformAnimationsTest, AMoveWithinFiveThousandthsTakesOneStepToZeroZAndEnds) {
    GameObject& target = At("Target", {0.f, 0.f, 0.f});
    GameObject& mover = At("Mover", {0.004f, 0.f, 3.f});
    TransformExtensions::MoveTo(mover.transform(), target.transform(), 1.f);
    EXPECT_FLOAT_EQ(mover.transform().position().z, 0.f);
    EXPECT_FLOAT_EQ(mover.transform().position().x, 0.004f * (1.f - kDt));  // not snapped
    EXPECT_TRUE(Item(mover).isInMoveNow);
    h.Step(1);
    EXPECT_FALSE(Item(mover).isInMoveNow);
    EXPECT_FLOAT_EQ(mover.transform().position().x, 0.004f * (1.f - kDt));

    // Just outside: a step is taken at the end of the frame as well.
    GameObject& far = At("Far", {0.006f, 0.f, 0.f});
    TransformExtensions::MoveTo(far.transform(), target.transform(), 1.f);
    h.Step(1);
    EXPECT_TRUE(Item(far).isInMoveNow);
}

// dt x speed of 1 or more arrives in one step; 0 never arrives and keeps its flag.
TEST_F(TransformAnimationsTest, FullStepsArriveAtOnceAndZeroSpeedRunsUntilReplaced) {
    GameObject& target = At("Target", {5.f, 5.f, 0.f});
    target.transform().SetLocalScale({2.f, 2.f, 2.f});
    GameObject& go = At("Go", {});
    TransformExtensions::MoveTo(go.transform(), target.transform(), 16.f);
    // 100 / 16 is a fraction of 6.25. Unclamped it would give a scale of 1 + 6.25 = 7.25, so the
    // expected 2 also pins the clamp at 1.
    TransformExtensions::Scale(go.transform(), target.transform(), 100.f);
    TransformExtensions::Rotate(go.transform(), Vector3{0.f, 0.f, 30.f}, 16.f);
    EXPECT_FLOAT_EQ(go.transform().position().x, 5.f);
    EXPECT_FLOAT_EQ(go.transform().localScale().y, 2.f);
    EXPECT_NEAR(go.transform().eulerAngles().z, 30.f, 1e-3f);
    h.Step(1);
    EXPECT_FALSE(Item(go).isInMoveNow);
    EXPECT_FALSE(Item(go).isInScaleNow);
    EXPECT_FALSE(Item(go).isInRotateNow);

    GameObject& still = At("Still", {});
    TransformExtensions::MoveTowardsTo(still.transform(), target.transform(), 0.f);
    h.Step(20);
    EXPECT_TRUE(Item(still).isInMoveNow);
    EXPECT_TRUE(Item(still).curMover.IsRunning());
    EXPECT_FLOAT_EQ(still.transform().position().x, 0.f);
    TransformExtensions::MoveTowardsTo(still.transform(), target.transform(), 1000.f);
    h.Step(1);
    EXPECT_FALSE(Item(still).isInMoveNow);
}

// A turn whose target quaternion is the negated current one (0 and 360 degrees) is no turn at all:
// it ends after one frame instead of never.
TEST_F(TransformAnimationsTest, RotationAcrossTheQuaternionSignEnds) {
    struct Case {
        const char* name;
        float startZ, targetZ, speed;
        int framesToEnd;  // -1: still running after 30 frames
    };
    // Quaternions hold the half angle: 360 degrees gives w = cos 180 = -1, the negated identity,
    // while 0 gives w = 1. The first two rows cross that sign in either direction; the last keeps
    // 90 degrees to go because its step is zero.
    const Case cases[] = {
        {"360 is 0", 0.f, 360.f, 1.f, 1},
        {"720 from 360", 360.f, 0.f, 1.f, 1},
        {"full step", 0.f, 90.f, 16.f, 1},
        {"zero speed", 0.f, 90.f, 0.f, -1},
    };
    for (const Case& c : cases) {
        GameObject& go = At(c.name, {});
        go.transform().SetRotation(Quaternion::Euler(0.f, 0.f, c.startZ));
        TransformExtensions::Rotate(go.transform(), Vector3{0.f, 0.f, c.targetZ}, c.speed);
        h.Step(c.framesToEnd < 0 ? 30 : c.framesToEnd);
        EXPECT_EQ(Item(go).isInRotateNow, c.framesToEnd < 0) << c.name;
    }
}

// The end test looks at x alone, and x is 2 from the start. y and z therefore get just the step
// inside the call, 2 + (1 - 2) x 0.25 = 1.75, and stay there, short of their target of 1.
TEST_F(TransformAnimationsTest, ScalingComparesOnlyX) {
    GameObject& go = At("Go", {});
    go.transform().SetLocalScale({2.f, 2.f, 2.f});
    TransformExtensions::Scale(go.transform(), Vector3{2.f, 1.f, 1.f}, 4.f);
    h.Step(1);
    EXPECT_FALSE(Item(go).isInScaleNow);
    EXPECT_FLOAT_EQ(go.transform().localScale().y, 1.75f);  // one step on, a quarter of the way
    EXPECT_FLOAT_EQ(go.transform().localScale().z, 1.75f);
    h.Step(3);
    EXPECT_FLOAT_EQ(go.transform().localScale().y, 1.75f);
}

TEST_F(TransformAnimationsTest, ANewCallReplacesItsKindAndOtherKindsRunAlongside) {
    GameObject& target = At("Target", {10.f, 0.f, 0.f});
    GameObject& go = At("Go", {});
    TransformExtensions::MoveTo(go.transform(), target.transform(), 1.f);
    const engine::RoutineHandle first = Item(go).curMover;
    TransformExtensions::Rotate(go.transform(), Vector3{0.f, 0.f, 90.f}, 1.f);
    TransformExtensions::MoveTowardsTo(go.transform(), target.transform(), 16.f);  // a unit per step
    EXPECT_FALSE(first.IsRunning());
    const float x = go.transform().position().x;
    h.Step(2);
    EXPECT_FLOAT_EQ(go.transform().position().x, x + 2.f);  // only the constant-speed move steps
    EXPECT_TRUE(Item(go).curRotator.IsRunning());

    // A stop leaves flag and handle as they were; a deactivation stops every kind.
    Item(go).StopRotator();
    EXPECT_TRUE(Item(go).isInRotateNow);
    go.SetActive(false);
    EXPECT_FALSE(Item(go).curMover.IsRunning());
    // The flag is not cleared by a deactivation, so a set flag does not prove that something is
    // moving; the handle tells that.
    EXPECT_TRUE(Item(go).isInMoveNow);
}

TEST_F(TransformAnimationsTest, SpriteAlphaFadeTakesTheFirstSpritesAlphaForAll) {
    GameObject& go = At("Go", {});
    // The alphas differ so that the jump of b shows: from the first sprite's 0.25 the shared value
    // goes to 0.5, and b drops from 0.875 to it. The step is a constant 0.25; a fractional one
    // would give 0.25 + 0.75 x 0.25 = 0.4375.
    auto& a = SpriteOn(go, "A", Color(1.f, 0.f, 0.f, 0.25f));
    auto& b = SpriteOn(go, "B", Color(0.f, 1.f, 0.f, 0.875f));
    b.gameObject().SetActive(false);  // inactive sprites fade too
    TransformExtensions::LerpColor(go.transform(), 1.f, 4.f);
    EXPECT_FLOAT_EQ(a.color.a, 0.5f);
    EXPECT_FLOAT_EQ(b.color.a, 0.5f);
    EXPECT_FLOAT_EQ(b.color.g, 1.f);
    h.Step(2);
    EXPECT_FLOAT_EQ(b.color.a, 1.f);
    EXPECT_TRUE(Item(go).curColorLerper.IsRunning());
    h.Step(1);
    EXPECT_FALSE(Item(go).curColorLerper.IsRunning());
}

TEST_F(TransformAnimationsTest, SpriteColourFadeFollowsColorLimitAndNeverEndsOnAFixedFirstSprite) {
    GameObject& go = At("Go", {});
    auto& fixed = SpriteOn(go, "Fixed", Color(0.f, 0.f, 0.f, 1.f));
    fixed.gameObject().AddComponent<ColorLimit>().staticColor = Color(0.f, 0.f, 1.f, 1.f);
    auto& kept = SpriteOn(go, "Kept", Color(0.5f, 0.5f, 0.5f, 1.f));
    kept.gameObject().AddComponent<ColorLimit>().staticColor = Color(0.f, 0.f, 0.f, 0.f);
    auto& free = SpriteOn(go, "Free", Color(0.f, 0.f, 0.f, 1.f));
    // ColorLimit decides per sprite: the opaque blue is written in place of the requested red, the
    // all-zero colour leaves its sprite as it was. The end test looks at the first sprite, which
    // stays blue and never equals red, so the fade has no end.
    TransformExtensions::LerpColor(go.transform(), Color(1.f, 0.f, 0.f, 1.f), 16.f);  // full steps
    EXPECT_EQ(fixed.color, Color(0.f, 0.f, 1.f, 1.f));
    EXPECT_EQ(kept.color, Color(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_EQ(free.color, Color(1.f, 0.f, 0.f, 1.f));
    h.Step(10);
    EXPECT_TRUE(Item(go).curColorLerper.IsRunning());

    // Without a limit on the first sprite it ends one step after that sprite arrived.
    GameObject& plain = At("Plain", {});
    SpriteOn(plain, "Only", Color(0.f, 0.f, 0.f, 1.f));
    TransformExtensions::LerpColor(plain.transform(), Color(1.f, 1.f, 1.f, 1.f), 16.f);
    h.Step(1);
    EXPECT_TRUE(Item(plain).curColorLerper.IsRunning());
    h.Step(1);
    EXPECT_FALSE(Item(plain).curColorLerper.IsRunning());
}

TEST_F(TransformAnimationsTest, UiFadeSharesTheColourSlotAndNeedsAnImage) {
    GameObject& go = At("Panel", {});
    auto& sprite = SpriteOn(go, "Sprite", Color(1.f, 1.f, 1.f, 1.f));
    GameObject& imageObject = GameObject::Create("Image", &go.transform());
    auto& image = imageObject.AddComponent<engine::Image>();
    GameObject& textObject = GameObject::Create("Label", &go.transform());
    auto& text = textObject.AddComponent<engine::Text>();
    TransformExtensions::LerpColor(go.transform(), 0.f, 1.f);
    TransformExtensions::LerpColorUI(go, 0.5f, 4.f);
    const float spriteAlpha = sprite.color.a;
    EXPECT_FLOAT_EQ(image.color.a, 0.75f);
    EXPECT_FLOAT_EQ(text.color.a, 0.75f);
    h.Step(3);
    EXPECT_FLOAT_EQ(sprite.color.a, spriteAlpha);  // the sprite fade was replaced
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);

    GameObject& textsOnly = At("TextsOnly", {});
    auto& lonely = GameObject::Create("Label", &textsOnly.transform()).AddComponent<engine::Text>();
    h.ClearLogs();
    TransformExtensions::LerpColorUI(textsOnly, 0.f, 4.f);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "!!!!!!!!!!!!!!!! No Colors To Lerp"));
    EXPECT_FLOAT_EQ(lonely.color.a, 1.f);
    h.ClearLogs();
    TransformExtensions::LerpColor(At("Empty", {}).transform(), 0.f, 4.f);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "!!!!!!!!!!!!!!!! No Colors To Lerp"));
}

TEST_F(TransformAnimationsTest, NothingMovesWhileTimeIsPaused) {
    GameObject& target = At("Target", {1.f, 0.f, 0.f});
    GameObject& go = At("Go", {});
    engine::Time::SetTimeScale(0.f);
    // A frame must pass after the scale changes and before the call, or the call's own step would
    // still use the earlier frame time and move 0.25.
    h.Step(1);
    TransformExtensions::MoveTowardsTo(go.transform(), target.transform(), 4.f);
    h.Step(5);
    EXPECT_FLOAT_EQ(go.transform().position().x, 0.f);
    EXPECT_TRUE(Item(go).isInMoveNow);
    engine::Time::SetTimeScale(1.f);
    // Four frames of 0.25 reach the target and the fifth ends the move, one frame more than in the
    // unpaused case because the call itself moved nothing.
    h.Step(5);
    EXPECT_FALSE(Item(go).isInMoveNow);
}

// A destroyed target ends the animation at its next step and leaves the flag set.
TEST_F(TransformAnimationsTest, ADestroyedTargetEndsTheMoveWithItsFlagSet) {
    GameObject& target = At("Target", {8.f, 0.f, 0.f});
    GameObject& go = At("Go", {});
    TransformExtensions::MoveTo(go.transform(), target.transform(), 1.f);
    // At this speed about 6.6 of the 8 units would still be left after the two frames, so the move
    // cannot have ended by arriving.
    engine::Destroy(target);
    h.Step(2);
    EXPECT_FALSE(Item(go).curMover.IsRunning());
    EXPECT_TRUE(Item(go).isInMoveNow);
}

}  // namespace
