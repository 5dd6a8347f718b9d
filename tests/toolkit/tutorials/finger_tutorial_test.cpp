// The finger tutorial's states and chains, played headless with the real finger template (a tap is
// 0.6 s, the clip lengths set the gesture timings) at 60 frames per second.
#include <memory>
#include <stdexcept>

#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "tests/toolkit/tutorials/tutorial_fixture.hpp"
#include "toolkit/tutorials/drag_gestures.hpp"
#include "toolkit/tutorials/tap_gestures.hpp"

namespace {

using toolkit_test::TutorialTest;
using Zorv_Tutorials::FingerTutorial;
using engine::Vector3;

// Runs finger tutorials frame by frame and checks their states, callbacks and use of hands. Create
// reserves a finger from the FingerManager's pool; Play shows it and starts the first primitive,
// whose tween reports steps and completion and hands over to the next, until the last one starts
// another pass or ends the tutorial. Stopping or finishing gives the finger back, while hiding
// keeps it reserved. Time moves only through the harness, so at 60 frames a second one tap is 36
// frames. Note builds callbacks that append to the fixture's shared events list, which is how
// order and absence are tested.
std::shared_ptr<Tap> MakeTap(int loops, Vector3 at = {}) {
    auto tap = std::make_shared<Tap>(at, false);
    tap->SetLoops(loops);
    return tap;
}

TEST_F(TutorialTest, ClipLengthsComeFromTheFingerTemplate) {
    using F = Zorv_Tutorials::FingerUtils;
    EXPECT_FLOAT_EQ(F::TAP_ANIM_LENGTH, 0.6f);
    EXPECT_FLOAT_EQ(F::TAP_DOWN_ANIM_LENGTH, 0.3f);
    EXPECT_FLOAT_EQ(F::TAP_UP_ANIM_LENGTH, 0.3f);
    EXPECT_FLOAT_EQ(F::SWIPE_ANIM_LEENGTH, 1.f);
    EXPECT_FLOAT_EQ(F::POINT_ANIM_LENGTH, 1.f);
    EXPECT_FLOAT_EQ(F::DOUBLE_TAP_ANIM_LENGTH, 0.8f);
    EXPECT_FLOAT_EQ(F::SHAKE_ANIM_LENGTH, 0.8f);
    EXPECT_FLOAT_EQ(F::ZOOM_ANIM_LENGTH, 1.f);
    EXPECT_FLOAT_EQ(F::TWIST_ANIM_LENGTH, 1.2f);
    EXPECT_FLOAT_EQ(F::WIPE_ANIM_LENGTH, 1.2f);
    // Every clip the gestures name exists on the hand.
    const engine::SkeletonData* data =
        FingerManager::fingerTemplate()->GetComponent<engine::SkeletonAnimation>()->skeletonData().get();
    // None closes the enumeration, so the loop visits the values before it. A member without a
    // clip of the same name in the hand's data fails here and not later in a gesture.
    for (int i = 0; i < static_cast<int>(Zorv_Tutorials::FingerAnimations::None); ++i) {
        const auto name = Zorv_Tutorials::FingerAnimationName(static_cast<Zorv_Tutorials::FingerAnimations>(i));
        EXPECT_NE(data->FindAnimation(std::string(name)), nullptr) << name;
    }
    EXPECT_NE(data->FindAnimation("Twist_CounterClockWise"), nullptr);
}

TEST_F(TutorialTest, OnePrimitiveStopsItselfWithoutItsCompletionCallbacks) {
    auto tutorial = FingerTutorial::Create(MakeTap(2));
    tutorial->OnComplete(Note("tutorial complete"));
    Zorv_Tutorials::Finger* finger = tutorial->finger.get();
    ASSERT_NE(finger, nullptr);
    // The hand is taken when the tutorial is created, not when it is played. A tutorial that is
    // built and left waiting therefore occupies one.
    EXPECT_FALSE(finger->isAvaliable());
    tutorial->Play();
    EXPECT_TRUE(tutorial->IsPlaying());
    EXPECT_TRUE(finger->gameObject().activeSelf());
    // Two taps of 0.6 s: 72 frames.
    h.Step(71);
    // 71 frames are about 1.18 s, just short of the 1.2 s that two taps need. The next frame must
    // end it, which pins the length to the frame.
    EXPECT_TRUE(tutorial->IsPlaying());
    h.Step(1);
    EXPECT_FALSE(tutorial->IsPlaying());
    EXPECT_TRUE(finger->isAvaliable());
    EXPECT_FALSE(finger->gameObject().activeSelf());
    // The tutorial ended by itself, yet its completion callback did not run. That callback belongs
    // to chains: a lone primitive stops silently.
    EXPECT_TRUE(events.empty());
}

TEST_F(TutorialTest, ChainOfTwoRunsItsPassesInOrder) {
    auto a = MakeTap(2);
    auto b = MakeTap(1);
    a->OnStepComplete(Note("A step")).OnComplete(Note("A complete"));
    b->OnStepComplete(Note("B step")).OnComplete(Note("B complete"));
    auto tutorial = FingerTutorial::Create({a, b});
    // Loops on the tutorial count passes over the whole chain, while loops on a tap repeat that
    // tap within a pass.
    tutorial->SetLoops(3).OnComplete(Note("tutorial complete"));
    tutorial->Play();
    // Each pass has three taps, 1.8 s, so three passes take 5.4 s and 10 s leave time to notice an
    // extra one.
    h.RunFor(10.f);
    // The step callback runs once for each tap and before the completion, which comes once per
    // primitive and pass. Three passes make 15 entries, and the tutorial's own completion follows
    // as the 16th.
    const std::vector<std::string> pass = {"A step", "A step", "A complete", "B step", "B complete"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), pass.begin(), pass.end());
    expected.push_back("tutorial complete");
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(tutorial->IsPlaying());
    EXPECT_TRUE(tutorial->finger->isAvaliable());
}

TEST_F(TutorialTest, PassCountsBelowOneGiveOnePass) {
    struct Case {
        int passes;
        int completions;
    };
    // A negative pass count means one pass here, unlike on a tap, where -1 repeats without end.
    for (const Case c : {Case{0, 1}, Case{-1, 1}, Case{1, 1}, Case{2, 2}}) {
        events.clear();
        auto a = MakeTap(1);
        a->OnComplete(Note("A"));
        // The second tap is needed: with a single primitive the completion callbacks counted below
        // would not run.
        auto tutorial = FingerTutorial::Create({a, MakeTap(1)});
        tutorial->SetLoops(c.passes).OnComplete(Note("done"));
        tutorial->Play();
        h.RunFor(5.f);
        EXPECT_EQ(Count("A"), c.completions) << c.passes;
        EXPECT_EQ(Count("done"), 1) << c.passes;
    }
}

TEST_F(TutorialTest, NextStepOnTheLastPrimitiveCountsAPass) {
    // Both taps are endless, so neither finishes by itself and each change below comes from
    // NextStep alone.
    auto a = MakeTap(-1);
    auto b = MakeTap(-1);
    a->OnComplete(Note("A"));
    b->OnComplete(Note("B"));
    auto tutorial = FingerTutorial::Create({a, b});
    tutorial->SetLoops(2).OnComplete(Note("done"));
    tutorial->Play();
    h.Step(5);
    tutorial->NextStep();  // A -> B
    EXPECT_EQ(tutorial->activePrimitive, b);
    tutorial->NextStep();  // B, last: pass 1 of 2 counted, A again
    EXPECT_EQ(tutorial->activePrimitive, a);
    // The tutorial's loops field is counted down as passes end: it was 2 and one pass is done.
    // Code that reads it during play gets the passes left, not the number that was set.
    EXPECT_EQ(tutorial->loops, 1);
    EXPECT_EQ(Count("done"), 0);
    tutorial->NextStep();
    tutorial->NextStep();  // the last pass completes the tutorial
    // Two more steps lead from A to B and past B, ending the second pass. A skipped ending
    // completes the tutorial and frees the hand like one that is reached in time.
    EXPECT_EQ(Count("done"), 1);
    EXPECT_FALSE(tutorial->IsPlaying());
    EXPECT_TRUE(tutorial->finger->isAvaliable());
}

TEST_F(TutorialTest, HideKeepsTheUpdateCallbackAndShowRestartsThePrimitive) {
    auto tap = MakeTap(-1);
    auto tutorial = FingerTutorial::Create(tap);
    int updates = 0;
    tutorial->OnUpdate([&updates] { ++updates; });
    tutorial->Play();
    h.Step(10);
    tutorial->Hide();
    EXPECT_FALSE(tutorial->IsPlaying());
    EXPECT_FALSE(tutorial->finger->gameObject().activeSelf());
    // Hiding kills the primitive's tween instead of pausing it, so there is no position to resume
    // from.
    EXPECT_FALSE(tap->tween.IsActive());
    EXPECT_FALSE(tutorial->finger->isAvaliable());  // still occupied
    const int before = updates;
    h.Step(10);
    // The update callback goes on at one call per frame, carried by a separate tween that runs
    // while the tutorial is hidden.
    EXPECT_EQ(updates - before, 10);
    tutorial->Show();
    EXPECT_TRUE(tutorial->IsPlaying());
    EXPECT_TRUE(tutorial->finger->gameObject().activeSelf());
    h.Step(1);
    // One frame after Show the tween stands at 1/60 s. Had it resumed, the ten frames played
    // before hiding would be included.
    EXPECT_NEAR(tap->tween.Elapsed(), 1.f / 60.f, 1e-4f);
}

TEST_F(TutorialTest, PauseFreezesTheHandUntilPlay) {
    auto tutorial = FingerTutorial::Create(MakeTap(-1));
    tutorial->Play();
    h.Step(3);
    tutorial->Pause();
    EXPECT_FALSE(tutorial->IsPlaying());
    EXPECT_EQ(tutorial->finger->skeleton->timeScale, 0.f);
    // Show after Pause makes the tutorial count as playing, but the skeleton's time scale stays 0,
    // so the hand is still frozen. Play is the call that sets it back to 1.
    tutorial->Show();
    EXPECT_TRUE(tutorial->IsPlaying());
    EXPECT_EQ(tutorial->finger->skeleton->timeScale, 0.f);
    tutorial->Play();
    EXPECT_EQ(tutorial->finger->skeleton->timeScale, 1.f);
}

TEST_F(TutorialTest, TwoUpdateCallbacksRunWhilePlayingOnlyTheLastWhileHidden) {
    auto tutorial = FingerTutorial::Create(MakeTap(-1));
    int first = 0, second = 0;
    // OnUpdate adds callbacks to the primitive's updates, but the tween used while hidden takes
    // just the latest. In five playing and five hidden frames the first therefore runs 5 times and
    // the second 10.
    tutorial->OnUpdate([&first] { ++first; }).OnUpdate([&second] { ++second; });
    tutorial->Play();
    h.Step(5);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 5);
    tutorial->Hide();
    h.Step(5);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 10);
}

TEST_F(TutorialTest, StopKillsEveryPrimitiveAndRunsNoCallbacks) {
    auto a = MakeTap(1);
    a->OnComplete(Note("A"));
    auto tutorial = FingerTutorial::Create({a, MakeTap(1)});
    tutorial->OnComplete(Note("done"));
    tutorial->Play();
    h.Step(5);
    tutorial->Stop();
    // Both taps would take 1.2 s, so 3 s would reveal a primitive that survived Stop or a
    // completion that came late.
    h.RunFor(3.f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(tutorial->IsPlaying());
    EXPECT_TRUE(tutorial->finger->isAvaliable());
}

TEST_F(TutorialTest, EmptyTutorialDoesNothingAndAnEmptyArrayIsRefused) {
    auto empty = FingerTutorial::Create();
    // Each call returns the tutorial, so the chain runs them all on one that has neither
    // primitives nor a finger.
    empty->Play().Hide().Show().Pause().NextStep().Stop();
    EXPECT_FALSE(empty->IsPlaying());
    EXPECT_EQ(empty->FingerTransform(), nullptr);
    // Creating with no argument is allowed, but an explicit list must hold at least one primitive.
    // The difference matters to callers that build the list at run time.
    EXPECT_THROW(FingerTutorial::Create(std::vector<FingerTutorial::PrimitivePtr>{}), std::invalid_argument);
}

TEST_F(TutorialTest, TutorialsBuiltInARowTakeDifferentFingersAndReuseAReleasedOne) {
    auto first = FingerTutorial::Create(MakeTap(1));
    auto second = FingerTutorial::Create(MakeTap(1));
    ASSERT_NE(first->finger.get(), nullptr);
    EXPECT_NE(first->finger.get(), second->finger.get());
    // Stop hands the finger back to the pool, but the tutorial keeps its pointer to it, which is
    // what the comparison with the third tutorial relies on.
    first->Stop();
    auto third = FingerTutorial::Create(MakeTap(1));
    EXPECT_EQ(third->finger.get(), first->finger.get());
    // Three tutorials needed two hands, since the pool makes a new one only when none is free.
    EXPECT_EQ(FingerManager::fingerList().size(), 2u);
}

TEST_F(TutorialTest, PlayAfterStopTakesAFreeFingerSoTwoTutorialsNeverShareOne) {
    auto first = FingerTutorial::Create(MakeTap(-1));
    first->Play();
    first->Stop();
    auto second = FingerTutorial::Create(MakeTap(-1));  // takes the finger the first let go
    Zorv_Tutorials::Finger* shared = second->finger.get();
    // Both tutorials now point to the same hand, but only the second has it reserved. This is the
    // state in which a second Play of the first could take it away.
    ASSERT_EQ(first->finger.get(), shared);
    second->Play();
    first->Play();
    // Play does not trust the remembered pointer: it finds that hand occupied and takes another
    // one. Without that check both tutorials would drive the same hand.
    EXPECT_NE(first->finger.get(), shared);
    EXPECT_FALSE(first->finger->isAvaliable());
    first->Stop();  // releases its own finger only
    EXPECT_FALSE(shared->isAvaliable());
    EXPECT_TRUE(shared->gameObject().activeSelf());
}

TEST_F(TutorialTest, PoolDropsDestroyedFingersLazilyEvenSideBySide) {
    auto a = FingerTutorial::Create(MakeTap(1));
    auto b = FingerTutorial::Create(MakeTap(1));
    auto c = FingerTutorial::Create(MakeTap(1));
    Zorv_Tutorials::Finger* survivor = c->finger.get();
    // Frees this hand, so that after the other two are destroyed the search has exactly one it can
    // return.
    c->Stop();
    engine::Destroy(a->finger->gameObject());
    engine::Destroy(b->finger->gameObject());
    h.Step(1);
    EXPECT_EQ(FingerManager::fingerList().size(), 3u);  // nothing dropped until asked
    // The search drops dead entries on its way. The two destroyed fingers lie next to each other
    // in the list, where a loop that erases an entry and then still moves on would skip the
    // second.
    EXPECT_EQ(FingerManager::GetAvaliableFinger(), survivor);
    EXPECT_EQ(FingerManager::fingerList().size(), 1u);
    // The tutorials whose hand is gone do nothing, and Stop still goes through.
    a->Play().Hide().Show().NextStep().Stop();
    EXPECT_FALSE(a->IsPlaying());
}

TEST_F(TutorialTest, TweensDieWithTheFingerWithoutCallbacks) {
    auto tap = MakeTap(1);
    tap->OnComplete(Note("tap complete"));
    auto hidden = FingerTutorial::Create(MakeTap(-1));
    hidden->OnUpdate(Note("hidden update"));
    auto tutorial = FingerTutorial::Create(tap);
    tutorial->Play();
    hidden->Play();
    // Leaves this tutorial with only its hidden-state tween, so both kinds of tween are alive when
    // their fingers are destroyed.
    hidden->Hide();
    h.Step(2);
    engine::Destroy(tutorial->finger->gameObject());
    engine::Destroy(hidden->finger->gameObject());
    h.Step(1);  // torn down at the end of this frame
    // The hidden tutorial noted an update in each earlier frame. Clearing after the teardown means
    // that whatever appears from here on comes from a tween that outlived its finger.
    events.clear();
    h.Step(1);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
    EXPECT_FALSE(tap->tween.IsActive());
    // 2 s are well past the 0.6 s of the tap, so a completion that was still waiting would show.
    h.RunFor(2.f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TutorialTest, HideTwiceKeepsOneHideTweenAndOneWithoutCallbackIsHarmless) {
    auto tutorial = FingerTutorial::Create(MakeTap(-1));
    tutorial->Play();
    tutorial->Hide();  // no update callback yet: the hide tween does nothing
    h.Step(3);
    int updates = 0;
    tutorial->OnUpdate([&updates] { ++updates; });
    tutorial->Hide();
    tutorial->Hide();
    // Hide has been called three times by now. Each call has to replace the earlier tween: with
    // three left running, the four frames below would give more than 4 updates.
    EXPECT_EQ(engine::Tweens::ActiveCount(), 1);
    h.Step(4);
    EXPECT_EQ(updates, 4);
}

TEST_F(TutorialTest, KillAllStopsEveryRegisteredTutorialThenHasNoneLeft) {
    auto first = FingerTutorial::Create(MakeTap(-1));
    auto second = FingerTutorial::Create(MakeTap(-1));
    first->Play();
    second->Play();
    ASSERT_EQ(FingerManager::registeredCount(), 2u);
    FingerManager::KillAll();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_FALSE(second->IsPlaying());
    EXPECT_TRUE(first->finger->isAvaliable());
    // The registry is emptied and not only stopped. Before Init the same count has no value at
    // all, which is a different answer from 0.
    EXPECT_EQ(FingerManager::registeredCount(), 0u);
    // Playing again does not put the tutorial back in the registry, so the second KillAll cannot
    // reach it. Code that replays a tutorial after KillAll has to stop it itself.
    first->Play();
    FingerManager::KillAll();  // nothing registered any more
    EXPECT_TRUE(first->IsPlaying());
}

TEST_F(TutorialTest, APlayedTutorialNobodyKeepsRunsToItsEndAndFreesTheHand) {
    Zorv_Tutorials::Finger* finger = nullptr;
    {
        // The only handle held by the test ends with this block while the tap is still running.
        // The playing tutorial must be kept alive elsewhere, or its hand would never be released.
        auto tutorial = FingerTutorial::Create(MakeTap(1));
        finger = tutorial->finger.get();
        tutorial->Play();
    }
    ASSERT_NE(finger, nullptr);
    // One frame short of the 36 that a single tap takes.
    h.Step(35);
    EXPECT_FALSE(finger->isAvaliable());
    h.Step(1);
    EXPECT_TRUE(finger->isAvaliable());
    EXPECT_FALSE(finger->gameObject().activeSelf());
}

// Passes false so that the fixture leaves out FingerManager's initialisation, and the tests see
// the state before it.
class TutorialBeforeInitTest : public TutorialTest {
protected:
    TutorialBeforeInitTest() : TutorialTest(false) {}
};

TEST_F(TutorialBeforeInitTest, KillAllAndFingersBeforeInitAreLoggedNoOps) {
    // No value means that there is no registry yet, as opposed to one that is empty.
    EXPECT_EQ(FingerManager::registeredCount(), std::nullopt);
    FingerManager::KillAll();
    EXPECT_EQ(FingerManager::GetAvaliableFinger(), nullptr);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "call FingerManager.Init() first"));
    auto tutorial = FingerTutorial::Create(MakeTap(1));
    // Create still returns a tutorial, only without a finger, and the calls that follow do
    // nothing. Callers have to test the finger and not the tutorial.
    EXPECT_EQ(tutorial->finger.get(), nullptr);
    tutorial->Play().Hide().Show().Stop();
    EXPECT_FALSE(tutorial->IsPlaying());
    // Without the template the lengths read 0 with the line that says how to mend it.
    Zorv_Tutorials::FingerUtils::Init(nullptr);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error,
                         "Finger Manager Is Not Initialised. Call  \"FingerManager.Init()\" in the main thread once"));
    EXPECT_EQ(Zorv_Tutorials::FingerUtils::TAP_ANIM_LENGTH, 0.f);
}

}  // namespace

namespace {

TEST_F(TutorialTest, PlayWhilePlayingRestartsFromTheFirstWithoutCallbacks) {
    auto a = std::make_shared<Tap>(Vector3(), false);
    auto b = std::make_shared<Tap>(Vector3(), false);
    // B never ends by itself, so it is certain to be the active one after the 40 frames, of which
    // A takes 36.
    b->SetLoops(-1);
    a->OnComplete(Note("A"));
    b->OnComplete(Note("B"));
    auto tutorial = FingerTutorial::Create({a, b});
    tutorial->OnStepComplete(Note("ignored"));
    tutorial->Play();
    h.Step(40);  // A (0.6 s) has handed over to B
    ASSERT_EQ(tutorial->activePrimitive, b);
    // A's completion was noted when it handed over. Clearing it leaves only what the second Play
    // might cause.
    events.clear();
    tutorial->Play();
    EXPECT_EQ(tutorial->activePrimitive, a);
    // The restart has to kill the primitive that was running, or A and B would both move the hand.
    EXPECT_FALSE(b->tween.IsActive());
    EXPECT_TRUE(events.empty());
}

TEST_F(TutorialTest, TheHandPlaysOneClipLoopingOrAPairOnceThenLooping) {
    auto tutorial = FingerTutorial::Create(MakeTap(-1));
    Zorv_Tutorials::Finger& finger = *tutorial->finger;
    finger.Show();  // a hidden hand does not advance its clips
    using Zorv_Tutorials::FingerAnimations;
    struct Case {
        FingerAnimations first, second;
        bool loop;
        bool firstLoops;
        const char* queued;  // "" when nothing is queued
    };
    const Case cases[] = {
        {FingerAnimations::Tap, FingerAnimations::None, true, true, ""},
        {FingerAnimations::Tap, FingerAnimations::None, false, false, ""},
        {FingerAnimations::Tap_Down, FingerAnimations::Tap_Down_Idle, true, false, "Tap_Down_Idle"},
    };
    for (const Case& c : cases) {
        finger.SetAnimation(c.first, c.second, c.loop);
        auto entry = finger.skeleton->GetCurrent(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->animationName, Zorv_Tutorials::FingerAnimationName(c.first));
        EXPECT_EQ(entry->loop, c.firstLoops);
        if (*c.queued) {
            // 0.3 s are 18 frames, so after 20 the first clip is over and the queued one has taken
            // its place.
            h.Step(20);  // Tap_Down is 0.3 s
            auto next = finger.skeleton->GetCurrent(0);
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->animationName, c.queued);
            // In a pair the loop setting goes to the second clip: the first plays once as a
            // lead-in, and the second is held until the next change.
            EXPECT_TRUE(next->loop);
        }
    }
    // With a delay the pair waits a real time between the bounds and plays without looping.
    Zorv_Tutorials::FingerUtils::SetSkeletonAnimation(finger.skeleton.get(), "Wipe", "", true, 0.5f, 0.5f, true);
    // The call returns at once and the earlier clip plays on. Both bounds are 0.5 s, so the random
    // wait is fixed at 30 frames and the 31 below go just past it.
    EXPECT_NE(finger.skeleton->GetCurrent(0)->animationName, "Wipe");
    h.Step(31);
    EXPECT_EQ(finger.skeleton->GetCurrent(0)->animationName, "Wipe");
    EXPECT_FALSE(finger.skeleton->GetCurrent(0)->loop);
    // A null skeleton is reported in the log and otherwise ignored, so a hand that has gone
    // missing does not stop the caller.
    Zorv_Tutorials::FingerUtils::SetSkeletonAnimation(nullptr, "Tap", "", false, 0.f, 0.f, true);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "SetAnimation: Anim is null"));
    // A clip the hand lacks reads 0.
    EXPECT_EQ(Zorv_Tutorials::FingerUtils::GetAnimLength(finger.skeleton->skeletonData().get(), "Moonwalk"), 0.f);
}

}  // namespace
