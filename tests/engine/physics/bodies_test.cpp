// Rigidbody2D under the fixed step: gravity, transform writes, MovePosition, constraints, contacts,
// gravity reset on scene loads and refusal of NaN. Each frame is one fixed step of 0.02 s.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Serves as the harness frame and in the expected values, so step counts read as time: 50 steps
// are 1 s and 25 are half a second.
constexpr float kStep = 0.02f;

// Gives a test its own harness with an empty scene already running. GoogleTest builds a new
// fixture object per test, so bodies from one test are not seen by the next.
class BodiesTest : public ::testing::Test {
protected:
    BodiesTest() : harness(engine::testing::HarnessOptions{.frameStep = kStep}) {}
    void SetUp() override {
        // Both scenes are registered before Start, which needs "Test" by name; "Other" is there
        // for the scene load test. Their build functions are empty, so a test holds just what it
        // creates.
        SceneManager::RegisterScene("Test", [](Scene) {});
        SceneManager::RegisterScene("Other", [](Scene) {});
        harness.Start("Test");
    }
    engine::testing::Harness harness;
};

TEST_F(BodiesTest, DynamicBodyFallsUnderGravityForOneSecond) {
    GameObject& go = GameObject::Create("Ball");
    go.transform().SetPosition(Vector3(2.f, 10.f, 3.f));
    Rigidbody2D& body = go.AddComponent<Rigidbody2D>(BodyDef{.type = BodyType::Dynamic, .angularDrag = 0.f});
    go.AddComponent<CircleCollider2D>(0.5f);
    harness.Step(50);  // 1 s
    const float t = 1.f;
    // The exact curve gives 10 - 4.905 = 5.095. Stepping adds the velocity first, so 50 steps fall
    // 9.81 * 0.0004 * 1275 = 5.003 and end near 4.997, inside the tolerance of about 0.196.
    const float expectedY = 10.f - 0.5f * 9.81f * t * t;
    // Box2D integrates semi-implicitly, a step's worth of velocity ahead of the exact curve.
    EXPECT_NEAR(go.transform().position().y, expectedY, 9.81f * t * kStep);
    // Velocity is a plain sum of equal steps and has no such error, so its tolerance can be tight.
    EXPECT_NEAR(body.velocity().y, -9.81f * t, 1e-3f);
    EXPECT_FLOAT_EQ(go.transform().position().x, 2.f);
    EXPECT_FLOAT_EQ(go.transform().position().z, 3.f);  // z is ours, never the simulation's
}

TEST_F(BodiesTest, GravityScaleAndGlobalGravityScaleTheFall) {
    // The expected velocity is gravity * scale * 0.5 s: -9.81 * 2 * 0.5 = -9.81 in the second case
    // and 3 * 1 * 0.5 = 1.5 in the third.
    struct Case {
        Vector2 gravity;
        float scale;
        Vector2 velocityAfterHalfSecond;
    };
    const std::vector<Case> cases = {
        {{0.f, -9.81f}, 0.f, {0.f, 0.f}},
        {{0.f, -9.81f}, 2.f, {0.f, -9.81f}},
        {{3.f, 0.f}, 1.f, {1.5f, 0.f}},
    };
    for (const Case& c : cases) {
        // Gravity is global and stays set between cases, so each one sets its own before its body
        // is made.
        Physics2D::SetGravity(c.gravity);
        GameObject& go = GameObject::Create("Body");
        Rigidbody2D& body = go.AddComponent<Rigidbody2D>(BodyDef{.gravityScale = c.scale});
        harness.Step(25);
        EXPECT_NEAR(body.velocity().x, c.velocityAfterHalfSecond.x, 1e-3f) << c.scale;
        EXPECT_NEAR(body.velocity().y, c.velocityAfterHalfSecond.y, 1e-3f) << c.scale;
        // Removes the body at once, so the next case runs with its own body alone.
        DestroyImmediate(&go);
    }
}

TEST_F(BodiesTest, GravityIsResetBySingleSceneLoadsOnly) {
    // Differs from the default of -9.81, so a reset can be told from gravity that was left as it
    // was.
    Physics2D::SetGravity({0.f, -1.f});
    SceneManager::LoadScene("Other", LoadSceneMode::Additive);
    harness.Step();
    EXPECT_EQ(Physics2D::gravity(), Vector2(0.f, -1.f));
    // With no mode given the load is a single one, which brings back the default gravity; the
    // additive load above had to leave -1 in place.
    SceneManager::LoadScene("Other");
    harness.Step();
    EXPECT_EQ(Physics2D::gravity(), Vector2(0.f, -9.81f));
}

TEST_F(BodiesTest, TransformWriteMovesTheBodyAtTheNextStepAndKeepsItsVelocity) {
    GameObject& go = GameObject::Create("Body");
    Rigidbody2D& body = go.AddComponent<Rigidbody2D>(BodyDef{.velocity = {1.f, 0.f}, .gravityScale = 0.f});
    harness.Step();
    EXPECT_NEAR(go.transform().position().x, 0.02f, 1e-5f);
    // The write changes the transform now, but the body takes it over when the next step begins.
    // Until then body.position() still gives the old place.
    go.transform().SetPosition(Vector3(10.f, 5.f, 0.f));
    EXPECT_NEAR(body.position().x, 0.02f, 1e-5f);  // not inside the call
    harness.Step();
    // The written position comes first and the step's motion is added to it: 10 + 1 * 0.02.
    EXPECT_NEAR(go.transform().position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(go.transform().position().y, 5.f, 1e-5f);
    EXPECT_NEAR(body.velocity().x, 1.f, 1e-5f);
}

TEST_F(BodiesTest, BodyWritesItsRotationBack) {
    GameObject& go = GameObject::Create("Spinner");
    // 90 degrees per second for 1 s makes a quarter turn. Angular drag is 0 so that nothing slows
    // the spin.
    go.AddComponent<Rigidbody2D>(BodyDef{.angularVelocity = 90.f, .gravityScale = 0.f, .angularDrag = 0.f});
    go.AddComponent<BoxCollider2D>();
    harness.Step(50);
    EXPECT_NEAR(go.transform().eulerAngles().z, 90.f, 0.5f);
}

TEST_F(BodiesTest, MovePositionReachesTheTargetInOneStepAndKeepsVelocity) {
    GameObject& go = GameObject::Create("Platform");
    Rigidbody2D& body = go.AddComponent<Rigidbody2D>(BodyDef{.type = BodyType::Kinematic});
    go.AddComponent<BoxCollider2D>();
    // Both calls only leave a request for the next step, so the transform is still at the origin
    // just below.
    body.MovePosition({1.f, 2.f});
    body.MoveRotation(30.f);
    EXPECT_EQ(go.transform().position(), Vector3(0.f, 0.f, 0.f));
    harness.Step();
    EXPECT_NEAR(go.transform().position().x, 1.f, 1e-5f);
    EXPECT_NEAR(go.transform().position().y, 2.f, 1e-5f);
    EXPECT_NEAR(body.rotation(), 30.f, 1e-3f);
    // The body covered more than 2 units in 0.02 s, yet that speed must not be left in its
    // velocity.
    EXPECT_EQ(body.velocity(), Vector2(0.f, 0.f));
    // The request is used up by one step; a second step without a new one leaves the body in
    // place.
    harness.Step();
    EXPECT_NEAR(go.transform().position().x, 1.f, 1e-5f);
}

TEST_F(BodiesTest, ConstraintsFreezeAxesAndRotation) {
    GameObject& go = GameObject::Create("Frozen");
    go.transform().SetPosition(Vector3(1.f, 1.f, 0.f));
    // Only y and rotation are frozen, so x still moves: 2 * 0.02 * 25 = 1, from 1 to 2.
    Rigidbody2D& body = go.AddComponent<Rigidbody2D>(
        BodyDef{.velocity = {2.f, 0.f}, .constraints = kFreezePositionY | kFreezeRotation});
    go.AddComponent<BoxCollider2D>();
    // A turning impulse that would spin a free body; the frozen rotation has to absorb it.
    body.AddTorque(50.f, ForceMode2D::Impulse);
    harness.Step(25);
    EXPECT_NEAR(go.transform().position().y, 1.f, 1e-5f);  // gravity pulls, y holds
    EXPECT_NEAR(go.transform().position().x, 2.f, 1e-3f);
    EXPECT_NEAR(body.rotation(), 0.f, 1e-4f);

    // Replaces the old set instead of adding to it, so x is now held while y is released.
    body.SetConstraints(kFreezePositionX);
    const float x = go.transform().position().x;
    harness.Step(10);
    EXPECT_NEAR(go.transform().position().x, x, 1e-5f);
    // Falling from rest for 10 steps covers about 0.2, so y ends near 0.78, well under the limit.
    EXPECT_LT(go.transform().position().y, 0.95f);
}

TEST_F(BodiesTest, ImpulseChangesVelocityByImpulseOverMass) {
    GameObject& go = GameObject::Create("Body");
    Rigidbody2D& body = go.AddComponent<Rigidbody2D>(BodyDef{.gravityScale = 0.f, .mass = 4.f});
    go.AddComponent<BoxCollider2D>(Vector2(2.f, 2.f));
    harness.Step();
    // An impulse changes the velocity inside the call: 8 / 4 = 2 with no step needed.
    body.AddForce({8.f, 0.f}, ForceMode2D::Impulse);
    EXPECT_NEAR(body.velocity().x, 2.f, 1e-4f);  // the mass is ours, not the box area's
    // A force without a mode acts over the next step instead, so the velocity is read after it: 2
    // + 0.2 = 2.2.
    body.AddForce({40.f, 0.f});  // over one step: 40 / 4 * 0.02
    harness.Step();
    EXPECT_NEAR(body.velocity().x, 2.2f, 1e-4f);
}

TEST_F(BodiesTest, ABodyTurnedDynamicTakesAnImpulseInTheSameFrame) {
    // With and without a collider: the mass is ours from the moment the type changes.
    for (bool withCollider : {false, true}) {
        // The body of the first pass is not destroyed, but it has no collider and so can't touch
        // the box of the second.
        GameObject& go = GameObject::Create("Stage");
        Rigidbody2D& body = go.AddComponent<Rigidbody2D>(BodyDef{.type = BodyType::Kinematic, .gravityScale = 0.f, .mass = 2.f});
        if (withCollider) go.AddComponent<BoxCollider2D>(Vector2(3.f, 3.f));
        // Lets the body go through a step as kinematic, so that the change below is made on a live
        // simulated body.
        harness.Step();
        body.SetBodyType(BodyType::Dynamic);
        // Follows the type change with no step between: -5 / 2 = -2.5 must show at once, so the
        // mass has to be in force already.
        body.AddForce({-5.f, 0.f}, ForceMode2D::Impulse);
        EXPECT_NEAR(body.velocity().x, -2.5f, 1e-4f) << withCollider;
        // Reads again after a step, to see that the velocity is kept by the simulation and really
        // moves the body.
        harness.Step();
        EXPECT_NEAR(body.velocity().x, -2.5f, 1e-4f) << withCollider;
        EXPECT_LT(go.transform().position().x, 0.f) << withCollider;
    }
}

TEST_F(BodiesTest, NonFiniteValuesAreRefusedWithAnError) {
    GameObject& go = GameObject::Create("Body");
    Rigidbody2D& body = go.AddComponent<Rigidbody2D>(BodyDef{.velocity = {1.f, 0.f}, .gravityScale = 0.f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    body.SetVelocity({nan, 0.f});
    body.AddForce({0.f, inf}, ForceMode2D::Impulse);
    body.SetMass(nan);
    body.MovePosition({inf, 0.f});
    body.SetAngularVelocity(nan);
    Physics2D::SetGravity({nan, 0.f});
    // Six refused calls, one error for each.
    EXPECT_EQ(harness.CountLogs(LogLevel::Error), 6);
    harness.Step();
    // A refused call leaves the old value in place: velocity stays at 1 and gravity at its
    // default.
    EXPECT_NEAR(body.velocity().x, 1.f, 1e-6f);
    EXPECT_EQ(Physics2D::gravity(), Vector2(0.f, -9.81f));
    EXPECT_TRUE(std::isfinite(go.transform().position().x));
}

// Shared by all recorders, so that the order of hooks across objects can be checked. It outlives a
// test, so a test that uses it must clear it first.
std::vector<std::string> gContacts;

// Notes each contact hook its object receives and keeps the latest collision for closer checks.
class ContactRecorder : public Component {
public:
    void OnContactBegin(Collision2D& c) override { Record("begin", c); }
    void OnContactStay(Collision2D& c) override { Record("stay", c); }
    void OnContactEnd(Collision2D& c) override { Record("end", c); }
    void Record(const char* kind, Collision2D& c) {
        // Entries read owner.kind:other, such as "Box.begin:Ground"; a collision without a game
        // object gives "?" as the other side.
        gContacts.push_back(name() + "." + kind + ":" + (c.gameObject ? c.gameObject->name : "?"));
        // Keeps a copy, so the test can look at the collision after the hook has returned.
        last = c;
    }
    Collision2D last;
};

TEST_F(BodiesTest, FallingBoxContactsTheGroundWithNormalsTowardsEachSide) {
    gContacts.clear();
    GameObject& ground = GameObject::Create("Ground");
    ground.AddComponent<BoxCollider2D>(Vector2(10.f, 1.f));
    auto& groundHooks = ground.AddComponent<ContactRecorder>();
    GameObject& box = GameObject::Create("Box");
    // The ground's top is at 0.5 and the box's bottom at 1, so at 3 units per second or more the
    // gap of 0.5 closes in under 0.2 s.
    box.transform().SetPosition(Vector3(0.f, 1.5f, 0.f));
    box.AddComponent<Rigidbody2D>(BodyDef{.velocity = {0.f, -3.f}});
    box.AddComponent<BoxCollider2D>();
    auto& boxHooks = box.AddComponent<ContactRecorder>();

    // Stops at the first frame with an entry, so just the begin hooks are in the list. It is an
    // ASSERT because the checks below read what they recorded.
    ASSERT_TRUE(harness.RunUntil([] { return !gContacts.empty(); }, 2.f));
    EXPECT_EQ(gContacts, (std::vector<std::string>{"Ground.begin:Box", "Box.begin:Ground"}));
    ASSERT_GT(boxHooks.last.contactCount(), 0);
    // The normal points towards the side that gets the hook: up for the box, down for the ground.
    EXPECT_NEAR(boxHooks.last.contacts[0].normal.y, 1.f, 1e-4f);
    EXPECT_NEAR(groundHooks.last.contacts[0].normal.y, -1.f, 1e-4f);
    EXPECT_EQ(boxHooks.last.ownCollider, box.GetComponent<BoxCollider2D>());
    EXPECT_EQ(boxHooks.last.collider, ground.GetComponent<BoxCollider2D>());
    EXPECT_LT(groundHooks.last.relativeVelocity.y, -2.f);  // the box came down on the ground
    EXPECT_TRUE(box.GetComponent<BoxCollider2D>()->IsTouching(*ground.GetComponent<BoxCollider2D>()));
    gContacts.clear();
    harness.Step(5);
    // 5 steps with one entry from each of the two recorders.
    EXPECT_EQ(gContacts.size(), 10u);
    EXPECT_NEAR(box.transform().position().y, 1.f, 0.05f);  // resting on top

    gContacts.clear();
    // Turning the ground off ends the contact, but only the box hears of it; the inactive ground
    // gets no hook.
    ground.SetActive(false);
    harness.Step();
    EXPECT_EQ(gContacts, (std::vector<std::string>{"Box.end:Ground"}));
    EXPECT_FALSE(box.GetComponent<BoxCollider2D>()->IsTouching(*ground.GetComponent<BoxCollider2D>()));
}

TEST_F(BodiesTest, KinematicAgainstStaticMakesNoContact) {
    gContacts.clear();
    GameObject& wall = GameObject::Create("Wall");
    wall.AddComponent<BoxCollider2D>();
    wall.AddComponent<ContactRecorder>();
    GameObject& mover = GameObject::Create("Mover");
    // Both colliders sit at the origin and overlap fully, so a missing contact comes from the body
    // types and not from distance.
    mover.AddComponent<Rigidbody2D>(BodyDef{.type = BodyType::Kinematic, .velocity = {0.f, 0.f}});
    mover.AddComponent<BoxCollider2D>();
    mover.AddComponent<ContactRecorder>();
    harness.Step(3);
    EXPECT_TRUE(gContacts.empty());
}

}  // namespace

namespace {

// Shared by the counters in this file and kept between tests, so a test sets them to 0 before it
// relies on them.
int gBegins = 0;
int gEnds = 0;

class TriggerCounter : public Component {
public:
    void OnOverlapBegin(Collider2D&) override { ++gBegins; }
    void OnOverlapEnd(Collider2D&) override { ++gEnds; }
};

TEST_F(BodiesTest, MovePositionEachStepPassesThroughTriggersOnTheWay) {
    gBegins = gEnds = 0;
    GameObject& gate = GameObject::Create("Gate");
    gate.transform().SetPosition(Vector3(1.f, 0.f, 0.f));
    // The last argument makes it a trigger. It spans x from 0.9 to 1.1, so a circle of radius 0.1
    // overlaps it while its centre is between 0.8 and 1.2.
    gate.AddComponent<BoxCollider2D>(Vector2(0.2f, 2.f), Vector2(), true);
    gate.AddComponent<TriggerCounter>();
    GameObject& mover = GameObject::Create("Mover");
    Rigidbody2D& body = mover.AddComponent<Rigidbody2D>(BodyDef{.type = BodyType::Kinematic});
    mover.AddComponent<CircleCollider2D>(0.1f);
    // A body tween's way of moving: a small MovePosition every fixed step.
    for (int i = 1; i <= 20; ++i) {
        // Targets are absolute, 0.1 apart and ending at 2. Since a request lasts for one step, it
        // is made anew before each one.
        body.MovePosition({0.1f * static_cast<float>(i), 0.f});
        harness.Step();
    }
    // One begin and one end for the whole passage: moving by requests must not make the overlap
    // start over at each step.
    EXPECT_EQ(gBegins, 1);
    EXPECT_EQ(gEnds, 1);
    EXPECT_NEAR(mover.transform().position().x, 2.f, 1e-4f);
}

TEST_F(BodiesTest, ChildCollidersBelongToTheParentBody) {
    gContacts.clear();
    GameObject& ground = GameObject::Create("Ground");
    ground.AddComponent<BoxCollider2D>(Vector2(10.f, 1.f));
    GameObject& cart = GameObject::Create("Cart");
    cart.transform().SetPosition(Vector3(0.f, 3.f, 0.f));
    Rigidbody2D& body = cart.AddComponent<Rigidbody2D>();
    // The wheel has a collider but no body of its own, so it joins the body on its parent, and
    // does so before any step has run.
    GameObject& wheel = GameObject::Create("Wheel", &cart.transform());
    wheel.transform().SetLocalPosition(Vector3(0.f, -0.5f, 0.f));
    wheel.AddComponent<CircleCollider2D>(0.5f);
    wheel.AddComponent<ContactRecorder>();
    EXPECT_EQ(wheel.GetComponent<CircleCollider2D>()->attachedRigidbody(), &body);
    harness.RunFor(2.f);
    // The wheel (1 below the cart's origin at its bottom) rests on the ground's top at y = 0.5.
    EXPECT_NEAR(cart.transform().position().y, 1.5f, 0.05f);
    EXPECT_NEAR(wheel.transform().position().y, 1.f, 0.05f);
    ASSERT_FALSE(gContacts.empty());
    // The hook reaches the object that holds the collider, here the wheel, although the body that
    // moves is on the cart.
    EXPECT_EQ(gContacts.front(), "Wheel.begin:Ground");
}

TEST_F(BodiesTest, BouncinessComesFromTheMaterial) {
    struct Case {
        float bounciness;
        bool expectRise;
    };
    for (const Case c : {Case{0.f, false}, Case{0.9f, true}}) {
        GameObject& ground = GameObject::Create("Ground");
        // Ground and ball get the same material, so the result does not depend on how two
        // different values would be combined.
        ground.AddComponent<BoxCollider2D>(Vector2(10.f, 1.f)).SetSharedMaterial({.friction = 0.4f, .bounciness = c.bounciness});
        GameObject& ball = GameObject::Create("Ball");
        ball.transform().SetPosition(Vector3(0.f, 3.f, 0.f));
        Rigidbody2D& body = ball.AddComponent<Rigidbody2D>();
        ball.AddComponent<CircleCollider2D>(0.25f).SetSharedMaterial({.friction = 0.4f, .bounciness = c.bounciness});
        // Starts at 0, so it records upward speed alone and the fall itself does not count.
        float maxUp = 0.f;
        for (int i = 0; i < 60; ++i) {
            harness.Step();
            maxUp = std::max(maxUp, body.velocity().y);
        }
        // The ball drops 2.25 and lands at about 6.6 units per second. A bounciness of 0.9 sends
        // it back at about 6, far above 2, while 0 leaves it near rest.
        EXPECT_EQ(maxUp > 2.f, c.expectRise) << c.bounciness << " " << maxUp;
        // Both objects go before the next case, or its ball would meet the old ground and ball as
        // well.
        DestroyImmediate(&ground);
        DestroyImmediate(&ball);
    }
}

// Asks for another physics step from within a hook, while the current step is still being handled.
class Resimulator : public Component {
public:
    void OnOverlapBegin(Collider2D&) override { Physics2D::Simulate(0.02f); }
};

TEST_F(BodiesTest, SteppingFromInsideAHookIsRefused) {
    GameObject& a = GameObject::Create("A");
    a.AddComponent<BoxCollider2D>(Vector2(1.f, 1.f), Vector2(), true);
    a.AddComponent<Resimulator>();
    // Left at the origin like A, so the two overlap at once and the first step calls the hook.
    GameObject::Create("B").AddComponent<BoxCollider2D>();
    harness.Step();
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "inside a physics hook"));
}

}  // namespace

// Makes its own harness instead of using the fixture, because it needs two worlds one after the
// other in a single test.
TEST(PhysicsWorlds, EachWorldGetsItsOwnSimulation) {
    for (int run = 0; run < 2; ++run) {
        engine::testing::Harness harness(engine::testing::HarnessOptions{.frameStep = kStep});
        harness.Start("Run");
        // Reset for each run, so a count of 1 means that this world alone produced one overlap.
        gBegins = 0;
        GameObject& a = GameObject::Create("A");
        a.AddComponent<BoxCollider2D>(Vector2(1.f, 1.f), Vector2(), true);
        a.AddComponent<TriggerCounter>();
        GameObject& falling = GameObject::Create("Falling");
        falling.transform().SetPosition(Vector3(0.f, 5.f, 0.f));
        falling.AddComponent<Rigidbody2D>();
        falling.AddComponent<CircleCollider2D>(0.1f);
        // 1.5 s of free fall covers about 11 units, enough to go from 5 through the trigger at the
        // origin and well below it.
        harness.RunFor(1.5f);
        EXPECT_EQ(gBegins, 1) << "run " << run;
        EXPECT_LT(falling.transform().position().y, 0.f) << "run " << run;
    }
}

TEST_F(BodiesTest, OverflowingSimulationStopsTheBodyInsteadOfSpreadingNaN) {
    GameObject& go = GameObject::Create("Rocket");
    go.transform().SetPosition(Vector3(1.f, 2.f, 0.f));
    Rigidbody2D& body = go.AddComponent<Rigidbody2D>(BodyDef{.gravityScale = 0.f});
    harness.Step();
    // 3e38 is just under the largest float, about 3.4e38, so this call passes the check for finite
    // values and so does the next.
    body.AddForce({3e38f, 0.f}, ForceMode2D::Impulse);
    body.AddForce({3e38f, 0.f}, ForceMode2D::Impulse);  // finite each, infinite together
    harness.Step(3);
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "overflowed"));
    // The body stays at its last good position and its velocity becomes 0, so the overflow goes no
    // further than an error.
    EXPECT_FLOAT_EQ(go.transform().position().x, 1.f);
    EXPECT_EQ(body.velocity(), Vector2(0.f, 0.f));
}
