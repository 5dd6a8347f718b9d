// A body tween moves through the physics, so triggers on the way fire.
#include <gtest/gtest.h>

#include "engine/physics/body_tweens.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/testing/harness.hpp"
#include "engine/tween/tweens.hpp"

using namespace engine;

namespace {

// Counts the begins on the gate's side, which shows that a tweened body still meets the triggers
// in its way: one crossing must give one begin, with no repeat while the ball stays inside.
struct OverlapCounter : Component {
    int begins = 0;
    void OnOverlapBegin(Collider2D&) override { ++begins; }
};

TEST(BodyTweens, MoveReachesTheEndThroughATriggerOnTheWay) {
    engine::testing::Harness h;
    h.Start("Test");
    GameObject& ball = GameObject::Create("Ball");
    Rigidbody2D& body = ball.AddComponent<Rigidbody2D>(BodyDef{.type = BodyType::Dynamic, .gravityScale = 0.f});
    ball.AddComponent<CircleCollider2D>(0.25f);
    GameObject& gate = GameObject::Create("Gate");
    gate.transform().SetPosition({2.f, 0.f, 0.f});
    gate.AddComponent<BoxCollider2D>(Vector2(0.2f, 2.f), Vector2(0.f, 0.f), true);
    OverlapCounter& counter = gate.AddComponent<OverlapCounter>();
    h.Step();

    // At 4 units a second the ball (radius 0.25) overlaps the gate (x 1.9 to 2.1) from x 1.65 to
    // 2.35, about 0.175 s. The 1.3 s run leaves time after the end for the tween to go inactive.
    Tween move = BodyTweens::Move(body, {4.f, 0.f}, 1.f).SetEase(Ease::Linear);
    h.RunFor(1.3f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_NEAR(ball.transform().position().x, 4.f, 0.05f);
    EXPECT_EQ(counter.begins, 1);
}

TEST(BodyTweens, ATweenDiesWithItsBody) {
    engine::testing::Harness h;
    h.Start("Test");
    GameObject& ball = GameObject::Create("Ball");
    Rigidbody2D& body = ball.AddComponent<Rigidbody2D>(BodyDef{.type = BodyType::Kinematic});
    Tween move = BodyTweens::MoveX(body, 3.f, 1.f);
    h.Step(5);
    // The handle outlives the body, so it must report inactive once the following steps have torn
    // the ball down.
    Destroy(ball);
    h.Step(2);
    EXPECT_FALSE(move.IsActive());
}

}  // namespace
