// The physics demo played headless: bodies fall and rest on the ground, the rocket flies its tween
// sequence, taps drop pooled stars that are reused, crates follow a dragging finger, and the frame
// shows it all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/color32.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "demos/physics_demo.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/screen.hpp"
#include "engine/pool/pools.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/testing/harness.hpp"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// 1280 x 720 screen and the demo's camera of size 5 at the origin: 72 px per world unit.
class PhysicsDemoTest : public ::testing::Test {
protected:
    // The screen size is set before the demo starts, because ScreenOf() relies on 720 px for a
    // view 10 units high, and the demo is registered before its scene is started by name.
    PhysicsDemoTest() {
        engine::Screen::SetSize(1280, 720);
        engine::RegisterPhysicsDemo();
        h.Start("PhysicsDemo");
    }

    // World to screen with y pointing up and the origin at the centre: (0, 2) becomes (640, 504).
    // Used both for touches and for picking pixels.
    static Vector2 ScreenOf(Vector2 world) { return {640.f + 72.f * world.x, 360.f + 72.f * world.y}; }

    // GoogleTest's ASSERT macros need a void function, so a missing object is recorded with EXPECT
    // and the test is then ended by an exception instead of a null dereference.
    static GameObject& Get(const char* name) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        if (!go) throw std::runtime_error(std::string("missing ") + name);
        return *go;
    }

    static Vector2 VelocityOf(GameObject& go) {
        engine::Rigidbody2D* body = go.GetComponent<engine::Rigidbody2D>();
        // Comparisons with NaN are false, so a missing body fails the speed checks instead of
        // passing as a body at rest.
        return body ? body->velocity() : Vector2(NAN, NAN);
    }

    engine::testing::Harness h;
};

TEST_F(PhysicsDemoTest, BodiesFallAndComeToRestOnTheGround) {
    struct Case {
        const char* name;
        float halfHeight;  // of the body as scaled
    };
    const std::vector<Case> cases = {{"Crate0", 0.6f}, {"Crate1", 0.6f}, {"Crate2", 0.6f},
                                     {"Ball0", 0.5f},  {"Ball1", 0.5f},  {"Ball2", 0.45f}};
    std::vector<Vector3> starts;
    // Taken before the run, to show later that the bodies really fell more than 2 units and didn't
    // begin on the ground.
    for (const Case& c : cases) starts.push_back(Get(c.name).transform().position());

    h.RunFor(4.f);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        GameObject& body = Get(cases[i].name);
        const Vector3 at = body.transform().position();
        EXPECT_NEAR(at.y, engine::kPhysicsDemoGroundTop + cases[i].halfHeight, 0.03f) << cases[i].name;
        EXPECT_GT(starts[i].y - at.y, 2.f) << cases[i].name << " fell";
        EXPECT_NEAR(at.x, starts[i].x, 1.f) << cases[i].name << " landed where it fell";
        EXPECT_LT(VelocityOf(body).magnitude(), 0.05f) << cases[i].name;
    }
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

TEST_F(PhysicsDemoTest, TheRocketFliesItsPathGrowingAndShrinkingThenBack) {
    GameObject& rocket = Get("Rocket");
    const Vector3 start = rocket.transform().position();

    // The flight takes 5 s out and 5 s back, so the three runs end at the middle, the far end and
    // home again. The scale is read in the middle because it is back at 0.5 at the far end.
    h.RunFor(2.5f);  // halfway: the grow has peaked
    EXPECT_GT(rocket.transform().localScale().x, 0.75f);
    EXPECT_GT(rocket.transform().position().x, start.x + 4.f);

    h.RunFor(2.5f);  // the end of the path, shrunk back
    EXPECT_NEAR(rocket.transform().position().x, 6.5f, 0.2f);
    EXPECT_NEAR(rocket.transform().position().y, 3.8f, 0.2f);
    EXPECT_NEAR(rocket.transform().localScale().x, 0.5f, 0.05f);

    h.RunFor(5.f);  // the yoyo loop flies it home
    EXPECT_NEAR(rocket.transform().position().x, start.x, 0.3f);
    EXPECT_NEAR(rocket.transform().position().y, start.y, 0.3f);
}

TEST_F(PhysicsDemoTest, ATapDropsAPooledStarThatFallsIsReturnedAndReused) {
    h.Step();
    h.Tap(ScreenOf({0.f, 2.f}));
    ASSERT_EQ(engine::Pools::CountLive(engine::kPhysicsDemoStarPool), 1);
    GameObject* star = GameObject::Find("Star");
    ASSERT_NE(star, nullptr);
    // Keeps hold of this very star across its return to the pool, so the test can tell a reused
    // object from a newly made one.
    engine::Ref<GameObject> first(star);
    EXPECT_NEAR(star->transform().position().x, 0.f, 0.05f);
    EXPECT_NEAR(star->transform().position().y, 2.f, 0.1f);

    h.RunFor(1.f);
    EXPECT_LT(star->transform().position().y, 0.f);  // it falls
    EXPECT_TRUE(star->activeSelf());

    // One second has already passed, so this run ends well after the star's lifetime. Returned
    // means inactive and counted as free, but not destroyed: the reference must still be valid.
    h.RunFor(engine::kPhysicsDemoStarSeconds);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(engine::Pools::CountFree(engine::kPhysicsDemoStarPool), 1);

    h.Tap(ScreenOf({5.f, 1.f}));
    // One live and no free star means the second tap took the pooled one. The checks on the first
    // reference confirm it and its new position.
    EXPECT_EQ(engine::Pools::CountLive(engine::kPhysicsDemoStarPool), 1);
    EXPECT_EQ(engine::Pools::CountFree(engine::kPhysicsDemoStarPool), 0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_NEAR(first->transform().position().x, 5.f, 0.05f);
    EXPECT_NEAR(first->transform().position().y, 1.f, 0.1f);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

TEST_F(PhysicsDemoTest, AStarTakenBackWhileFallingRestartsStillAndLivesItsFullTime) {
    h.Step();
    h.Tap(ScreenOf({-2.f, 4.f}));
    engine::Ref<GameObject> star(GameObject::Find("Star"));
    ASSERT_TRUE(star);
    h.RunFor(0.6f);
    ASSERT_LT(VelocityOf(*star).y, -3.f);  // falling fast
    // Returned about 0.6 s into its life, by hand and ahead of the timed return. That return would
    // come due about 0.6 s before the second drop's own end, so if it were still pending it would
    // fall inside the next long run.
    engine::Pools::Despawn(*star);
    h.Step();

    h.Tap(ScreenOf({3.f, 4.f}));
    ASSERT_TRUE(star);
    ASSERT_TRUE(star->activeSelf());
    // The old fall speed is not carried over into the new drop.
    EXPECT_GT(VelocityOf(*star).y, -1.f);
    // The first drop's return call does not cut the second one short.
    h.RunFor(engine::kPhysicsDemoStarSeconds - 0.3f);
    EXPECT_TRUE(star->activeSelf());
    // The two runs together pass the star's lifetime by 0.3 s, so it must be gone by now. Together
    // with the check before, this pins the end to a window of 0.6 s.
    h.RunFor(0.6f);
    EXPECT_FALSE(star->activeSelf());
}

TEST_F(PhysicsDemoTest, ADraggedCrateFollowsTheFingerAndFallsBackWhenLetGo) {
    // Lets the crate settle, so that its position is the same when it is read and when the finger
    // comes down on it.
    h.RunFor(3.f);
    GameObject& crate = Get("Crate2");
    const Vector3 rest = crate.transform().position();
    const int starsBefore = engine::Pools::CountLive(engine::kPhysicsDemoStarPool);

    h.PointerDown(ScreenOf({rest.x, rest.y}));
    const int steps = 20;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        // The finger goes 1.5 right and 3 up in 20 equal moves of 0.075 and 0.15 units, as a drag
        // and not as one jump.
        h.PointerMove(ScreenOf({rest.x + 1.5f * t, rest.y + 3.f * t}));
    }
    // Gives the crate a few frames to catch up with the last finger position.
    h.Step(3);
    EXPECT_NEAR(crate.transform().position().x, rest.x + 1.5f, 0.1f);
    EXPECT_NEAR(crate.transform().position().y, rest.y + 3.f, 0.1f);

    h.PointerUp(ScreenOf({rest.x + 1.5f, rest.y + 3.f}));
    h.RunFor(2.f);
    EXPECT_NEAR(crate.transform().position().x, rest.x + 1.5f, 0.3f);
    EXPECT_NEAR(crate.transform().position().y, engine::kPhysicsDemoGroundTop + 0.6f, 0.03f);
    // A drag is no tap: no star was dropped.
    EXPECT_EQ(engine::Pools::CountLive(engine::kPhysicsDemoStarPool), starsBefore);
}

TEST_F(PhysicsDemoTest, TheScreenshotShowsSkyGroundBodiesAndAStar) {
    h.RunFor(3.f);
    h.Tap(ScreenOf({-6.f, 3.5f}));
    // A few frames let the new star appear in the picture. From here to the last probe no step
    // runs, so the positions read below still match the captured frame.
    h.Step(4);
    const std::filesystem::path file = h.dataDir() / "physics_demo.png";
    ASSERT_TRUE(h.Screenshot(file.string()));
    ASSERT_TRUE(std::filesystem::exists(file));
    // When the variable is set, the picture is also copied to the path it holds, replacing an
    // older copy, for a look by eye.
    if (const char* keep = std::getenv("STARPORT_KEEP_PHYSICS_SHOT")) {
        std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    }

    std::vector<engine::Color32> pixels;
    int width = 0;
    int height = 0;
    // The colours are checked on the frame's pixels in memory; the PNG is tested just for being
    // written.
    ASSERT_TRUE(engine::FrameRenderer::ReadLastFrame(pixels, width, height));
    ASSERT_EQ(width, 1280);
    auto pixelAt = [&](Vector2 world) {
        const Vector2 s = ScreenOf(world);
        // Rows are stored one after another, with row 0 at the bottom, as ScreenOf() counts y
        // upwards. World (0, -1) is pixel (640, 288), index 288 * 1280 + 640 = 369280.
        return pixels[static_cast<std::size_t>(s.y) * width + static_cast<std::size_t>(s.x)];
    };
    struct Probe {
        const char* what;
        Vector2 world;
        engine::Color32 expected;
    };
    const Vector3 crate = Get("Crate1").transform().position();
    const Vector3 star = Get("Star").transform().position();
    // Points are chosen inside flat areas. The crate is probed 0.45 from its centre, which is
    // still 0.15 within its half width of 0.6.
    const std::vector<Probe> probes = {
        {"sky", {0.f, -1.f}, {0x8F, 0xD3, 0xFF, 255}},
        {"grass", {0.f, engine::kPhysicsDemoGroundTop - 0.8f}, {0x6A, 0xB8, 0x5F, 255}},
        {"crate body", {crate.x + 0.45f, crate.y}, {0xFF, 0x8C, 0x42, 255}},
        {"star", {star.x, star.y}, {0xFF, 0xC8, 0x3D, 255}},
    };
    for (const Probe& p : probes) {
        const engine::Color32 got = pixelAt(p.world);
        // A tolerance of 6 per channel absorbs small differences in rendering while keeping the
        // four expected colours apart.
        EXPECT_NEAR(got.r, p.expected.r, 6) << p.what;
        EXPECT_NEAR(got.g, p.expected.g, 6) << p.what;
        EXPECT_NEAR(got.b, p.expected.b, 6) << p.what;
    }
}

}  // namespace
