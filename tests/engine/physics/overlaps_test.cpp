// Our trigger-overlap pass: begin / stay / end for every kind of pair, and the ending rules when a
// collider stops taking part. Components record the hooks; each frame is one fixed step.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Shared log of the hooks, in the order they ran. The recorders append to it, each test moves or
// removes a collider, and Take() hands over what was written since the last call, so an expected
// trace covers just the steps or calls in between. The order of entries is part of what is tested:
// which side hears first, and whether an end precedes the deactivation.
std::vector<std::string> gTrace;

// Swaps the log with an empty vector, so reading also resets it. A test that calls it without
// using the result drops the events of its setup.
std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(gTrace);
    return out;
}

using Trace = std::vector<std::string>;

class OverlapRecorder : public Component {
public:
    explicit OverlapRecorder(std::string id = "?") : id(std::move(id)) {}
    std::string id;
    void OnOverlapBegin(Collider2D& other) override { gTrace.push_back(id + ".begin:" + other.gameObject().name); }
    void OnOverlapStay(Collider2D& other) override { gTrace.push_back(id + ".stay:" + other.gameObject().name); }
    void OnOverlapEnd(Collider2D& other) override { gTrace.push_back(id + ".end:" + other.gameObject().name); }
    // Logged so that traces can prove an overlap's end reaches a component before its deactivation
    // does.
    void OnDeactivate() override { gTrace.push_back(id + ".deactivate"); }
};

// None means no Rigidbody2D at all, which is a different case from a body of type Static.
enum class Body { None, Static, Kinematic, Dynamic };

// Builds a 1 x 1 box centred on its position, so two unrotated boxes at the same height overlap
// when their x positions differ by less than 1. The recorder writes "a" for the name "A" and "b"
// for any other name, so a test with a third object has to set its id itself.
GameObject& MakeBox(const std::string& name, Vector2 at, bool trigger, Body body) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    if (body != Body::None) {
        BodyDef def;
        def.type = body == Body::Static ? BodyType::Static
                   : body == Body::Kinematic ? BodyType::Kinematic
                                             : BodyType::Dynamic;
        // Without gravity a dynamic box stays where the test puts it; otherwise it would start to
        // fall between the steps and could spoil the expected overlaps.
        def.gravityScale = 0.f;
        go.AddComponent<Rigidbody2D>(def);
    }
    go.AddComponent<BoxCollider2D>(Vector2(1.f, 1.f), Vector2(), trigger);
    go.AddComponent<OverlapRecorder>(name == "A" ? "a" : "b");
    return go;
}

class OverlapsTest : public ::testing::Test {
protected:
    OverlapsTest() : harness(engine::testing::HarnessOptions{.frameStep = 0.02f}) {}
    void SetUp() override {
        // Cleared before the start so that entries left by an earlier test can't lead the first
        // trace of this one.
        gTrace.clear();
        harness.Start("Test");
    }
    engine::testing::Harness harness;
};

// One combination of trigger flags and bodies for A and B. At least one of the two flags must be
// true, since a pair of solids reports no overlap.
struct PairCase {
    const char* label;
    bool triggerA;
    Body bodyA;
    bool triggerB;
    Body bodyB;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const PairCase& c, std::ostream* out) { *out << c.label; }

class PairKinds : public OverlapsTest, public ::testing::WithParamInterface<PairCase> {};

// B is moved by its transform into A, held there, and moved out again.
TEST_P(PairKinds, BeginEveryStepStayThenEnd) {
    const PairCase& c = GetParam();
    GameObject& a = MakeBox("A", {0.f, 0.f}, c.triggerA, c.bodyA);
    GameObject& b = MakeBox("B", {5.f, 0.f}, c.triggerB, c.bodyB);
    harness.Step();
    EXPECT_EQ(Take(), Trace{});

    // Half widths add up to 1, so at (0.6, 0.2) the boxes share 0.4 in x and 0.8 in y. The first
    // step inside gives the begin and no stay; the two steps after it give one stay each per side,
    // A's side first.
    b.transform().SetPosition(Vector3(0.6f, 0.2f, 0.f));
    harness.Step();
    EXPECT_EQ(Take(), (Trace{"a.begin:B", "b.begin:A"}));
    EXPECT_TRUE(a.GetComponent<BoxCollider2D>()->IsTouching(*b.GetComponent<BoxCollider2D>()));
    harness.Step(2);
    EXPECT_EQ(Take(), (Trace{"a.stay:B", "b.stay:A", "a.stay:B", "b.stay:A"}));

    b.transform().SetPosition(Vector3(1.2f, 0.f, 0.f));  // 0.2 apart
    harness.Step();
    EXPECT_EQ(Take(), (Trace{"a.end:B", "b.end:A"}));
    // One more step apart shows that the end is reported once and the pair is then forgotten.
    harness.Step();
    EXPECT_EQ(Take(), Trace{});
}

// A is a trigger in each case; B is a trigger in two and solid in three. The label becomes the
// test name's suffix, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Overlaps, PairKinds,
    ::testing::Values(PairCase{"KinematicTriggers", true, Body::Kinematic, true, Body::Kinematic},
                      PairCase{"TriggerAndTransformOnlySolid", true, Body::Kinematic, false, Body::None},
                      PairCase{"BodylessTriggers", true, Body::None, true, Body::None},
                      PairCase{"StaticTriggerAndDynamicSolid", true, Body::Static, false, Body::Dynamic},
                      PairCase{"SolidMovedIntoBodylessTrigger", true, Body::None, false, Body::Kinematic}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.label); });

TEST_F(OverlapsTest, SolidPairsWithoutTriggerReportNoOverlap) {
    // The boxes share half their width, so the silence comes from the missing trigger and not from
    // distance. Three steps leave room for a stay as well as a begin.
    MakeBox("A", {0.f, 0.f}, false, Body::Kinematic);
    MakeBox("B", {0.5f, 0.f}, false, Body::None);
    harness.Step(3);
    EXPECT_EQ(Take(), Trace{});
}

TEST_F(OverlapsTest, TouchingEdgesCountButAGapDoesNot) {
    GameObject& a = MakeBox("A", {0.f, 0.f}, true, Body::None);
    // A's right edge is at 0.5. B's left edge starts at 0.501, a gap of 0.001, and then moves to
    // exactly 0.5, where the shared edge counts as overlap.
    GameObject& b = MakeBox("B", {1.001f, 0.f}, true, Body::None);
    harness.Step();
    EXPECT_EQ(Take(), Trace{});
    b.transform().SetPosition(Vector3(1.f, 0.f, 0.f));
    harness.Step();
    EXPECT_EQ(Take(), (Trace{"a.begin:B", "b.begin:A"}));
    (void)a;
}

TEST_F(OverlapsTest, CircleAgainstRotatedBox) {
    GameObject& a = MakeBox("A", {0.f, 0.f}, true, Body::None);
    GameObject& b = GameObject::Create("B");
    b.AddComponent<CircleCollider2D>(0.2f);
    b.AddComponent<OverlapRecorder>("b");
    // Just outside the unrotated box's corner region, inside once the box turns 45 degrees.
    b.transform().SetPosition(Vector3(0.85f, 0.f, 0.f));
    harness.Step();
    EXPECT_EQ(Take(), Trace{});
    // The circle reaches left to 0.85 - 0.2 = 0.65. The upright box ends at 0.5, but turned by 45
    // degrees its corner reaches about 0.707 on the x axis and enters the circle.
    a.transform().SetEulerAngles(Vector3(0.f, 0.f, 45.f));
    harness.Step();
    EXPECT_EQ(Take(), (Trace{"a.begin:B", "b.begin:A"}));
}

// One way for A to leave, with the trace expected before any further step. It contains
// "a.deactivate" just where the object itself goes inactive, not where the collider alone drops
// out.
struct LeaveCase {
    const char* label;
    std::function<void(GameObject& a)> leave;
    Trace ownSideInsideTheCall;
};

void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.label; }

class Leaving : public OverlapsTest, public ::testing::WithParamInterface<LeaveCase> {};

// A leaves the overlap in some way: its own components hear inside that call, before their
// OnDeactivate; B hears at the next fixed step.
TEST_P(Leaving, OwnSideInsideTheCallOtherSideAtNextStep) {
    GameObject& a = MakeBox("A", {0.f, 0.f}, true, Body::Kinematic);
    // B is solid on purpose: when A stops being a trigger the pair has none left and must end.
    // With a trigger B the overlap would go on.
    MakeBox("B", {0.5f, 0.f}, false, Body::None);
    harness.Step();
    ASSERT_EQ(Take(), (Trace{"a.begin:B", "b.begin:A"}));

    GetParam().leave(a);
    // Read before the next step, so anything found here was sent from inside the call. B's end is
    // still owed at this point.
    EXPECT_EQ(Take(), GetParam().ownSideInsideTheCall);
    harness.Step();
    EXPECT_EQ(Take(), (Trace{"b.end:A"}));
    harness.Step();
    EXPECT_EQ(Take(), Trace{});
}

INSTANTIATE_TEST_SUITE_P(
    Overlaps, Leaving,
    ::testing::Values(
        LeaveCase{"ObjectDeactivated", [](GameObject& a) { a.SetActive(false); }, Trace{"a.end:B", "a.deactivate"}},
        LeaveCase{"ColliderDisabled", [](GameObject& a) { a.GetComponent<BoxCollider2D>()->SetEnabled(false); },
                  Trace{"a.end:B"}},
        LeaveCase{"NoLongerATrigger", [](GameObject& a) { a.GetComponent<BoxCollider2D>()->SetIsTrigger(false); },
                  Trace{"a.end:B"}},
        LeaveCase{"ParentDeactivated",
                  [](GameObject& a) {
                      // The parent has no recorder and adds nothing to the trace. A is deactivated
                      // through the hierarchy, yet must report the same as when it is switched off
                      // directly.
                      GameObject& parent = GameObject::Create("Parent");
                      a.transform().SetParent(&parent.transform());
                      parent.SetActive(false);
                  },
                  Trace{"a.end:B", "a.deactivate"}}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.label); });

TEST_F(OverlapsTest, ReactivatedColliderBeginsAgain) {
    GameObject& a = MakeBox("A", {0.f, 0.f}, true, Body::None);
    MakeBox("B", {0.5f, 0.f}, true, Body::None);
    harness.Step();
    Take();
    a.SetActive(false);
    // Off and on again between two steps must not pass as an unbroken overlap: the next step may
    // not report a stay. Reactivation itself sends nothing; the new begin waits for the step.
    a.SetActive(true);
    EXPECT_EQ(Take(), (Trace{"a.end:B", "a.deactivate"}));
    harness.Step();
    // The late end of the old overlap comes before the new begin.
    EXPECT_EQ(Take(), (Trace{"b.end:A", "a.begin:B", "b.begin:A"}));
}

TEST_F(OverlapsTest, DestroyedColliderEndsBothSidesAtTeardown) {
    GameObject& a = MakeBox("A", {0.f, 0.f}, true, Body::None);
    MakeBox("B", {0.5f, 0.f}, true, Body::None);
    harness.Step();
    Take();
    // Unlike a deactivation, this doesn't leave B's end for a later step: both sides hear it
    // within the same frame.
    Destroy(a);
    harness.Step();
    // A marked collider gets no more hooks (so no stay in this frame's step); at the teardown after
    // LateTick both sides hear the end, since A will be gone by the next step.
    EXPECT_EQ(Take(), (Trace{"a.end:B", "b.end:A", "a.deactivate"}));
    harness.Step(2);
    EXPECT_EQ(Take(), Trace{});
}

TEST_F(OverlapsTest, DestroyingOnlyTheColliderComponentEndsIt) {
    GameObject& a = MakeBox("A", {0.f, 0.f}, true, Body::None);
    MakeBox("B", {0.5f, 0.f}, true, Body::None);
    harness.Step();
    Take();
    // Both ends arrive inside the call, with no step run. The object stays active, so its recorder
    // can still hear the end and no deactivation is logged.
    DestroyImmediate(a.GetComponent<BoxCollider2D>());
    EXPECT_EQ(Take(), (Trace{"a.end:B", "b.end:A"}));
    harness.Step();
    EXPECT_EQ(Take(), Trace{});
}

TEST_F(OverlapsTest, DeactivatedThenDestroyedBeforeTheNextStepStillTellsTheOtherSide) {
    GameObject& a = MakeBox("A", {0.f, 0.f}, true, Body::None);
    MakeBox("B", {0.5f, 0.f}, true, Body::None);
    harness.Step();
    Take();
    a.SetActive(false);
    // The deactivation has already told A's side and left B's end pending. Destroying A must
    // neither lose that end nor send A's a second time, and B's hook still reads A's name when it
    // runs.
    Destroy(a);
    EXPECT_EQ(Take(), (Trace{"a.end:B", "a.deactivate"}));
    harness.Step();
    EXPECT_EQ(Take(), (Trace{"b.end:A"}));
    harness.Step();
    EXPECT_EQ(Take(), Trace{});
}

// A hook that deactivates its own object in the middle of the pass.
class DeactivateOnBegin : public Component {
public:
    void OnOverlapBegin(Collider2D&) override { gameObject().SetActive(false); }
};

TEST_F(OverlapsTest, HookThatDeactivatesItsObjectStopsFurtherHooksOfThatPair) {
    GameObject& a = MakeBox("A", {0.f, 0.f}, true, Body::None);
    // Added after the recorder from MakeBox, so "a.begin:B" is logged before this component
    // switches the object off.
    a.AddComponent<DeactivateOnBegin>();
    MakeBox("B", {0.5f, 0.f}, true, Body::None);
    harness.Step();
    // a.begin, then DeactivateOnBegin ends the pair inside its call; B never hears a begin it
    // would then have to unlearn, only the end at the next step.
    EXPECT_EQ(Take(), (Trace{"a.begin:B", "a.end:B", "a.deactivate"}));
    harness.Step();
    EXPECT_EQ(Take(), (Trace{"b.end:A"}));
}

TEST_F(OverlapsTest, CopiesTakePartOnTheirOwn) {
    GameObject& a = MakeBox("A", {0.f, 0.f}, true, Body::None);
    harness.Step();
    GameObject& copy = Instantiate(a);
    copy.name = "B";
    // Gives the copy an id of its own, so its entries can be told from the original's. Renaming
    // the object matters too, because A's recorder logs the name of the other side.
    copy.GetComponent<OverlapRecorder>()->id = "c";
    copy.transform().SetPosition(Vector3(0.5f, 0.f, 0.f));
    harness.Step();
    EXPECT_EQ(Take(), (Trace{"a.begin:B", "c.begin:A"}));
}

}  // namespace

namespace {

TEST_F(OverlapsTest, PairInsideOneDeactivatedSubtreeEndsForBothInsideTheCall) {
    GameObject& parent = MakeBox("A", {0.f, 0.f}, true, Body::None);
    GameObject& child = MakeBox("B", {0.f, 0.f}, true, Body::None);
    child.transform().SetParent(&parent.transform());
    child.transform().SetLocalPosition(Vector3(0.5f, 0.f, 0.f));
    harness.Step();
    ASSERT_EQ(Take(), (Trace{"a.begin:B", "b.begin:A"}));
    // Both colliders leave in the same call, so neither side is left for the next step to tell.
    // Both ends come before the first deactivation, which means the whole subtree is handled for
    // overlaps before its components are told.
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Trace{"a.end:B", "b.end:A", "a.deactivate", "b.deactivate"}));
    harness.Step();
    EXPECT_EQ(Take(), Trace{});
}

}  // namespace
