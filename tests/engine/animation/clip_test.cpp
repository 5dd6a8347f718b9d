/*
 * Checks animation clips at two levels: sampled directly onto an object hierarchy, and run by the
 * legacy animation player. Clips are built in a chain that ends in Done. Each track names its
 * target by a path relative to the sampled object, with an empty path for that object itself.
 * Direct sampling needs no player and no frame step, as the time is passed in. The player tests
 * step the harness and rely on the first frame after a start showing time 0.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/animation/animated_properties.hpp"
#include "engine/render/animation/animation.hpp"
#include "engine/render/animation/animation_clip.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/testing/harness.hpp"

namespace {

using engine::AnimationClip;
using engine::GameObject;
using engine::Interpolation;
using engine::Vector3;

// A component unknown to the animation code. Its field can be animated only through a setter
// registered under a name.
struct Glow : engine::Component {
    float intensity = 0.f;
};

// The checks tell sprites apart by name; the 4 by 4 texture only gives them something to refer to.
std::shared_ptr<engine::Sprite> MakeSprite(const char* name) {
    auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), engine::Rect(0, 0, 4, 4));
    sprite->name = name;
    return sprite;
}

// A root with a child "Body/Icon" that carries a sprite renderer and a Glow.
struct Rig {
    GameObject* root;
    GameObject* icon;
    engine::SpriteRenderer* renderer;
    Glow* glow;
};

// Puts "Icon" two levels below the root, so that paths have to be followed through "Body". The
// pointers are borrowed from the objects created here.
Rig MakeRig() {
    Rig r;
    r.root = &GameObject::Create("Root");
    GameObject& body = GameObject::Create("Body", &r.root->transform());
    r.icon = &GameObject::Create("Icon", &body.transform());
    r.renderer = &r.icon->AddComponent<engine::SpriteRenderer>();
    r.glow = &r.icon->AddComponent<Glow>();
    return r;
}

TEST(AnimationClipTest, TracksWriteTheirPropertyAtTheSampledTime) {
    engine::testing::Harness h;
    // Has to come before the "intensity" track is sampled. The setter is looked up by the name
    // given here, which need not match the field's.
    engine::AnimatedProperties::Register<Glow>("intensity", [](Glow& g, float v) { g.intensity = v; });
    auto sad = MakeSprite("sad");
    auto happy = MakeSprite("happy");
    struct Case {
        const char* name;
        std::shared_ptr<AnimationClip> clip;
        float time;
        std::function<void(const Rig&)> check;
    };
    // Values between keys are linear unless a track is stepped: 0.5 s of 2 s is a quarter of the
    // way, so (4, 2, 0) gives (1, 0.5, 0). Angles are mixed as plain numbers, so 0 to 360 at 0.75
    // gives 270 and not a standstill. Looping takes 2.25 to 0.25, and ping-pong takes 1.25 back to
    // 0.75.
    const std::vector<Case> cases = {
        {"linear position half way",
         AnimationClip::Build("c").Position("Body/Icon", {{0.f, Vector3::zero()}, {2.f, Vector3(4, 2, 0)}}).Done(), 0.5f,
         [](const Rig& r) { EXPECT_EQ(r.icon->transform().localPosition(), Vector3(1, 0.5f, 0)); }},
        {"stepped position holds the earlier key",
         AnimationClip::Build("c").Position("Body/Icon", {{0.f, Vector3::zero()}, {2.f, Vector3(4, 2, 0)}},
                                            Interpolation::Stepped).Done(), 1.9f,
         [](const Rig& r) { EXPECT_EQ(r.icon->transform().localPosition(), Vector3::zero()); }},
        {"keys given out of order are sorted",
         AnimationClip::Build("c").Scale("", {{1.f, Vector3(3, 3, 3)}, {0.f, Vector3::one()}}).Done(), 0.5f,
         [](const Rig& r) { EXPECT_EQ(r.root->transform().localScale(), Vector3(2, 2, 2)); }},
        {"euler angles pass 180 without taking the short way",
         AnimationClip::Build("c").RotationZ("Body", {{0.f, 0.f}, {1.f, 360.f}}).Done(), 0.75f,
         [](const Rig& r) { EXPECT_NEAR(r.root->transform().Find("Body")->localEulerAngles().z, 270.f, 1e-3f); }},
        {"colour",
         AnimationClip::Build("c").Tint("Body/Icon", {{0.f, engine::Color::black()}, {1.f, engine::Color::white()}}).Done(), 0.5f,
         [](const Rig& r) { EXPECT_EQ(r.renderer->color, engine::Color(0.5f, 0.5f, 0.5f, 1.f)); }},
        {"alpha keeps the rgb",
         AnimationClip::Build("c").Alpha("Body/Icon", {{0.f, 1.f}, {1.f, 0.f}}).Done(), 0.25f,
         [](const Rig& r) { EXPECT_EQ(r.renderer->color, engine::Color(1.f, 1.f, 1.f, 0.75f)); }},
        {"sprite swap is stepped",
         AnimationClip::Build("c").SpriteSwap("Body/Icon", {{0.f, sad}, {1.f, happy}}).Done(), 0.99f,
         [](const Rig& r) { EXPECT_EQ(r.renderer->sprite()->name, "sad"); }},
        {"sprite swap at its key",
         AnimationClip::Build("c").SpriteSwap("Body/Icon", {{0.f, sad}, {1.f, happy}}).Done(), 1.f,
         [](const Rig& r) { EXPECT_EQ(r.renderer->sprite()->name, "happy"); }},
        {"active flag",
         AnimationClip::Build("c").Active("Body/Icon", {{0.f, true}, {0.5f, false}}).Done(), 0.6f,
         [](const Rig& r) { EXPECT_FALSE(r.icon->activeSelf()); }},
        {"registered float property",
         AnimationClip::Build("c").Float("Body/Icon", "intensity", {{0.f, 0.f}, {1.f, 2.f}}).Done(), 0.25f,
         [](const Rig& r) { EXPECT_FLOAT_EQ(r.glow->intensity, 0.5f); }},
        {"after the last key of a clip that does not loop",
         AnimationClip::Build("c", 2.f).Position("", {{0.f, Vector3::zero()}, {1.f, Vector3(1, 0, 0)}}).Done(), 5.f,
         [](const Rig& r) { EXPECT_EQ(r.root->transform().localPosition(), Vector3(1, 0, 0)); }},
        {"a looping clip starts again",
         AnimationClip::Build("c", 1.f).Position("", {{0.f, Vector3::zero()}, {1.f, Vector3(1, 0, 0)}}).Loop().Done(), 2.25f,
         [](const Rig& r) { EXPECT_EQ(r.root->transform().localPosition(), Vector3(0.25f, 0, 0)); }},
        {"ping-pong runs back",
         AnimationClip::Build("c", 1.f).Position("", {{0.f, Vector3::zero()}, {1.f, Vector3(1, 0, 0)}})
             .Wrap(engine::WrapMode::PingPong).Done(), 1.25f,
         [](const Rig& r) { EXPECT_EQ(r.root->transform().localPosition(), Vector3(0.75f, 0, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case keeps one clip's changes out of the next. Earlier rigs with
        // the same names don't matter, since paths start at the root that is passed in.
        Rig rig = MakeRig();
        c.clip->Sample(*rig.root, c.time);
        c.check(rig);
    }
}

// Without a given length the latest key or event decides: the event at 1.5 s outlasts the key at
// 0. A given length wins even when the last key lies earlier, and 3 s is kept with a single key at
// 0.
TEST(AnimationClipTest, LengthDefaultsToTheLastKeyOrEvent) {
    EXPECT_FLOAT_EQ(AnimationClip::Build("a").Position("", {{0.f, {}}, {0.75f, {}}}).Done()->length, 0.75f);
    EXPECT_FLOAT_EQ(AnimationClip::Build("b").Position("", {{0.f, {}}}).Event(1.5f, "End").Done()->length, 1.5f);
    EXPECT_FLOAT_EQ(AnimationClip::Build("c", 3.f).Position("", {{0.f, {}}}).Done()->length, 3.f);
}

TEST(AnimationClipTest, MissingTargetsAndPropertiesLogAndAreSkipped) {
    engine::testing::Harness h;
    Rig rig = MakeRig();
    // The two tracks that can't be applied come before the valid one, so the valid one shows that
    // a failure doesn't end the sampling.
    auto clip = AnimationClip::Build("Wobble")
                    .Position("Body/Nope", {{0.f, Vector3(5, 0, 0)}})
                    .Float("Body/Icon", "unregistered", {{0.f, 1.f}})
                    .Position("Body", {{0.f, Vector3(1, 2, 3)}})
                    .Done();
    clip->Sample(*rig.root, 0.f);
    // The second sampling shows that the missing path is reported once, not on each frame. The
    // count below covers warnings only; the unregistered property is logged as an error.
    clip->Sample(*rig.root, 0.f);
    EXPECT_EQ(rig.root->transform().Find("Body")->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "no object at path \"Body/Nope\""));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "\"unregistered\" is not registered"));
}

TEST(AnimationClipTest, EventsPassedPerPass) {
    auto clip = AnimationClip::Build("e", 1.f).Event(0.f, "a").Event(0.5f, "b").Loop().Done();
    struct Case {
        float from, to;
        bool includeFrom;
        std::vector<std::string> expected;
    };
    // Times run on across passes. From 0.9 to 2.6 the loop passes "a" at 1.0, "b" at 1.5, "a" at
    // 2.0 and "b" at 2.5, in that order.
    const std::vector<Case> cases = {
        {0.f, 0.f, true, {"a"}},
        {0.f, 0.4f, false, {}},
        {0.4f, 0.5f, false, {"b"}},
        {0.5f, 0.6f, false, {}},
        {0.9f, 2.6f, false, {"a", "b", "a", "b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> fired;
        clip->ForEachEventPassed(c.from, c.to, c.includeFrom, [&](const engine::AnimationEvent& e) { fired.push_back(e.function); });
        EXPECT_EQ(fired, c.expected) << c.from << ".." << c.to;
    }
    // Not looping: only the first pass fires.
    auto once = AnimationClip::Build("o", 1.f).Event(0.5f, "b").Done();
    // The range spans three lengths of the clip, yet the event at 0.5 counts once.
    int count = 0;
    once->ForEachEventPassed(0.f, 3.f, true, [&](const engine::AnimationEvent&) { ++count; });
    EXPECT_EQ(count, 1);
}

TEST(LegacyAnimationTest, PlayRunsAClipUntilItsEndAndStopHolds) {
    // 1/64 s is exact in binary, which lets the positions below be compared for equality.
    engine::testing::Harness h(engine::testing::HarnessOptions{.frameStep = 1.f / 64.f});
    GameObject& go = GameObject::Create("Door");
    auto& player = go.AddComponent<engine::Animation>();
    // Without this the player would start a clip by itself, and the three steps that follow could
    // not show it idle.
    player.playAutomatically = false;
    player.AddClip(AnimationClip::Build("Open", 0.5f).Position("", {{0.f, Vector3::zero()}, {0.5f, Vector3(1, 0, 0)}}).Done());
    player.AddClip(AnimationClip::Build("Spin", 1.f).RotationZ("", {{0.f, 0.f}, {1.f, 360.f}}).Loop().Done());
    h.Step(3);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(go.transform().localPosition(), Vector3::zero());

    ASSERT_TRUE(player.Play("Open"));
    h.Step(17);  // posed at 0, then 16 frames = 0.25 s
    EXPECT_TRUE(player.IsPlaying("Open"));
    EXPECT_EQ(go.transform().localPosition(), Vector3(0.5f, 0, 0));
    // 33 steps since Play: one at time 0 and 32 that add up to the full 0.5 s. The last frame is
    // posed and playback ends in the same step.
    h.Step(16);
    EXPECT_EQ(go.transform().localPosition(), Vector3(1, 0, 0));
    EXPECT_FALSE(player.isPlaying());

    player.Play("Spin");
    // 16 frames after the pose at 0 are 0.25 s, a quarter of the turn.
    h.Step(17);
    EXPECT_NEAR(go.transform().localEulerAngles().z, 90.f, 1e-3f);
    // Stopping leaves the pose as it is: the angle stays at 90 and does not go back to 0.
    player.Stop();
    h.Step(10);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_NEAR(go.transform().localEulerAngles().z, 90.f, 1e-3f);

    // An unknown clip is refused with false and a warning.
    EXPECT_FALSE(player.Play("Fly"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "no clip named \"Fly\""));
}

TEST(LegacyAnimationTest, PlaysItsDefaultClipOnActivationAndFiresEvents) {
    engine::testing::Harness h(engine::testing::HarnessOptions{.frameStep = 1.f / 64.f});
    GameObject& go = GameObject::Create("Star");
    // The object is inactive while it is set up, so the clip and the handler are in place before
    // activation starts playback.
    go.SetActive(false);
    auto& player = go.AddComponent<engine::Animation>();
    player.AddClip(AnimationClip::Build("Pop", 0.5f).Scale("", {{0.f, Vector3::zero()}, {0.5f, Vector3::one()}})
                       .Event(0.5f, "Popped").Done());
    int popped = 0;
    player.events().Bind("Popped", [&] { ++popped; });
    go.SetActive(true);
    // Checked before any step: activation itself starts the default clip, here the only one added.
    EXPECT_TRUE(player.IsPlaying("Pop"));
    // Runs past the 32 frames of the clip. The event sits exactly on the end and must still fire,
    // and the frames after the end must not fire it again.
    h.Step(40);
    EXPECT_EQ(popped, 1);
    EXPECT_EQ(go.transform().localScale(), Vector3::one());
    EXPECT_FALSE(player.isPlaying());
}

}  // namespace
