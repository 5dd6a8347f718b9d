#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/lines/trail_renderer.hpp"
#include "engine/testing/harness.hpp"

namespace {

using engine::LineQuadKind;
using engine::TrailRenderer;
using engine::Vector3;

// 1/64 s frames add up exactly, so expiry lands on known frames.
engine::testing::HarnessOptions ExactFrames() { return {.frameStep = 1.f / 64.f}; }

class Trail : public ::testing::Test {
protected:
    Trail() : h(ExactFrames()) {
        trail = &engine::GameObject::Create("Rocket").AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.05f;
    }
    // Moves the object `step` units along x once per frame.
    void Fly(int frames, float step = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            engine::Transform& t = trail->transform();
            t.SetPosition(t.position() + Vector3(step, 0.f, 0.f));
            h.Step();
        }
    }
    engine::testing::Harness h;
    TrailRenderer* trail = nullptr;
};

TEST_F(Trail, PointsAppearAsTheObjectMovesAndVanishAfterTheirTime) {
    h.Step();
    EXPECT_EQ(trail->positionCount(), 1);  // where it started
    Fly(10);
    EXPECT_EQ(trail->positionCount(), 11);
    EXPECT_NEAR(trail->GetPosition(0).x, 0.f, 1e-5f);  // oldest first
    EXPECT_NEAR(trail->GetPosition(10).x, 1.f, 1e-4f);

    // Short moves add nothing until they add up to minVertexDistance.
    Fly(2, 0.02f);
    EXPECT_EQ(trail->positionCount(), 11);
    Fly(1, 0.02f);
    EXPECT_EQ(trail->positionCount(), 12);

    // Standing still: the points age out, the oldest first, and nothing is drawn once they are gone.
    h.Step(20);  // 0.3125 s since the last point, 0.5 s since the first
    EXPECT_GT(trail->positionCount(), 0);
    EXPECT_LT(trail->positionCount(), 12);
    EXPECT_GT(trail->GetPosition(0).x, 0.f);
    h.RunFor(0.5f);
    // Only the anchor at the resting object is left (where a new trail will start); nothing shows.
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_NEAR(trail->GetPosition(0).x, trail->transform().position().x, 1e-5f);
    EXPECT_TRUE(trail->BuildQuads().empty());
}

TEST_F(Trail, WidthsAndColoursRunFromTheHeadToTheTail) {
    trail->startWidth = 0.4f;
    trail->endWidth = 0.f;
    trail->startColor = engine::Color::white();
    trail->endColor = engine::Color(1.f, 1.f, 1.f, 0.f);
    h.Step();
    Fly(10);
    const auto points = trail->DrawnPoints();
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points.front().x, trail->transform().position().x, 1e-5f);  // the head is at the object
    std::vector<engine::LineQuad> segments;
    for (const auto& q : trail->BuildQuads()) {
        if (q.kind == LineQuadKind::Segment) segments.push_back(q);
    }
    ASSERT_GE(segments.size(), 2u);
    EXPECT_NEAR(Vector3::Distance(segments.front().corners[0], segments.front().corners[3]), 0.4f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(segments.back().corners[1], segments.back().corners[2]), 0.f, 1e-4f);
    EXPECT_GT(segments.front().color.a, 0.9f);
    EXPECT_LT(segments.back().color.a, 0.1f);
}

TEST_F(Trail, EmittingClearAndTimeScale) {
    h.Step();
    Fly(5);
    trail->emitting = false;
    Fly(5);
    EXPECT_EQ(trail->positionCount(), 6);  // no new points while not emitting
    EXPECT_NEAR(trail->DrawnPoints().front().x, 0.5f, 1e-4f);  // and the head is not drawn at the object

    trail->emitting = true;
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    h.Step();
    EXPECT_EQ(trail->positionCount(), 1);
    Fly(5);

    // Paused game: the trail does not age.
    engine::Time::SetTimeScale(0.f);
    h.Step(64);
    EXPECT_EQ(trail->positionCount(), 6);
    EXPECT_FALSE(trail->BuildQuads().empty());
    engine::Time::SetTimeScale(1.f);
    h.Step(40);
    EXPECT_EQ(trail->positionCount(), 1);
    EXPECT_TRUE(trail->BuildQuads().empty());
}

}  // namespace
