// The small 3D module: ray casts and sphere overlaps against spheres, boxes and capsules with layer
// masks and the triggers switch, and 3D trigger begin / stay / end with the same ending rules as 2D.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

using Names = std::vector<std::string>;

// Runs ray casts, sphere overlaps and trigger hooks against shapes that Make() places in an empty
// test world. Query tests turn the hits into names with NamesOf() and compare them in order;
// trigger tests attach a Recorder3D and read its log with Take(). Queries are made without a step
// first, so a new or changed collider must be visible to them at once, while the hooks need steps.
// The triggers switch is global and outlives a test, hence the reset in TearDown().
class Physics3DTest : public ::testing::Test {
protected:
    Physics3DTest() : harness(engine::testing::HarnessOptions{.frameStep = 0.02f}) {}
    void SetUp() override { harness.Start("Test"); }
    void TearDown() override { Physics::SetQueriesHitTriggers(true); }

    // Places the object before adding the component, then passes the remaining arguments to the
    // component's constructor. It returns the collider, so callers go through gameObject() for
    // layer, active state or further components.
    template <class T, class... Args>
    T& Make(const std::string& name, Vector3 at, Args&&... args) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        return go.AddComponent<T>(std::forward<Args>(args)...);
    }
    // Keeps the order of the hits, so comparing names also checks the sorting.
    static Names NamesOf(const std::vector<RaycastHit>& hits) {
        Names out;
        for (const auto& h : hits) out.push_back(h.collider->gameObject().name);
        return out;
    }
    static Names NamesOf(const std::vector<Collider3D*>& hits) {
        Names out;
        for (Collider3D* c : hits) out.push_back(c->gameObject().name);
        return out;
    }

    engine::testing::Harness harness;
};

TEST_F(Physics3DTest, RayHitsEachShapeAtItsSurface) {
    // Expected result of one ray against one shape; the normal is of unit length and points
    // against the ray's side of the surface.
    struct Case {
        const char* label;
        std::function<void()> make;
        Ray ray;
        float distance;
        Vector3 normal;
    };
    // Distances come from the geometry. The scaled sphere takes its largest scale, so radius 2
    // gives 5 - 2 = 3 even along z. The turned box has its edge 1.414 from the centre, and at z
    // 0.5 its face lies at 3 - (1.414 - 0.5) = 2.086. The capsule cap is at 1.5, so from y 5 the
    // distance is 3.5 although the direction has length 2: distances are world units. A ray
    // starting inside hits at 0 with the normal turned against it.
    const std::vector<Case> cases = {
        {"sphere", [this] { Make<SphereCollider>("S", {0.f, 0.f, 5.f}, 1.f); }, Ray{{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}},
         4.f, {0.f, 0.f, -1.f}},
        {"scaled sphere", [this] { Make<SphereCollider>("S", {0.f, 0.f, 5.f}, 1.f).transform().SetLocalScale({2.f, 1.f, 1.f}); },
         Ray{{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}}, 3.f, {0.f, 0.f, -1.f}},
        {"box", [this] { Make<BoxCollider>("B", {3.f, 0.f, 0.f}, Vector3(2.f, 2.f, 2.f)); },
         Ray{{0.f, 0.5f, 0.f}, {1.f, 0.f, 0.f}}, 2.f, {-1.f, 0.f, 0.f}},
        {"turned box",
         [this] { Make<BoxCollider>("B", {3.f, 0.f, 0.f}, Vector3(2.f, 2.f, 2.f)).transform().SetEulerAngles({0.f, 45.f, 0.f}); },
         Ray{{0.f, 0.f, 0.5f}, {1.f, 0.f, 0.f}}, 3.5f - std::sqrt(2.f), {-0.7071f, 0.f, 0.7071f}},
        {"capsule side", [this] { Make<CapsuleCollider>("C", {0.f, 0.f, 4.f}, 0.5f, 3.f, 1); },
         Ray{{0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}}, 3.5f, {0.f, 0.f, -1.f}},
        {"capsule cap", [this] { Make<CapsuleCollider>("C", {0.f, 0.f, 0.f}, 0.5f, 3.f, 1); },
         Ray{{0.f, 5.f, 0.f}, {0.f, -2.f, 0.f}}, 3.5f, {0.f, 1.f, 0.f}},
        {"from inside", [this] { Make<SphereCollider>("S", {0.f, 0.f, 0.f}, 1.f); }, Ray{{0.2f, 0.f, 0.f}, {1.f, 0.f, 0.f}},
         0.f, {-1.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        c.make();
        RaycastHit hit;
        // Has to stop the test on a miss, because the end of the loop goes through hit.collider.
        ASSERT_TRUE(Physics::Raycast(c.ray, hit)) << c.label;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.label;
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f) << c.label;
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f) << c.label;
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-3f) << c.label;
        // A ray that ends 0.01 before the surface must miss. For the start inside the sphere this
        // makes the length -0.01, which must find nothing either.
        EXPECT_FALSE(Physics::Raycast(c.ray, c.distance - 0.01f)) << c.label;
        // Removed at once, since the next case casts without a step between and would otherwise
        // meet this shape too.
        DestroyImmediate(&hit.collider->gameObject());
    }
}

TEST_F(Physics3DTest, RaycastAllNearestFirstWithMasksAndTriggers) {
    // Created out of order so that the result has to be sorted. Along the ray the surfaces are at
    // 2.5 (Near), 5 (Trigger), 8 (Far) and 11 (OtherLayer); Aside is 5 units off the ray.
    Make<SphereCollider>("Far", {0.f, 0.f, 9.f}, 1.f);
    Make<BoxCollider>("Near", {0.f, 0.f, 3.f}, Vector3(1.f, 1.f, 1.f));
    Make<SphereCollider>("Trigger", {0.f, 0.f, 6.f}, 1.f, Vector3(), true);
    SphereCollider& other = Make<SphereCollider>("OtherLayer", {0.f, 0.f, 12.f}, 1.f);
    other.gameObject().layer = 3;
    Make<SphereCollider>("Aside", {5.f, 0.f, 5.f}, 1.f);
    const Ray ray{{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}};
    EXPECT_EQ(NamesOf(Physics::RaycastAll(ray)), (Names{"Near", "Trigger", "Far", "OtherLayer"}));
    // The mask has one bit per layer; this one has all bits set except that of layer 3. The next
    // cast, cut at 7, loses Far at 8.
    EXPECT_EQ(NamesOf(Physics::RaycastAll(ray, 100.f, ~(1u << 3))), (Names{"Near", "Trigger", "Far"}));
    EXPECT_EQ(NamesOf(Physics::RaycastAll(ray, 7.f)), (Names{"Near", "Trigger"}));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(NamesOf(Physics::RaycastAll(ray)), (Names{"Near", "Far", "OtherLayer"}));
    RaycastHit first;
    ASSERT_TRUE(Physics::Raycast(ray, first));
    EXPECT_EQ(first.collider->gameObject().name, "Near");
    EXPECT_NEAR(first.point.z, 2.5f, 1e-4f);
}

TEST_F(Physics3DTest, OverlapSphereFindsShapesNearestSurfaceFirst) {
    Make<BoxCollider>("Box", {3.f, 0.f, 0.f}, Vector3(2.f, 2.f, 2.f));           // surface 2 away
    Make<SphereCollider>("Ball", {0.f, 2.5f, 0.f}, 1.f);                           // surface 1.5 away
    Make<CapsuleCollider>("Pole", {0.f, 0.f, -4.f}, 0.5f, 10.f, 0);              // surface 3.5 away
    // Its surface is 0.3 from the origin, within the first two queries, so its absence from the
    // results is due to the inactive object.
    Make<SphereCollider>("Hidden", {0.f, 0.f, 0.5f}, 0.2f).gameObject().SetActive(false);
    // The query centre lies inside this sphere, so it counts as nearest and leads the list once
    // its layer is let in.
    SphereCollider& masked = Make<SphereCollider>("Masked", {0.f, 0.f, 0.f}, 0.2f);
    masked.gameObject().layer = 8;
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0.f, 0.f, 0.f}, 2.1f, ~(1u << 8))), (Names{"Ball", "Box"}));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({0.f, 0.f, 0.f}, 4.f)), (Names{"Masked", "Ball", "Box", "Pole"}));
    EXPECT_TRUE(Physics::OverlapSphere({0.f, 0.f, 0.f}, 0.1f, 1u << 0).empty());
}

std::vector<std::string> gTrace;

class Recorder3D : public Component {
public:
    explicit Recorder3D(std::string id = "?") : id(std::move(id)) {}
    std::string id;
    void OnOverlapBegin3D(Collider3D& o) override { gTrace.push_back(id + ".begin:" + o.gameObject().name); }
    void OnOverlapStay3D(Collider3D& o) override { gTrace.push_back(id + ".stay:" + o.gameObject().name); }
    void OnOverlapEnd3D(Collider3D& o) override { gTrace.push_back(id + ".end:" + o.gameObject().name); }
    void OnDeactivate() override { gTrace.push_back(id + ".deactivate"); }
};

std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(gTrace);
    return out;
}

// The sphere's radius 1 and the box's half width 0.5 make the pair touch up to a distance of 1.5:
// 1.4 is inside, 1.6 is apart. The fixture doesn't clear the log, so tests that read it do so
// themselves.
TEST_F(Physics3DTest, TriggerPairsBeginStayEndAndEndOnDeactivation) {
    gTrace.clear();
    SphereCollider& a = Make<SphereCollider>("A", {0.f, 0.f, 0.f}, 1.f, Vector3(), true);
    a.gameObject().AddComponent<Recorder3D>("a");
    BoxCollider& b = Make<BoxCollider>("B", {5.f, 0.f, 0.f}, Vector3(1.f, 1.f, 1.f));
    b.gameObject().AddComponent<Recorder3D>("b");
    harness.Step();
    EXPECT_EQ(Take(), Names{});
    b.transform().SetPosition({1.4f, 0.f, 0.f});
    harness.Step(2);
    EXPECT_EQ(Take(), (Names{"a.begin:B", "b.begin:A", "a.stay:B", "b.stay:A"}));
    b.transform().SetPosition({1.6f, 0.f, 0.f});
    harness.Step();
    EXPECT_EQ(Take(), (Names{"a.end:B", "b.end:A"}));

    b.transform().SetPosition({0.f, 0.f, 0.f});
    harness.Step();
    Take();
    // Only A's side hears inside the call; B, which stays active, is told at the next step.
    a.gameObject().SetActive(false);
    EXPECT_EQ(Take(), (Names{"a.end:B", "a.deactivate"}));
    harness.Step();
    EXPECT_EQ(Take(), (Names{"b.end:A"}));
}

TEST_F(Physics3DTest, SolidPairsAndDestroyedTriggers) {
    gTrace.clear();
    Make<SphereCollider>("A", {0.f, 0.f, 0.f}, 1.f).gameObject().AddComponent<Recorder3D>("a");
    Make<SphereCollider>("B", {0.5f, 0.f, 0.f}, 1.f).gameObject().AddComponent<Recorder3D>("b");
    harness.Step(2);
    EXPECT_EQ(Take(), Names{});  // no trigger, no overlap hooks

    // The capsule's axis is y, and its lower cap is centred at 2.8 - 2 + 0.5 = 1.3. That is 1.3
    // from A and about 1.39 from B, both below the summed radii of 1.5. It therefore starts two
    // pairs, reported one after the other, while A and B stay silent with each other.
    CapsuleCollider& c = Make<CapsuleCollider>("C", {0.f, 2.8f, 0.f}, 0.5f, 4.f, 1, Vector3(), true);
    c.gameObject().AddComponent<Recorder3D>("c");
    harness.Step();
    EXPECT_EQ(Take(), (Names{"a.begin:C", "c.begin:A", "b.begin:C", "c.begin:B"}));
    Destroy(c.gameObject());
    harness.Step();
    // Torn down: per pair its own side, then the other at once (C will be gone by the next step).
    EXPECT_EQ(Take(), (Names{"c.end:A", "a.end:C", "c.end:B", "b.end:C", "c.deactivate"}));
}

TEST_F(Physics3DTest, BadInputLogsAndFindsNothing) {
    // Sits where the overlap query is centred, so an empty result comes from the NaN radius and
    // not from a lack of shapes. The three bad calls leave two error logs in all.
    Make<SphereCollider>("S", {0.f, 0.f, 0.f}, 1.f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Physics::Raycast(Ray{{nan, 0.f, 0.f}, {1.f, 0.f, 0.f}}));
    EXPECT_TRUE(Physics::OverlapSphere({0.f, 0.f, 0.f}, nan).empty());
    EXPECT_FALSE(Physics::Raycast(Ray{{5.f, 0.f, 0.f}, {0.f, 0.f, 0.f}}));
    EXPECT_EQ(harness.CountLogs(LogLevel::Error), 2);
}

}  // namespace
