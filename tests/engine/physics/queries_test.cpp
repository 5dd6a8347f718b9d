// Physics2D point, circle and ray queries: hits, layer masks, triggers, and the order (distance,
// then z, then creation). Queries see transforms as they are now, without waiting for a step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Every test here works on one started harness. Boxes are placed by hand, so expected distances
// follow directly from positions and sizes.
class QueriesTest : public ::testing::Test {
protected:
    void SetUp() override { harness.Start("Test"); }
    // The trigger switch is static on Physics2D and outlives the fixture. Without this line, a
    // test that ended with it off would hide triggers from the tests that run after it.
    void TearDown() override { Physics2D::SetQueriesHitTriggers(true); }

    // With the default size the box reaches 0.5 to each side of its position, which is where edge
    // values such as 1.5 and 5.5 below come from. The collider is returned so that a test can
    // disable it or reach its object and transform.
    Collider2D& Box(const std::string& name, Vector3 at, Vector2 size = {1.f, 1.f}, bool trigger = false, int layer = 0) {
        GameObject& go = GameObject::Create(name);
        go.layer = layer;
        go.transform().SetPosition(at);
        return go.AddComponent<BoxCollider2D>(size, Vector2(), trigger);
    }

    // Keeps the order of the hits, so one comparison with a list of names checks both which
    // colliders were found and how they were sorted. Entries are dereferenced and must not be
    // null.
    static std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
        std::vector<std::string> out;
        for (Collider2D* c : hits) out.push_back(c->gameObject().name);
        return out;
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit2D& h : hits) out.push_back(h.collider->gameObject().name);
        return out;
    }

    engine::testing::Harness harness;
};

using Names_ = std::vector<std::string>;

// Smaller z comes first, giving -1, -1, 0, 5. The two boxes at -1 tie, and the one created earlier
// wins. Elsewhere has the smallest z of all but covers only 4.5 to 5.5, so it must not appear.
TEST_F(QueriesTest, OverlapPointOrdersByZThenCreation) {
    Box("Back", {0.f, 0.f, 5.f});
    Box("FrontOld", {0.2f, 0.f, -1.f});
    Box("Middle", {0.f, 0.2f, 0.f});
    Box("FrontNew", {-0.2f, 0.f, -1.f});
    Box("Elsewhere", {5.f, 5.f, -10.f});
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.f, 0.f})), (Names_{"FrontOld", "FrontNew", "Middle", "Back"}));
    EXPECT_EQ(Physics2D::OverlapPoint({0.f, 0.f})->gameObject().name, "FrontOld");
    EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 2.5f}), nullptr);
}

TEST_F(QueriesTest, FiltersByLayerMaskTriggersAndActivity) {
    struct Case {
        const char* label;
        std::uint32_t mask;
        bool hitTriggers;
        Names_ expected;
    };
    Box("Solid", {0.f, 0.f, 0.f}, {1.f, 1.f}, false, 0);
    Box("Trigger", {0.f, 0.f, 1.f}, {1.f, 1.f}, true, 0);
    Box("UiLayer", {0.f, 0.f, 2.f}, {1.f, 1.f}, false, 5);
    // The disabled collider and the one on an inactive object appear in no expected list, whatever
    // the mask.
    Collider2D& off = Box("Disabled", {0.f, 0.f, 3.f});
    off.SetEnabled(false);
    GameObject& hidden = Box("Inactive", {0.f, 0.f, 4.f}).gameObject();
    hidden.SetActive(false);
    const std::vector<Case> cases = {
        {"everything", Physics2D::kAllLayers, true, {"Solid", "Trigger", "UiLayer"}},
        {"no triggers", Physics2D::kAllLayers, false, {"Solid", "UiLayer"}},
        {"layer 5 only", 1u << 5, true, {"UiLayer"}},
        {"default layer", 1u << 0, true, {"Solid", "Trigger"}},
        {"nothing", 0u, true, {}},
    };
    for (const Case& c : cases) {
        // Set for each case because the previous case may have left it off.
        Physics2D::SetQueriesHitTriggers(c.hitTriggers);
        EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.1f, 0.1f}, c.mask)), c.expected) << c.label;
        // The boxes share a left face at x -0.5, so the ray meets them all at distance 4.5 and
        // only z orders them. That is why one expected list serves both queries. The negative
        // length sets no limit, since hits 4.5 away are still expected.
        EXPECT_EQ(Names(Physics2D::RaycastAll({-5.f, 0.1f}, {1.f, 0.f}, -1.f, c.mask)), c.expected) << c.label;
    }
}

TEST_F(QueriesTest, QueriesSeeTransformWritesAtOnce) {
    Collider2D& box = Box("Mover", {0.f, 0.f, 0.f});
    EXPECT_EQ(Physics2D::OverlapPoint({0.f, 0.f}), &box);
    // No step runs between this write and the queries, so a collider cached at the last step would
    // still be found at the origin.
    box.transform().SetPosition(Vector3(10.f, 0.f, 0.f));
    EXPECT_EQ(Physics2D::OverlapPoint({0.f, 0.f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10.f, 0.f}), &box);
    box.transform().SetLocalScale(Vector3(4.f, 1.f, 1.f));
    // The scale of 4 makes the box reach from 8 to 12. Unscaled it would end at 10.5 and miss this
    // point.
    EXPECT_EQ(Physics2D::OverlapPoint({11.9f, 0.f}), &box);
}

TEST_F(QueriesTest, RaycastAllOrdersByDistanceThenZThenCreation) {
    Box("Far", {6.f, 0.f, 0.f});
    Box("NearBehind", {2.f, 0.f, 1.f});
    Box("Mid", {4.f, 0.f, 0.f});
    // Two units tall around y 0.5, this box covers -0.5 to 1.5 and so crosses the ray at y 0. Its
    // left face is at 1.5, like NearBehind's, and its smaller z puts it first although it was
    // created last.
    Box("NearFront", {2.f, 0.5f, -1.f}, {1.f, 2.f});
    // The direction has length 2, yet the distances below are in world units, so its length must
    // not scale them.
    std::vector<RaycastHit2D> hits = Physics2D::RaycastAll({0.f, 0.f}, {2.f, 0.f});
    ASSERT_EQ(Names(hits), (Names_{"NearFront", "NearBehind", "Mid", "Far"}));
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hits[2].distance, 3.5f, 1e-5f);
    EXPECT_NEAR(hits[3].point.x, 5.5f, 1e-5f);
    EXPECT_NEAR(hits[3].normal.x, -1.f, 1e-5f);
    EXPECT_NEAR(hits[3].normal.y, 0.f, 1e-5f);

    RaycastHit2D first = Physics2D::Raycast({0.f, 0.f}, {1.f, 0.f}, 10.f);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.collider->gameObject().name, "NearFront");
    // The fraction is distance over ray length: 1.5 / 10 = 0.15.
    EXPECT_NEAR(first.fraction, 0.15f, 1e-5f);
    // A length of 3.6 just reaches Mid at 3.5 and stops short of Far at 5.5.
    EXPECT_EQ(Names(Physics2D::RaycastAll({0.f, 0.f}, {1.f, 0.f}, 3.6f)), (Names_{"NearFront", "NearBehind", "Mid"}));
    EXPECT_FALSE(Physics2D::Raycast({0.f, 0.f}, {-1.f, 0.f}));
    // A zero direction gives no hit rather than a division by its length.
    EXPECT_FALSE(Physics2D::Raycast({0.f, 0.f}, {0.f, 0.f}));
}

TEST_F(QueriesTest, RayFromInsideHitsAtZeroAndCirclesAndPolygonsAreExact) {
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition(Vector3(0.f, 3.f, 0.f));
    ball.AddComponent<CircleCollider2D>(1.f);
    GameObject& ell = GameObject::Create("Ell");
    // An L shape: concave, split into parts; its notch is empty.
    ell.AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // Moved after the collider was added, so the shape has to follow: the notch now covers x 6 to
    // 7 and y 1 to 2.
    ell.transform().SetPosition(Vector3(5.f, 0.f, 0.f));

    RaycastHit2D down = Physics2D::Raycast({0.f, 10.f}, {0.f, -1.f});
    ASSERT_TRUE(down);
    // The top of the ball is at 3 + 1 = 4, six units below the start at 10.
    EXPECT_NEAR(down.distance, 6.f, 1e-4f);
    EXPECT_NEAR(down.normal.y, 1.f, 1e-4f);

    RaycastHit2D inside = Physics2D::Raycast({0.f, 3.f}, {1.f, 0.f});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.distance, 0.f);

    EXPECT_NE(Physics2D::OverlapPoint({5.5f, 1.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({6.5f, 1.5f}), nullptr);  // the notch
    RaycastHit2D intoNotch = Physics2D::Raycast({6.5f, 5.f}, {0.f, -1.f});
    ASSERT_TRUE(intoNotch);
    // The ray falls through the notch onto the lower arm at y 1. A convex hull around the L would
    // have stopped it at 1.5.
    EXPECT_NEAR(intoNotch.point.y, 1.f, 1e-4f);
}

TEST_F(QueriesTest, OverlapCircleFindsShapesWithinTheRadiusNearestFirst) {
    Box("Right", {3.f, 0.f, 0.f});   // edge at 2.5
    Box("Left", {-2.f, 0.f, 0.f});   // edge at -1.5
    Box("Out", {0.f, 5.f, 0.f});     // edge at 4.5
    // The radius is measured to the nearest edge, not the centre: 2.6 reaches both 1.5 and 2.5.
    // Left comes first although it was created second.
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0.f, 0.f}, 2.6f)), (Names_{"Left", "Right"}));
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0.f, 0.f}, 2.f)), (Names_{"Left"}));
    EXPECT_EQ(Physics2D::OverlapCircle({0.f, 0.f}, 1.f), nullptr);
}

TEST_F(QueriesTest, BadQueryInputLogsAndFindsNothing) {
    Box("Any", {0.f, 0.f, 0.f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Physics2D::OverlapPointAll({nan, 0.f}).empty());
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0.f, 0.f}, -1.f).empty());
    EXPECT_TRUE(Physics2D::RaycastAll({0.f, nan}, {1.f, 0.f}).empty());
    // One error for each of the three calls. The box at the origin makes sure the empty results
    // come from the refusal and not from an empty world.
    EXPECT_EQ(harness.CountLogs(LogLevel::Error), 3);
}

TEST_F(QueriesTest, DegeneratePolygonTakesNoPart) {
    GameObject& go = GameObject::Create("Line");
    // Three points on one line enclose nothing, so adding the collider warns, and even a point
    // lying on that line finds no hit.
    go.AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "no area"));
    EXPECT_EQ(Physics2D::OverlapPoint({1.f, 0.f}), nullptr);
    harness.Step(3);  // and the step copes with it
}

}  // namespace
