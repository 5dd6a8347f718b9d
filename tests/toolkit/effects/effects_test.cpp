// Pulses, reveals, orbits, the parallax scroller and clouds, stepped at 60 frames per second.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "toolkit/effects/circle_rotation.hpp"
#include "toolkit/effects/cloud.hpp"
#include "toolkit/effects/parallax_scrolling_background.hpp"
#include "toolkit/effects/pulses.hpp"
#include "toolkit/effects/show_up_animation.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

// Runs the visual effects in an otherwise empty scene and compares scale, alpha and position with
// values worked out from frame counts. Components that read their settings on waking are added to
// an inactive object, configured and then activated; setting a field after activation could come
// too late for the first movement. Tweened effects are sampled at the end or in the middle of a
// phase, the moving ones after a known number of frames. Time scale is shared state, so the test
// that pauses it also restores it.
class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() { h.Start("EffectsTestScene"); }
    engine::testing::Harness h;
};

TEST_F(EffectsTest, PulsationAlternatesFromItsConfiguredTarget) {
    GameObject& go = GameObject::Create("Pulsing");
    go.SetActive(false);
    // The first pulse goes to this value, which is the scale the object already has, so nothing
    // visible happens until the second one goes to 1.1.
    go.AddComponent<Pulsation>().targetScale = 1.f;
    go.SetActive(true);
    // Each pulse is 0.5 s (30 frames); the first starts in the first frame's tweens.
    const float expected[] = {1.f, 1.1f, 1.f, 1.1f};
    // The extra frame starts the first pulse, so the samples at frames 31, 61, 91 and 121 each
    // fall on the end of a pulse.
    h.Step(1);
    for (float target : expected) {
        h.Step(30);
        EXPECT_NEAR(go.transform().localScale().x, target, 1e-3f);
        EXPECT_NEAR(go.transform().localScale().y, target, 1e-3f);
        // Pulsation leaves z at 1, unlike Pulse in the next test, which scales z as well.
        EXPECT_NEAR(go.transform().localScale().z, 1.f, 1e-3f);
    }
}

TEST_F(EffectsTest, PulseGoesToOnePointOneAndBack) {
    GameObject& go = GameObject::Create("Pulse");
    go.AddComponent<Pulse>();
    // Half a second out, half a second back (within a frame's step of 0.0033).
    h.Step(31);
    EXPECT_NEAR(go.transform().localScale().z, 1.1f, 0.004f);
    h.Step(30);
    EXPECT_NEAR(go.transform().localScale().x, 1.f, 0.004f);
}

TEST_F(EffectsTest, RevealFadesEachSpriteInTurnAndHidesFromTheLast) {
    GameObject& root = GameObject::Create("Reveal");
    auto& reveal = root.AddComponent<ShowUpAnimation>();
    reveal.baseTime = 0.25f;
    std::vector<engine::SpriteRenderer*> sprites;
    for (int i = 0; i < 4; ++i) {
        auto& r = GameObject::Create("S", &root.transform()).AddComponent<engine::SpriteRenderer>();
        // Starts transparent, so a sprite whose turn has not come can be required to have an alpha
        // of exactly 0.
        r.color.a = 0.f;
        sprites.push_back(&r);
        reveal.sprites.emplace_back(&r);
    }
    // The return value is the length of the whole reveal: 4 sprites x 0.25 s = 1 s.
    EXPECT_FLOAT_EQ(reveal.InvokeAnimation(false), 1.f);
    // Sprite i fades in from i x 0.25 s: sampled half way into each quarter second.
    h.Step(7);
    for (int i = 0; i < 4; ++i) {
        // At sample i the sprites before it are opaque, sprite i is part way and those after it
        // are untouched, so the fades run one after another without overlap.
        for (int j = 0; j < 4; ++j) {
            const float alpha = sprites[static_cast<std::size_t>(j)]->color.a;
            if (j < i) EXPECT_NEAR(alpha, 1.f, 1e-3f) << i << " " << j;
            if (j == i) EXPECT_TRUE(alpha > 0.2f && alpha < 0.8f) << i << " " << alpha;
            if (j > i) EXPECT_EQ(alpha, 0.f) << i << " " << j;
        }
        // 15 frames are one quarter second, which moves the sample to the same place in the next
        // sprite's fade.
        h.Step(15);
    }
    h.Step(10);
    EXPECT_NEAR(sprites[3]->color.a, 1.f, 1e-3f);
    reveal.InvokeAnimation(true);  // the last sprite goes first
    h.Step(7);
    EXPECT_TRUE(sprites[3]->color.a < 0.8f && sprites[3]->color.a > 0.2f);
    // Sprite 2 is still opaque while sprite 3 fades, which shows the reversed order.
    EXPECT_NEAR(sprites[2]->color.a, 1.f, 1e-3f);
    ShowUpAnimation& empty = GameObject::Create("Empty").AddComponent<ShowUpAnimation>();
    // With no sprites there is nothing to wait for, so the length is 0.
    EXPECT_EQ(empty.InvokeAnimation(false), 0.f);
}

TEST_F(EffectsTest, OrbitModesPlaceTheObjectOnTheirCircles) {
    struct Case {
        bool local;
        bool fromCurrent;
        Vector3 expected;  // after exactly one frame at phase dt
    };
    const float dt = 1.f / 60.f;
    const float r = 2.f;
    // One frame from phase 0 gives c = 1.9997 and s = 0.0333, so a wrong centre or a missing shift
    // is off by whole units, far beyond the tolerance.
    const float c = std::cos(dt) * r, s = std::sin(dt) * r;
    const Case cases[] = {
        {false, false, {1.f + c, 1.f + s, 0.f}},       // about cachedCenter (1, 1)
        {false, true, {3.f + c - r, 4.f + s, 0.f}},    // phase 0 at the start point (3, 4)
        {true, false, {1.f + c, 1.f + s, 0.f}},        // local, about cachedCenter
        {true, true, {3.f + c, 4.f + s, 0.f}},         // local about the world start point, no shift
    };
    for (const Case& k : cases) {
        GameObject& parent = GameObject::Create("Parent");
        parent.transform().SetPosition({10.f, 0.f, 0.f});
        GameObject& go = GameObject::Create("Planet", k.local ? &parent.transform() : nullptr);
        go.SetActive(false);
        // This is a world position. Under the parent at x = 10 the local x is -7, so the expected
        // 3 + c in the last case shows that the world start point is used as a local centre.
        go.transform().SetPosition({3.f, 4.f, 5.f});
        auto& orbit = go.AddComponent<CircleRotation>();
        orbit.isMoveEnabled = true;
        orbit.radius = r;
        orbit.cachedCenter = {1.f, 1.f};
        orbit.isLocalMovement = k.local;
        orbit.isStartRotateFromCurrentPos = k.fromCurrent;
        go.SetActive(true);
        h.Step(1);
        const Vector3 p = k.local ? go.transform().localPosition() : go.transform().position();
        EXPECT_NEAR(p.x, k.expected.x, 1e-4f) << k.local << k.fromCurrent;
        EXPECT_NEAR(p.y, k.expected.y, 1e-4f) << k.local << k.fromCurrent;
        // The start depth of 5 is not kept: the orbit writes a flat position.
        EXPECT_EQ(p.z, 0.f);
        // Paused game time: the phase and the object stand still; a switched-off move keeps it.
        engine::Time::SetTimeScale(0.f);
        const float phase = orbit.angle;
        h.Step(5);
        EXPECT_EQ(orbit.angle, phase);
        engine::Time::SetTimeScale(1.f);
        // Game time runs again here, so the phase can stand still only because the move is
        // switched off.
        orbit.isMoveEnabled = false;
        h.Step(5);
        EXPECT_EQ(orbit.angle, phase);
        engine::Destroy(parent);
        // In the world cases the planet is not a child of the parent, so it has to be destroyed on
        // its own.
        engine::Destroy(go);
    }
}

TEST_F(EffectsTest, LayersTravelToZeroJumpBackAndFollowTheSpeed) {
    GameObject& layer = GameObject::Create("Layer");
    layer.transform().SetPosition({20.f, 1.f, 3.f});
    GameObject::Create("Child", &layer.transform());
    GameObject& still = GameObject::Create("Still");
    still.transform().SetPosition({5.f, 0.f, 0.f});
    GameObject& scroller = GameObject::Create("Sky");
    scroller.SetActive(false);
    auto& sky = scroller.AddComponent<ParallaxScrollingBackground>();
    // Each layer has its transform, its tile width and its share of the scroll speed. A share of 0
    // pins the second layer in place.
    sky.layers = {{&layer.transform(), 20.f, 0.5f}, {&still.transform(), 20.f, 0.f}};
    scroller.SetActive(true);
    h.Step(1);
    // The copy is the layer as it was, under it, one tile to the left.
    ASSERT_EQ(layer.transform().childCount(), 2);
    engine::Transform* copy = layer.transform().GetChild(1);
    // The copy takes the layer's own position values as its local ones, with x moved back by the
    // tile width of 20.
    EXPECT_EQ(copy->localPosition(), Vector3(-20.f, 1.f, 3.f));
    // The copy carries Child but no copy of itself.
    EXPECT_EQ(copy->childCount(), 1);
    // 1 unit per second (ratio 0.5 of 2): 20 s to reach 0, one frame at 0, then back at 20.
    int frames = 1;
    // The exact comparison works because the layer lands on 0 itself and does not step past it.
    // The limit of 1300 leaves room above the expected 1200 frames and keeps a layer that never
    // arrives from hanging the test.
    while (layer.transform().position().x != 0.f && frames < 1300) {
        h.Step(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 20 * 60, 1);
    EXPECT_EQ(layer.transform().position().z, 0.f);
    h.Step(1);
    EXPECT_EQ(layer.transform().position().x, 20.f);
    EXPECT_EQ(still.transform().position().x, 5.f);
    sky.scrollSpeed = 200.f;  // a hundredfold from the next frame
    h.Step(1);
    // Half of 200 is 100 units per second, so one frame covers 1.667 units and the layer stands at
    // 18.333.
    EXPECT_NEAR(layer.transform().position().x, 20.f - 100.f / 60.f, 1e-3f);
}

TEST_F(EffectsTest, WithoutParallaxEveryLayerScrollsAtTheCommonSpeed) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    a.transform().SetPosition({-10.f, 0.f, 0.f});
    b.transform().SetPosition({10.f, 0.f, 0.f});
    GameObject& scroller = GameObject::Create("Sky");
    scroller.SetActive(false);
    auto& sky = scroller.AddComponent<ParallaxScrollingBackground>();
    sky.parallaxAllowed = false;
    // The shares of 0.1 and 0 must be ignored here: both layers cover 2 units in 60 frames, the
    // full common speed. The opposite signs show that a layer heads for 0 from either side.
    sky.layers = {{&a.transform(), 20.f, 0.1f}, {&b.transform(), 20.f, 0.f}};
    scroller.SetActive(true);
    h.Step(60);
    EXPECT_NEAR(a.transform().position().x, -8.f, 1e-3f);  // rightwards towards 0
    EXPECT_NEAR(b.transform().position().x, 8.f, 1e-3f);
}

TEST_F(EffectsTest, CloudFiresItsTriggersAndLogsWithoutAnAnimator) {
    GameObject& go = GameObject::Create("Cloud");
    auto& cloud = go.AddComponent<Cloud>();
    // This cloud has neither an animator nor an image, so the three calls must end in logged
    // errors and not in a crash.
    cloud.Show();
    cloud.Hide();
    cloud.SetNewImage(nullptr);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "no animator for the trigger \"Show\""));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "no image"));
    GameObject& animated = GameObject::Create("Animated");
    animated.SetActive(false);
    auto& animator = animated.AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("Show", engine::AnimatorParameterType::Trigger)
        .AddParameter("Hide", engine::AnimatorParameterType::Trigger)
        .AddState("Idle", nullptr)
        .AddState("Shown", nullptr)
        .AddTransition({.from = "Idle", .to = "Shown", .conditions = {{"Show"}}});
    animator.SetController(controller);
    auto& taken = animated.AddComponent<Cloud>();
    animated.SetActive(true);
    // Nobody assigned the animator: the cloud found the one on its own object.
    EXPECT_EQ(taken.animator.get(), &animator);
    taken.Show();
    h.Step(1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Shown"));
    Clouds& clouds = GameObject::Create("Clouds").AddComponent<Clouds>();
    // The instance is available as soon as the component is added, without a frame in between.
    EXPECT_EQ(Clouds::Instance(), &clouds);
}

}  // namespace
