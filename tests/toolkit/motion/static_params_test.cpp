// Waitable routines and small helpers of Varnok::StaticParams and TweenHelper, at 16 frames per
// second (exact binary steps).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "toolkit/data_components.hpp"
#include "toolkit/effects/fireworks_template.hpp"
#include "toolkit/motion/static_params.hpp"
#include "toolkit/motion/transform_item.hpp"
#include "toolkit/motion/tween_helper.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using Varnok::StaticParams;

constexpr float kDt = 1.f / 16.f;

// An empty component that runs the waiting routines. It sits on an object of its own, so
// deactivating or destroying the animated object does not also stop the routine that waits for it.
class Host : public engine::Component {};

// The frame step of 1/16 s turns a speed of 4 into exactly 0.25 per frame, which lets the tests
// name the frame in which a value is reached.
class StaticParamsTest : public ::testing::Test {
protected:
    StaticParamsTest() : h({.frameStep = kDt}) {
        h.Start("StaticParamsScene");
        h.Step(1);
        host = &GameObject::Create("Host").AddComponent<Host>();
    }
    static GameObject& At(const char* name, Vector3 p) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(p);
        return go;
    }
    // The sprite is put on a child object, so the tests also show that fades and setters given the
    // parent reach down the hierarchy.
    static engine::SpriteRenderer& SpriteOn(GameObject& parent, const char* name, float alpha) {
        auto& sprite = GameObject::Create(name, &parent.transform()).AddComponent<engine::SpriteRenderer>();
        sprite.color = Color(1.f, 1.f, 1.f, alpha);
        return sprite;
    }

    engine::testing::Harness h;
    Host* host = nullptr;
};

TEST_F(StaticParamsTest, AWaitableMoveAtItsTargetEndsAfterItsOneFrameWait) {
    GameObject& target = At("Target", {1.f, 1.f, 0.f});
    GameObject& go = At("Go", {1.f, 1.f, 4.f});
    // Calling the function only builds the routine. The animation component is added when the
    // routine is started, which then runs up to its first wait within the start call.
    engine::Routine routine = StaticParams::MoveToCorrectPlace(go.transform(), target.transform(), 1.f);
    h.Step(1);
    EXPECT_EQ(go.GetComponent<TransformItem>(), nullptr);  // built, never run: nothing happens
    const engine::RoutineHandle wait = host->StartRoutine(std::move(routine));
    // x and y are already on the target, but z goes from 4 to 0 within the call. At speed 1 a
    // gradual move would not get there in one step, so z is set at once.
    EXPECT_FLOAT_EQ(go.transform().position().z, 0.f);
    EXPECT_TRUE(wait.IsRunning());
    // Started between frames, the next routine phase comes before the end test at the end of the frame.
    h.Step(1);
    EXPECT_FALSE(go.GetComponent<TransformItem>()->isInMoveNow);
    EXPECT_TRUE(wait.IsRunning());
    h.Step(1);
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(StaticParamsTest, TwoWaitableMovesOfOneObjectEndTogetherWithTheSecondAnimation) {
    GameObject& near = At("Near", {0.5f, 0.f, 0.f});
    GameObject& far = At("Far", {1.f, 0.f, 0.f});
    GameObject& go = At("Go", {});
    // Each step covers 4 x 1/16 = 0.25. The calls bring x to 0.25 and then 0.5, and the next two
    // frames to 0.75 and 1. Both waits watch one flag on the shared component, so the first cannot
    // end before the second animation does.
    const auto first = host->StartRoutine(StaticParams::MoveToCorrectPlaceTowards(go.transform(), near.transform(), 4.f));
    const auto second = host->StartRoutine(StaticParams::MoveToCorrectPlaceTowards(go.transform(), far.transform(), 4.f));
    // Both first steps ran in the calls (x = 0.5); the second animation reaches 1 at the end of the
    // second frame and passes its end test at the end of the third.
    h.Step(2);
    EXPECT_FLOAT_EQ(go.transform().position().x, 1.f);
    EXPECT_TRUE(go.GetComponent<TransformItem>()->isInMoveNow);
    h.Step(1);
    EXPECT_FALSE(go.GetComponent<TransformItem>()->isInMoveNow);
    EXPECT_TRUE(first.IsRunning());  // the waits see the flag in the next routine phase
    EXPECT_TRUE(second.IsRunning());
    h.Step(1);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    EXPECT_FLOAT_EQ(go.transform().position().x, 1.f);
}

TEST_F(StaticParamsTest, AWaitableScalingWaitsForTheScalingOnly) {
    GameObject& go = At("Go", {});
    // 16 x 1/16 gives a full 1.0 per frame, so the scaling is done at once, while the turn at
    // speed 0 never arrives. The first wait can only end if the two kinds of animation are tracked
    // separately.
    const auto scaling = host->StartRoutine(StaticParams::Scale(go.transform(), Vector3{2.f, 2.f, 2.f}, 16.f));
    const auto turning = host->StartRoutine(StaticParams::Rotate(go.transform(), Vector3{0.f, 0.f, 90.f}, 0.f));
    h.Step(2);
    EXPECT_FALSE(scaling.IsRunning());
    EXPECT_TRUE(turning.IsRunning());
}

// The animation a wait watches can end without clearing its flag; the wait ends with it.
TEST_F(StaticParamsTest, AWaitEndsWhenItsObjectIsDeactivatedDestroyedOrStopped) {
    GameObject& target = At("Target", {100.f, 0.f, 0.f});
    struct Case {
        const char* name;
        // A plain function pointer accepts only lambdas without captures, which is why the last
        // case looks its target up by name.
        void (*end)(GameObject&);
    };
    // The target is shared by all the cases, so the one that destroys it has to stay last.
    const Case cases[] = {
        {"deactivated", [](GameObject& go) { go.SetActive(false); }},
        {"destroyed", [](GameObject& go) { engine::Destroy(go); }},
        {"stopped", [](GameObject& go) { go.GetComponent<TransformItem>()->StopMover(); }},
        {"target destroyed", [](GameObject&) { engine::Destroy(*GameObject::Find("Target")); }},
    };
    for (const Case& c : cases) {
        GameObject& go = At(c.name, {});
        // At speed 0 and 100 units away the move can never arrive, so a wait that ends was ended
        // by the case's own action.
        const auto wait = host->StartRoutine(StaticParams::MoveToCorrectPlace(go.transform(), target.transform(), 0.f));
        h.Step(3);
        ASSERT_TRUE(wait.IsRunning()) << c.name;
        c.end(go);
        h.Step(2);
        EXPECT_FALSE(wait.IsRunning()) << c.name;
    }
}

TEST_F(StaticParamsTest, MissingObjectsOrTargetsEndTheWaitAndMoveNothing) {
    GameObject& go = At("Go", {1.f, 2.f, 0.f});
    // The object starts turned by 30 degrees, so a routine that took a missing target for zero
    // rotation would be noticed.
    go.transform().SetLocalEulerAngles({0.f, 0.f, 30.f});
    const auto turn = host->StartRoutine(StaticParams::Rotate(go.transform(), engine::Ref<engine::Transform>(), 1.f));
    const auto grow = host->StartRoutine(StaticParams::Scale(go.transform(), engine::Ref<engine::Transform>(), 1.f));
    h.ClearLogs();
    const auto move = host->StartRoutine(StaticParams::MoveToCorrectPlace(nullptr, go.transform(), 1.f));
    // The error is logged inside the start call, before any frame has run. The log was cleared
    // just before, so the message must come from this move.
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "MoveToCorrectPlace: the object to animate is missing"));
    h.Step(2);
    EXPECT_FALSE(turn.IsRunning());
    EXPECT_FALSE(grow.IsRunning());
    EXPECT_FALSE(move.IsRunning());
    EXPECT_NEAR(go.transform().eulerAngles().z, 30.f, 1e-3f);
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.f);
}

TEST_F(StaticParamsTest, AlphaFadeHoldsLimitedSpritesAtTheirCeiling) {
    GameObject& go = At("Go", {});
    auto& plain = SpriteOn(go, "Plain", 0.f);
    auto& capped = SpriteOn(go, "Capped", 0.f);
    capped.color = Color(0.2f, 0.3f, 0.4f, 0.f);
    auto& limit = capped.gameObject().AddComponent<ColorLimit>();
    limit.colorLimit = 0.5f;
    // With a fully zero static colour the sprite keeps its own red, green and blue, and only the
    // alpha is held at 0.5.
    limit.staticColor = Color(0.f, 0.f, 0.f, 0.f);
    auto& tinted = SpriteOn(go, "Tinted", 0.f);
    auto& tint = tinted.gameObject().AddComponent<ColorLimit>();
    tint.colorLimit = 0.25f;
    // A static colour that is set replaces the sprite's colour, but not its alpha: the result has
    // the limit of 0.25, not the 1 given here.
    tint.staticColor = Color(1.f, 0.f, 0.f, 1.f);
    // Alpha rises by 0.25 per frame. The capped sprites stop at their limits while the plain one
    // goes on to 1, and the fade ends only when the full range is done.
    const auto fade = host->StartRoutine(StaticParams::LerpColor(go, 1, 4.f));
    h.Step(4);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_FLOAT_EQ(plain.color.a, 1.f);
    EXPECT_EQ(capped.color, Color(0.2f, 0.3f, 0.4f, 0.5f));
    EXPECT_EQ(tinted.color, Color(1.f, 0.f, 0.f, 0.25f));
}

TEST_F(StaticParamsTest, UiFadeKeepsListedImagesUntilTheFadeDropsBelowTheirCeiling) {
    GameObject& panel = At("Panel", {});
    auto& lead = GameObject::Create("Lead", &panel.transform()).AddComponent<engine::Image>();
    auto& listed = GameObject::Create("Listed", &panel.transform()).AddComponent<engine::Image>();
    // The ceiling is looked up by object name. At 0.75 and 0.5 the fade is above 0.3 and the
    // listed image keeps its alpha of 1 instead of being clamped to 0.3; at 0.25 it joins the fade
    // and jumps down.
    host->StartRoutine(StaticParams::LerpColorUI(panel, 0.f, 4.f, {{"Listed", 0.3f}}));
    // a: 0.75 (in the call), 0.5, 0.25, 0
    const float leadAlpha[] = {0.75f, 0.5f, 0.25f, 0.f};
    const float listedAlpha[] = {1.f, 1.f, 0.25f, 0.f};
    for (int i = 0; i < 4; ++i) {
        // Values are compared before each step because the first change was already made in the
        // start call.
        EXPECT_FLOAT_EQ(lead.color.a, leadAlpha[i]) << i;
        EXPECT_FLOAT_EQ(listed.color.a, listedAlpha[i]) << i;
        h.Step(1);
    }
}

TEST_F(StaticParamsTest, GenerateRandomMasIsASeededPermutation) {
    engine::Random::InitState(99);
    const std::vector<int> first = StaticParams::GenerateRandomMas(20);
    // The shuffle draws from the global generator, so the state has to be set again to get the
    // same order.
    engine::Random::InitState(99);
    EXPECT_EQ(StaticParams::GenerateRandomMas(20), first);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    // A list left in order would pass the permutation check as well, so the order for this seed
    // must differ from the sorted one.
    EXPECT_NE(first, sorted);
    EXPECT_TRUE(StaticParams::GenerateRandomMas(0).empty());
    EXPECT_THROW(StaticParams::GenerateRandomMas(-1), std::invalid_argument);
}

TEST_F(StaticParamsTest, NumbersFromNames) {
    // The number may stand in brackets after a name or be the whole name. A name without a
    // readable number gives 0 and does not throw.
    const std::map<std::string, int> cases = {{"Crate (12)", 12}, {"Crate", 0}, {"7", 7}, {"Item (x)", 0}};
    for (const auto& [name, number] : cases) EXPECT_EQ(StaticParams::GetNumberFromName(name), number) << name;
}

TEST_F(StaticParamsTest, SettersAndSafeKills) {
    GameObject& go = At("Go", {});
    auto& a = SpriteOn(go, "A", 1.f);
    auto& image = GameObject::Create("Image", &go.transform()).AddComponent<engine::Image>();
    // Given a single number, the setter changes the alpha of sprites and UI images alike; given a
    // colour, it replaces all four channels.
    StaticParams::SetColor(go, 0.25f);
    EXPECT_FLOAT_EQ(a.color.a, 0.25f);
    EXPECT_FLOAT_EQ(image.color.a, 0.25f);
    StaticParams::SetColor(go, Color(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(a.color, Color(0.f, 1.f, 0.f, 1.f));
    StaticParams::SetLayer(go.transform(), "Front");
    EXPECT_EQ(a.sortingLayerName(), "Front");
    StaticParams::SetLayer(nullptr, "Front");  // nothing to do

    bool completed = false;
    engine::Tween tween = engine::Tweens::Move(go.transform(), {5.f, 0.f, 0.f}, 1.f).OnComplete([&] { completed = true; });
    // Four frames are 0.25 s, so the one-second move is stopped on its way.
    h.Step(4);
    const float x = go.transform().position().x;
    TweenHelper::KillTween(tween);
    // A second kill of the same tween and a kill of null must both do nothing, so callers need not
    // track whether a tween is still running.
    TweenHelper::KillTween(tween);
    TweenHelper::KillTween(nullptr);
    // 20 frames are 1.25 s, longer than the whole tween. The object must stay where it was
    // stopped, and the completion callback must not run because of the kill.
    h.Step(20);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(go.transform().position().x, x);
}

TEST_F(StaticParamsTest, FireworksPopAtTheScreenCentreAndNeedTheirTemplate) {
    h.ClearLogs();
    StaticParams::PushEffectFireworks();
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "Effects/EffectsFireworks"));

    // The first call has to come before this registration, as it tests the missing template. With
    // the template present, the next call gets as far as needing a camera.
    RegisterFireworksTemplate();
    StaticParams::PushEffectFireworks();
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "no main camera"));
    engine::Screen::SetSize(1280, 720);
    // The camera stands away from the origin, so a copy at the screen centre (3, 1) cannot be
    // mistaken for one left at the world origin. Its depth must be 0, not the camera's -10.
    GameObject& cam = At("Main Camera", {3.f, 1.f, -10.f});
    cam.tag = "MainCamera";
    cam.AddComponent<engine::Camera>().SetOrthographicSize(5.f);
    StaticParams::PushEffectFireworks();
    GameObject* copy = GameObject::Find("EffectsFireworks (Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->transform().position().x, 3.f, 1e-4f);
    EXPECT_NEAR(copy->transform().position().y, 1.f, 1e-4f);
    EXPECT_NEAR(copy->transform().position().z, 0.f, 1e-4f);
    // The screen size is global and this fixture has no destructor that restores it, so the test
    // does so itself.
    engine::Screen::ResetForTests();
}

}  // namespace
