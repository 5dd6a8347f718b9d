/*
 * Drives animator controllers frame by frame through the engine harness and checks which state is
 * current and what pose it leaves on the object. Tests build a controller, attach it to a panel,
 * set parameters or call Play, and then step, since these requests show in the pose only after a
 * step. The step that enters a state poses it at its start or at the asked time, and later steps
 * advance it. Elapsed clip time is therefore one frame less than the steps taken since the
 * request. A controller is completed before it goes to a panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/animation/animation_clip.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/testing/harness.hpp"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::AnimatorTransition;
using engine::ConditionMode;
using engine::Vector3;

// The frame length that the fixture's harness steps by, and so the scale gained per frame in a
// clip of 1 second.
constexpr float kStep = 1.f / 60.f;

// A panel that is hidden (scale 0) until its "Show" trigger plays a 0.5 s scale-up.
struct Panel {
    // Both pointers are borrowed from the object that MakePanel creates; the struct frees nothing.
    // They are valid only while that object lives.
    engine::GameObject* object = nullptr;
    Animator* animator = nullptr;
    // Reading x is enough because the clips here scale all three axes alike.
    float scale() const { return object->transform().localScale().x; }
};

// Builds the two-state controller that many of the tests share. "Hidden" is added first and is the
// state that plays at the start. The result is not const, so a test can add states, parameters and
// transitions before it makes a panel. The state is called "Shown" and its clip "Show": Play and
// IsName take the state's name.
std::shared_ptr<AnimatorController> ShowController(float showLength = 0.5f) {
    auto hidden = engine::AnimationClip::Build("Hidden", 0.1f).Scale("", {{0.f, Vector3::zero()}}).Done();
    auto show = engine::AnimationClip::Build("Show", showLength)
                    .Scale("", {{0.f, Vector3::zero()}, {showLength, Vector3::one()}})
                    .Done();
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("Show", AnimatorParameterType::Trigger)
        .AddState("Hidden", hidden)
        .AddState("Shown", show)
        .AddTransition({.from = "Hidden", .to = "Shown", .conditions = {{"Show"}}});
    return controller;
}

// Also accepts a null controller, which gives an animator without states.
Panel MakePanel(std::shared_ptr<const AnimatorController> controller) {
    Panel p;
    p.object = &engine::GameObject::Create("Panel");
    p.animator = &p.object->AddComponent<Animator>();
    p.animator->SetController(std::move(controller));
    return p;
}

class AnimatorTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
};

TEST_F(AnimatorTest, ShowTriggerScalesThePanelFromZeroToOneOverTheClip) {
    Panel panel = MakePanel(ShowController(0.5f));
    h.Step();
    EXPECT_FLOAT_EQ(panel.scale(), 0.f);
    EXPECT_TRUE(panel.animator->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));

    panel.animator->SetTrigger("Show");
    h.Step();  // the transition is taken and "Shown" is posed at its start
    EXPECT_TRUE(panel.animator->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
    // Taking the transition consumes the trigger. If it stayed set, it would fire again the next
    // time "Hidden" became current.
    EXPECT_FALSE(panel.animator->IsTriggerSet("Show"));
    EXPECT_NEAR(panel.scale(), 0.f, 1e-5f);

    // 15 frames of 1/60 s are 0.25 s, half of the 0.5 s clip, so scale and normalized time both
    // read 0.5.
    h.Step(15);  // a quarter second
    EXPECT_NEAR(panel.scale(), 0.5f, 1e-3f);
    EXPECT_NEAR(panel.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
    h.Step(15);
    EXPECT_NEAR(panel.scale(), 1.f, 1e-3f);
    // By now 60 frames have passed since the clip's start: 1 s over a length of 0.5 s is a
    // normalized time of about 2. It counts passes and is not clamped to 1, though the pose is.
    h.Step(30);  // the clip does not loop: it holds its last frame and time runs on
    EXPECT_NEAR(panel.scale(), 1.f, 1e-5f);
    EXPECT_GT(panel.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionConsumesItOrItIsReset) {
    // "Show" is only tested from "Hidden"; while "Intro" plays it waits.
    auto controller = ShowController();
    auto intro = engine::AnimationClip::Build("Intro", 0.2f).Scale("", {{0.f, Vector3(2, 2, 2)}}).Done();
    // The default has to be named, as "Hidden" was added first and would start otherwise. The exit
    // time is in clip lengths: 1 means the end of the 0.2 s clip, 12 frames in.
    controller->AddState("Intro", intro)
        .SetDefaultState("Intro")
        .AddTransition({.from = "Intro", .to = "Hidden", .conditions = {}, .hasExitTime = true, .exitTime = 1.f});

    Panel panel = MakePanel(controller);
    panel.animator->SetTrigger("Show");
    h.Step(6);  // 0.1 s into "Intro"
    EXPECT_TRUE(panel.animator->GetCurrentAnimatorStateInfo(0).IsName("Intro"));
    EXPECT_TRUE(panel.animator->IsTriggerSet("Show"));
    h.Step(8);  // past the exit time: Hidden, then the waiting trigger takes it to Shown
    EXPECT_TRUE(panel.animator->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
    EXPECT_FALSE(panel.animator->IsTriggerSet("Show"));

    // Reset before any transition could see it: nothing happens.
    Panel other = MakePanel(ShowController());
    h.Step();
    // The hash of a name and the name itself reach the same parameter, so one can set it and the
    // other reset it.
    other.animator->SetTrigger(Animator::StringToHash("Show"));
    other.animator->ResetTrigger("Show");
    h.Step(5);
    EXPECT_TRUE(other.animator->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
}

// Each case makes a controller with one parameter "p" and one transition from A to B. A holds the
// object at x = 0 and B at x = 1, so the position shows whether the transition was taken as well
// as the state's name does.
TEST_F(AnimatorTest, ConditionsOnParameters) {
    struct Case {
        const char* name;
        AnimatorParameterType type;
        ConditionMode mode;
        float threshold;
        std::function<void(Animator&)> set;
        // Whether the condition is expected to let the transition through.
        bool moves;
    };
    // Parameters start at false or 0, which is why "bool false" moves without being set. Greater
    // is strict: 3 against a threshold of 3 stays in A. In the last case the int keeps its 0, and
    // 0 > 0 fails; had the float 5 been stored, the object would have moved.
    const std::vector<Case> cases = {
        {"bool true", AnimatorParameterType::Bool, ConditionMode::If, 0, [](Animator& a) { a.SetBool("p", true); }, true},
        {"bool still false", AnimatorParameterType::Bool, ConditionMode::If, 0, [](Animator&) {}, false},
        {"bool false", AnimatorParameterType::Bool, ConditionMode::IfNot, 0, [](Animator&) {}, true},
        {"int greater", AnimatorParameterType::Int, ConditionMode::Greater, 2, [](Animator& a) { a.SetInteger("p", 3); }, true},
        {"int not greater", AnimatorParameterType::Int, ConditionMode::Greater, 3, [](Animator& a) { a.SetInteger("p", 3); }, false},
        {"int equals", AnimatorParameterType::Int, ConditionMode::Equals, 4, [](Animator& a) { a.SetInteger("p", 4); }, true},
        {"int not equal", AnimatorParameterType::Int, ConditionMode::NotEqual, 4, [](Animator& a) { a.SetInteger("p", 4); }, false},
        {"float less", AnimatorParameterType::Float, ConditionMode::Less, 0.5f, [](Animator& a) { a.SetFloat("p", 0.25f); }, true},
        {"float not less", AnimatorParameterType::Float, ConditionMode::Less, 0.5f, [](Animator& a) { a.SetFloat("p", 0.75f); }, false},
        {"float by hash", AnimatorParameterType::Float, ConditionMode::Greater, 1.f,
         [](Animator& a) { a.SetFloat(Animator::StringToHash("p"), 2.f); }, true},
        {"wrong type is refused", AnimatorParameterType::Int, ConditionMode::Greater, 0, [](Animator& a) { a.SetFloat("p", 5.f); }, false},
    };
    for (const Case& c : cases) {
        auto a = engine::AnimationClip::Build("A", 1.f).Position("", {{0.f, Vector3::zero()}}).Done();
        auto b = engine::AnimationClip::Build("B", 1.f).Position("", {{0.f, Vector3(1, 0, 0)}}).Done();
        auto controller = std::make_shared<AnimatorController>();
        controller->AddParameter("p", c.type).AddState("A", a).AddState("B", b).AddTransition(
            {.from = "A", .to = "B", .conditions = {{"p", c.mode, c.threshold}}});
        Panel panel = MakePanel(controller);
        c.set(*panel.animator);
        // The transition has no duration, so two frames are enough to enter B and pose it fully at
        // x = 1.
        h.Step(2);
        EXPECT_EQ(panel.animator->GetCurrentAnimatorStateInfo(0).IsName("B"), c.moves) << c.name;
        EXPECT_FLOAT_EQ(panel.object->transform().localPosition().x, c.moves ? 1.f : 0.f) << c.name;
    }
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "is a Int, not a Float"));
}

TEST_F(AnimatorTest, PlayJumpsToANormalizedTime) {
    // With a length of 1 s, normalized time, seconds and scale are all the same number.
    Panel panel = MakePanel(ShowController(1.f));
    h.Step();
    panel.animator->Play("Shown", 0, 0.25f);
    h.Step();  // posed at the asked time, not advanced past it
    EXPECT_NEAR(panel.scale(), 0.25f, 1e-5f);
    EXPECT_NEAR(panel.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    // 30 frames add 0.5 to the starting 0.25.
    h.Step(30);
    EXPECT_NEAR(panel.scale(), 0.75f, 1e-3f);

    // Playing the current state again without a time keeps going; with a time it jumps.
    panel.animator->Play("Shown");
    h.Step();
    EXPECT_NEAR(panel.scale(), 0.75f + kStep, 1e-3f);
    panel.animator->Play(Animator::StringToHash("Shown"), 0, 0.f);
    h.Step();
    EXPECT_NEAR(panel.scale(), 0.f, 1e-5f);

    // An unknown state changes nothing and logs a warning; "Shown" stays current. IsName accepts
    // the name with its layer in front as well as the bare one.
    panel.animator->Play("Nowhere");
    EXPECT_TRUE(panel.animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Shown"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "state \"Nowhere\" does not exist"));
}

TEST_F(AnimatorTest, SpeedAndUnscaledModeAtTimeScaleZero) {
    Panel scaled = MakePanel(ShowController(1.f));
    Panel unscaled = MakePanel(ShowController(1.f));
    Panel fast = MakePanel(ShowController(1.f));
    unscaled.animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    fast.animator->speed = 2.f;
    // Giving the time 0 puts the three panels on the same starting frame, and the single step that
    // follows uses up the pose at that time.
    for (Panel* p : {&scaled, &unscaled, &fast}) p->animator->Play("Shown", 0, 0.f);
    h.Step();
    // At a speed of 2 the same 12 frames cover 0.4 s of the clip.
    h.Step(12);  // 0.2 s
    EXPECT_NEAR(scaled.scale(), 0.2f, 1e-3f);
    EXPECT_NEAR(fast.scale(), 0.4f, 1e-3f);

    // A time scale of 0 freezes the scaled panel at 0.2, while the unscaled one gains another 12
    // frames and reaches 0.4.
    engine::Time::SetTimeScale(0.f);
    h.Step(12);
    EXPECT_NEAR(scaled.scale(), 0.2f, 1e-3f);
    EXPECT_NEAR(unscaled.scale(), 0.4f, 1e-3f);
    // The time scale is static, so it is put back before other tests run.
    engine::Time::SetTimeScale(1.f);
}

// An exit time of 2 means two passes of the looping 0.5 s clip, so 1 s or 60 frames. The fade's
// duration is in seconds: 0.5 s is 30 frames, not half of A's length.
TEST_F(AnimatorTest, ExitTimeAndCrossFade) {
    auto a = engine::AnimationClip::Build("A", 0.5f).Position("", {{0.f, Vector3::zero()}}).Loop().Done();
    auto b = engine::AnimationClip::Build("B", 1.f).Position("", {{0.f, Vector3(1, 0, 0)}}).Done();
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("A", a).AddState("B", b).AddTransition(
        {.from = "A", .to = "B", .conditions = {}, .hasExitTime = true, .exitTime = 2.f, .duration = 0.5f});
    Panel panel = MakePanel(controller);
    h.Step(60);  // 59 frames of A: two passes end at 60 frames
    EXPECT_FALSE(panel.animator->IsInTransition(0));
    EXPECT_TRUE(panel.animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
    h.Step(2);
    EXPECT_TRUE(panel.animator->IsInTransition(0));
    EXPECT_TRUE(panel.animator->GetNextAnimatorStateInfo(0).IsName("B"));
    // During the fade the two poses are mixed, so x moves from A's 0 to B's 1. One frame is worth
    // about 0.033, and the tolerance of 0.05 allows for the exact frame on which the fade began.
    h.Step(15);  // about half way through the fade
    EXPECT_NEAR(panel.object->transform().localPosition().x, 0.5f, 0.05f);
    // Takes the fade beyond its 30 frames. B is then the current state, no longer the next one,
    // and sets x alone.
    h.Step(16);
    EXPECT_FALSE(panel.animator->IsInTransition(0));
    EXPECT_TRUE(panel.animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_FLOAT_EQ(panel.object->transform().localPosition().x, 1.f);
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirst) {
    auto controller = ShowController();
    // An empty "from" makes the transition available in whichever state is current. "Shown" has no
    // way out of its own, so this is the only one that can bring it back to "Hidden".
    controller->AddParameter("Hide", AnimatorParameterType::Trigger)
        .AddTransition({.from = "", .to = "Hidden", .conditions = {{"Hide"}}, .canTransitionToSelf = false});
    Panel panel = MakePanel(controller);
    panel.animator->SetTrigger("Show");
    h.Step(10);
    EXPECT_TRUE(panel.animator->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
    panel.animator->SetTrigger("Hide");
    h.Step();
    EXPECT_TRUE(panel.animator->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
    // Not into itself: the trigger waits.
    panel.animator->SetTrigger("Hide");
    h.Step(3);
    EXPECT_TRUE(panel.animator->IsTriggerSet("Hide"));
}

// Uses its own harness, because the fixture's frame of 1/60 s has no exact binary form. Rounding
// could then move an event by a frame.
TEST(AnimatorEvents, FireOncePerPassAtTheirTime) {
    // A frame step that adds up exactly in binary, so pass boundaries land on known frames.
    engine::testing::Harness h(engine::testing::HarnessOptions{.frameStep = 1.f / 64.f});
    auto clip = engine::AnimationClip::Build("Blink", 0.5f)
                    .Position("", {{0.f, Vector3::zero()}})
                    .Event(0.f, "Start")
                    .Event(0.25f, "Middle")
                    .Loop()
                    .Done();
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Blink", clip);
    Panel panel = MakePanel(controller);
    std::vector<std::pair<std::string, int>> fired;
    // The handlers note the frame number along with the name, so the comparison covers order,
    // count and timing at once.
    panel.animator->events().Bind("Start", [&] { fired.emplace_back("Start", engine::Time::frameCount()); });
    panel.animator->events().Bind("Middle", [&] { fired.emplace_back("Middle", engine::Time::frameCount()); });
    // The frame that the next step will run. It poses the clip at 0, where "Start" already fires.
    const int first = engine::Time::frameCount() + 1;
    // The 66 frames cover offsets 0 to 65. The third "Start" at 64 falls inside, the next "Middle"
    // at 64 + 16 = 80 does not.
    h.Step(66);  // a bit over two passes of 32 frames
    const std::vector<std::pair<std::string, int>> expected = {
        {"Start", first}, {"Middle", first + 16}, {"Start", first + 32}, {"Middle", first + 48}, {"Start", first + 64}};
    EXPECT_EQ(fired, expected);
}

TEST_F(AnimatorTest, ReactivationStartsTheDefaultStateAgain) {
    Panel panel = MakePanel(ShowController());
    panel.animator->SetTrigger("Show");
    // Enough for the one posing frame and the 30 frames of the clip.
    h.Step(40);
    EXPECT_NEAR(panel.scale(), 1.f, 1e-4f);
    // Switching off and on again without a step between is enough to restart. "Show" was consumed
    // earlier, so nothing takes the panel out of "Hidden" again.
    panel.object->SetActive(false);
    panel.object->SetActive(true);
    h.Step();
    EXPECT_TRUE(panel.animator->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
    EXPECT_FLOAT_EQ(panel.scale(), 0.f);
}

TEST_F(AnimatorTest, BadInputLogsAndGoesOn) {
    Panel panel = MakePanel(ShowController());
    // Setting an unknown parameter does not create it, so reading it back still gives false.
    panel.animator->SetBool("Missing", true);
    // The integer overload takes a name hash; no parameter of this controller has the hash 12345.
    panel.animator->SetTrigger(12345);
    EXPECT_FALSE(panel.animator->GetBool("Missing"));
    EXPECT_FALSE(panel.animator->IsInTransition(3));
    Panel empty = MakePanel(nullptr);
    empty.animator->SetTrigger("Show");
    h.Step(3);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "parameter \"Missing\" does not exist"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "no parameter has hash 12345"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "has only layer 0"));
    // Without a controller there is no current state. Setting a trigger and stepping are still
    // allowed, and the state info comes back with a hash of 0.
    EXPECT_EQ(empty.animator->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
}

}  // namespace
