// The walking character: walks at 4.5 units per second at 16 frames per second (exactly 9/32 of a
// unit per frame), queued points, facing, sizes, the animator parameters it drives, and talking
// through the audio controller (clips of exact lengths, 60 frames per second).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/render/animation/animation_clip.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/animation/animator_controller.hpp"
#include "engine/testing/harness.hpp"
#include "tests/app_services/audio/audio_fixture.hpp"
#include "toolkit/characters/character_helpers.hpp"
#include "toolkit/characters/player_controller.hpp"

namespace {

using engine::AnimatorParameterType;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Varnok::PlayerController;
using Varnok::WalkDirection;

// Builds a walking and talking character by hand and checks it frame by frame against the
// animator, the transform and the logs. CharacterController supplies the bools, integer, float and
// trigger the tests need, with one 0.25 s clip shared by its three states. WalkTest drives
// movement: a walk call sets the target and facing at once, while position, size and the Walking
// bool change in the next frame, so checks before and after h.Step differ on purpose. TalkTest
// does the same for the phrase queue, whose head is the phrase being spoken.
std::shared_ptr<engine::AnimatorController> CharacterController() {
    auto clip = engine::AnimationClip::Build("Idle", 0.25f).Active("Body", {{0.f, true}}).Done();
    auto controller = std::make_shared<engine::AnimatorController>();
    for (const char* name : {"Walking", "Talking", "sitIdle", "Sitting", "Sad"}) {
        controller->AddParameter(name, AnimatorParameterType::Bool);
    }
    controller->AddParameter("WalkType", AnimatorParameterType::Int)
        .AddParameter("RandomOffset", AnimatorParameterType::Float)
        .AddParameter("Joy", AnimatorParameterType::Trigger)
        .AddState("Idle", clip)
        .AddState("applause_0", clip)
        .AddState("applause_1", clip)
        .SetDefaultState("Idle");
    return controller;
}

// Fixture for the movement tests. A frame of 1/16 s is an exact binary fraction, so positions
// after whole frames can be compared with EXPECT_FLOAT_EQ and frame counts can be worked out by
// hand.
class WalkTest : public ::testing::Test {
protected:
    WalkTest() : h({.frameStep = 1.f / 16.f}) {
        h.Start("WalkScene");
        GameObject& go = GameObject::Create("Astronaut");
        go.SetActive(false);
        GameObject::Create("Body", &go.transform());
        go.AddComponent<engine::Animator>().SetController(CharacterController());
        player = &go.AddComponent<PlayerController>();
        // Activated last, so the Body child, the animator and its controller are already in place
        // when the character comes alive. The step that follows gives it one frame before a test
        // begins.
        go.SetActive(true);
        h.Step(1);
    }
    // Walk targets are given by object name, so a point is just an empty object placed at p.
    static void PointAt(const char* name, Vector2 p) { GameObject::Create(name).transform().SetPosition({p.x, p.y, 0.f}); }
    bool Walking() const { return player->animPlayer->GetBool("Walking"); }
    float FacingY() const { return player->transform().localEulerAngles().y; }

    engine::testing::Harness h;
    PlayerController* player = nullptr;
};

TEST_F(WalkTest, NineUnitsToTheRightTakeTwoSeconds) {
    PointAt("Right9", {9.f, 0.f});
    // Starts facing left, so the 0 degrees checked below can come only from Walk turning the
    // character.
    player->transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
    player->Walk("Right9");
    EXPECT_FLOAT_EQ(FacingY(), 0.f);
    EXPECT_TRUE(player->walkNow);
    // Walk has set walkNow and the facing, but the animator bool is written in the frame update,
    // so it still reads false here.
    EXPECT_FALSE(Walking());
    h.Step(1);
    EXPECT_TRUE(Walking());
    EXPECT_FLOAT_EQ(player->transform().position().x, 9.f / 32.f);
    // 31 frames in total cover 31 x 9/32 = 8.72 units, just short of the point.
    h.Step(30);
    EXPECT_TRUE(player->IsWalkingNow());
    h.Step(1);  // the 32nd frame: 2 s
    EXPECT_FLOAT_EQ(player->transform().position().x, 9.f);
    EXPECT_FALSE(player->walkNow);
    EXPECT_FALSE(Walking());
}

TEST_F(WalkTest, QueuedPointsAreWalkedThroughTurningAtEach) {
    PointAt("A", {2.f, 0.f});
    PointAt("B", {0.5f, 0.f});
    PointAt("C", {3.f, 0.f});
    player->Walk("A");
    player->WalkAddQueue("B");
    player->WalkAddQueue("C");
    ASSERT_EQ(player->list_WalkQueue.size(), 2u);
    EXPECT_EQ(player->list_WalkQueue[0].pointName, "B");
    // Read after Walk has set the first facing, so only changes made on the way count as turns.
    float lastFacing = FacingY();
    int turns = 0;
    int frames = 0;
    // The cap of 200 frames ends the loop even if the walk never finishes; the frame count below
    // would then fail.
    while (player->walkNow && frames < 200) {
        h.Step(1);
        ++frames;
        if (FacingY() != lastFacing) ++turns;
        lastFacing = FacingY();
    }
    EXPECT_EQ(turns, 2);  // left at A, right again at B
    EXPECT_FLOAT_EQ(player->transform().position().x, 3.f);
    // 2, 1.5 and 2.5 units at 9/32 per frame: 8, 6 and 9 frames (an arrival frame ends on its point).
    EXPECT_EQ(frames, 23);

    // A new walk drops the queue.
    player->Walk("A");
    player->WalkAddQueue("B");
    // B is still waiting here, so an empty queue shows that a direct Walk discards points that
    // have not been reached.
    player->Walk("C");
    EXPECT_TRUE(player->list_WalkQueue.empty());
}

TEST_F(WalkTest, SizeStepsOverTheWalksLengthAndZeroDistanceSnaps) {
    PointAt("Far", {4.f, 0.f});
    // The second argument is the size to reach. The size distance is taken from the length of this
    // walk, 4 units from the origin.
    player->Walk("Far", 2.f);
    EXPECT_FLOAT_EQ(player->distanseForScale, 4.f);
    h.Step(15);  // 4 units at 9/32 per frame: arrives in the 15th frame
    EXPECT_FALSE(player->walkNow);
    // 15 frames of 1/64 give a length of 0.234 along the x-y diagonal, so each axis gains 0.234 /
    // 1.414 = 0.166. The size ends near 1.166, not at 2, because it stops changing when the walk
    // ends.
    const float expected = 1.f + 15.f / 64.f / std::sqrt(2.f);  // a length of dt / 4 per frame
    EXPECT_NEAR(player->transform().localScale().x, expected, 1e-5f);
    EXPECT_NEAR(player->transform().localScale().y, expected, 1e-5f);
    EXPECT_FLOAT_EQ(player->transform().localScale().z, 0.f);
    h.Step(5);
    EXPECT_NEAR(player->transform().localScale().x, expected, 1e-5f);

    // A walk with no size distance reaches its size at once, without dividing by zero.
    player->distanseForScale = 0.f;
    player->defaultPlayerSize = {3.f, 3.f, 1.f};
    // A single number is an offset in x from where the character stands; a negative one turns it
    // to face left.
    player->Walk(-1.f);
    h.Step(1);
    EXPECT_FLOAT_EQ(player->transform().localScale().x, 3.f);
    EXPECT_FLOAT_EQ(FacingY(), 180.f);

    // Paused (dt = 0) as well: the size is the target, not 0 / 0.
    engine::Time::SetTimeScale(0.f);
    player->defaultPlayerSize = {1.5f, 1.5f, 1.f};
    player->Walk(1.f);
    h.Step(1);
    // The time scale is set through a static call and not through h, so the test puts it back
    // itself.
    engine::Time::SetTimeScale(1.f);
    EXPECT_FLOAT_EQ(player->transform().localScale().y, 1.5f);
}

TEST_F(WalkTest, RelativeWalksAndZeroSpeed) {
    // The depth of 5 is there to be lost: walking writes a flat position, so z is 0 after one
    // frame.
    player->transform().SetPosition({1.f, 1.f, 5.f});
    player->Walk(0.f, 2.f);
    EXPECT_FLOAT_EQ(FacingY(), 180.f);  // straight up faces left
    h.Step(1);
    EXPECT_FLOAT_EQ(player->transform().position().z, 0.f);
    // With no speed the target is never reached, so the character stays in the walking state on
    // the spot. x is still 1 because the walk before went straight up.
    player->walkSpeed = 0.f;
    player->Walk(Vector2{5.f, 1.f});
    h.Step(30);
    EXPECT_TRUE(player->walkNow);
    EXPECT_TRUE(Walking());
    EXPECT_FLOAT_EQ(player->transform().position().x, 1.f);
}

TEST_F(WalkTest, AMissingPointIsLoggedAndChangesNothing) {
    PointAt("Here", {2.f, 0.f});
    player->Walk("Here");
    const Vector2 target = player->targetPosition;
    // Drops earlier messages, so the error found below must come from the three calls that follow.
    h.ClearLogs();
    player->Walk("Nowhere");
    player->Walk("Nowhere", 2.f);
    player->WalkAddQueue("Nowhere");
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "no point named Nowhere"));
    EXPECT_EQ(player->targetPosition.x, target.x);
    EXPECT_TRUE(player->list_WalkQueue.empty());
    EXPECT_TRUE(player->walkNow);
    // The walk to Here had no size, so 0 shows that the failed call with a size left the size
    // distance alone too.
    EXPECT_FLOAT_EQ(player->distanseForScale, 0.f);
}

TEST_F(WalkTest, StoppingSetsTheFacing) {
    struct Case {
        WalkDirection direction;
        float before, after;
    };
    // left and right set a fixed facing, inverse flips the current one and is tried from both
    // sides, and none keeps it.
    const Case cases[] = {{WalkDirection::left, 0.f, 180.f},   {WalkDirection::right, 180.f, 0.f},
                          {WalkDirection::inverse, 0.f, 180.f}, {WalkDirection::inverse, 180.f, 0.f},
                          {WalkDirection::none, 180.f, 180.f}};
    for (const Case& c : cases) {
        player->Walk(5.f);
        h.Step(1);
        // Set after the walk has started, because Walk(5) itself turns the character to 0 and
        // would overwrite the starting facing of the case.
        player->transform().SetLocalEulerAngles({0.f, c.before, 0.f});
        player->WalkStop(c.direction);
        EXPECT_FLOAT_EQ(FacingY(), c.after);
        EXPECT_FALSE(player->walkNow);
        // No frame has passed since WalkStop, so it clears the animator bool itself, unlike Walk,
        // which leaves it to the next frame.
        EXPECT_FALSE(Walking());
    }
}

TEST_F(WalkTest, PosesAndStatesGoToTheAnimator) {
    engine::Animator& animator = *player->animPlayer;
    player->SetSitting(true);
    player->SetBoolEmotion(Varnok::EmotionBoolType::Sad, true);
    player->SetTriggerEmotion(Varnok::EmotionTriggerType::Joy);
    player->WalkSetWalkAnimType(Varnok::WalkAnimType::Run);
    // Read without a step in between: these setters write straight to the animator.
    EXPECT_TRUE(animator.GetBool("Sitting"));
    EXPECT_TRUE(animator.GetBool("Sad"));
    EXPECT_TRUE(animator.IsTriggerSet("Joy"));
    EXPECT_EQ(animator.GetInteger("WalkType"), 3);

    int first = 0;
    for (int i = 0; i < 200; ++i) {
        player->SetApplause();
        if (animator.GetCurrentAnimatorStateInfo(0).IsName("applause_0")) ++first;
    }
    // An even pick between two states gives about 100 of 200 with a spread of about 7, so the
    // limits of 70 and 130 lie more than four spreads away.
    EXPECT_GT(first, 70);
    EXPECT_LT(first, 130);

    animator.Play("Idle", 0, 0.f);
    EXPECT_FALSE(player->CheckAnim("Idle"));  // not played through yet
    h.Step(6);  // posed at its start in the first frame, then 0.3125 s of a 0.25 s clip
    EXPECT_TRUE(player->CheckAnim("Idle"));
    EXPECT_FALSE(player->CheckAnim("applause_0"));
}

TEST_F(WalkTest, OtherCharactersChangeTheirAnimationSpeed) {
    GameObject& go = GameObject::Create("Passer-by");
    go.SetActive(false);
    auto& animator = go.AddComponent<engine::Animator>();
    animator.SetController(CharacterController());
    // The type is set while the object is inactive, so the character already has it when it wakes
    // and picks its animation speed.
    go.AddComponent<PlayerController>().playerType = Varnok::PlayerType::other;
    go.SetActive(true);
    const float first = animator.speed;
    EXPECT_GE(first, 0.6f);
    EXPECT_LE(first, 1.5f);
    // Nothing is called on the character during these 5.5 s; it picks a new speed by itself.
    h.RunFor(5.5f);
    EXPECT_NE(animator.speed, first);
    EXPECT_GE(animator.speed, 0.6f);
    EXPECT_LE(animator.speed, 1.5f);
}

TEST_F(WalkTest, ATriggerEnteringTheCharacterIsReported) {
    // Unit boxes centred on the character and on the door at x = 5 begin to overlap past x = 4, in
    // the 15th frame. The walk ends in the 18th of the 24 frames run below, so the single hit also
    // shows that staying inside is not reported again.
    player->gameObject().AddComponent<engine::BoxCollider2D>(Vector2{1.f, 1.f}, Vector2{}, true);
    GameObject& door = GameObject::Create("Door");
    door.transform().SetPosition({5.f, 0.f, 0.f});
    door.AddComponent<engine::BoxCollider2D>(Vector2{1.f, 1.f}, Vector2{}, true);
    std::vector<std::string> hits;
    engine::Delegate<void(PlayerController&, engine::Collider2D&)> handler(
        "hits", [&hits](PlayerController& p, engine::Collider2D& c) { hits.push_back(p.name() + " " + c.name()); });
    PlayerController::OnTriggerHit += handler;
    player->Walk(5.f);
    h.RunFor(1.5f);
    // The event is static and the handler holds a reference to the local hits, so it must be
    // removed before the test returns.
    PlayerController::OnTriggerHit -= handler;
    EXPECT_EQ(hits, std::vector<std::string>{"Astronaut Door"});
}

TEST_F(WalkTest, CompanionsAndTheActivityEvent) {
    GameObject& game = GameObject::Create("Game");
    game.SetActive(false);
    GameObject::Create("Start").AddComponent<StartPoint>().game = &game;
    h.Step(1);
    EXPECT_TRUE(game.activeSelf());

    int raised = 0;
    engine::Delegate<void()> handler("count", [&raised] { ++raised; });
    Helpers::PlayerActivity::OnActivity += handler;
    Helpers::PlayerActivity::PlayerIsActive();
    Helpers::PlayerActivity::OnActivity -= handler;
    // Raised once more after the handler is gone: the count must stay at 1.
    Helpers::PlayerActivity::PlayerIsActive();
    EXPECT_EQ(raised, 1);
}

// Fixture for the speech tests, on top of the audio fixture, which provides the harness and the
// clips. Its SetUp runs first, so the audio side is ready before the character is created.
class TalkTest : public audio_test::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        GameObject& go = GameObject::Create("Astronaut");
        go.SetActive(false);
        go.AddComponent<engine::Animator>().SetController(CharacterController());
        player = &go.AddComponent<PlayerController>();
        go.SetActive(true);
        h.Step(1);
    }
    bool Talking() const { return player->animPlayer->GetBool("Talking"); }
    PlayerController* player = nullptr;
};

TEST_F(TalkTest, TalkingLastsAsLongAsTheClip) {
    EXPECT_FLOAT_EQ(player->Talk("long"), 2.f);
    // True as soon as the phrase is queued; the Talking bool follows in the next frame.
    EXPECT_TRUE(player->IsTalkingNow());
    h.Step(1);
    EXPECT_TRUE(Talking());
    const int frames = FramesUntil([this] { return !player->IsTalkingNow(); });
    // 2 s at 60 frames per second; the queue empties in the first frame after the clip ended.
    EXPECT_GE(frames, 118);
    EXPECT_LE(frames, 121);
    EXPECT_TRUE(Talking());  // rewritten in the next frame
    h.Step(1);
    EXPECT_FALSE(Talking());
}

TEST_F(TalkTest, APhraseThatCannotStartIsDroppedNextFrame) {
    // A clip that cannot be found still gives a short length of 0.1 s and occupies the queue until
    // the next update removes it.
    EXPECT_FLOAT_EQ(player->Talk("no such clip"), 0.1f);
    EXPECT_TRUE(player->IsTalkingNow());
    h.Step(1);
    EXPECT_FALSE(player->IsTalkingNow());
    EXPECT_FALSE(Talking());
}

TEST_F(TalkTest, TheNextPhraseStartsWhenTheHeadEnds) {
    player->Talk("a");
    player->list_TalkQueue.push_back("b");  // queued by the scene, not yet started
    EXPECT_FALSE(Group(Zorv::StreamGroup::VOICE).IsSoundPlaying("b", false));
    // The phrase being spoken stays at the head, so a size of 1 means that "a" has ended and been
    // removed. "b" must start in that same frame and remain at the front while it plays.
    FramesUntil([this] { return player->list_TalkQueue.size() == 1; });
    EXPECT_TRUE(Group(Zorv::StreamGroup::VOICE).IsSoundPlaying("b", false));
    EXPECT_EQ(player->list_TalkQueue.front(), "b");
}

}  // namespace
