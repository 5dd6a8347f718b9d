/*
 * Checks particle emission, play state, simulation and drawing by stepping a known number of
 * frames and then reading the system back. A test makes a harness first, adjusts a def, adds the
 * system through MakeSystem, and then either lets it emit by itself or calls Emit to get an exact
 * number of particles. Expected counts come from frames / 60 times the rate, plus the bursts that
 * have come due. The drawing tests send the system through a recording device and measure the
 * quads it was given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/testing/harness.hpp"
#include "tests/engine/particles/recording_device.hpp"

namespace {

using engine::ParticleSystem;
using engine::ParticleSystemDef;
using engine::Vector3;

// Frames are 1/60 s in the harness.
constexpr int kFramesPerSecond = 60;

// A def that emits nothing by itself and keeps particles for a long time, for cases to change.
ParticleSystemDef QuietDef() {
    // The longest run here is 180 frames, or 3 s, so a 100 s lifetime means no particle dies
    // unless a case shortens it, and the live count equals the number emitted. The 10 s cycle
    // likewise does not wrap unless a case sets a shorter duration.
    ParticleSystemDef def;
    def.rateOverTime = 0.f;
    def.startLifetime = 100.f;
    def.startSpeed = 0.f;
    def.duration = 10.f;
    return def;
}

// Adds the system to a new object, under the given parent or with none when it is null. Unless the
// def turns playOnAwake off, the returned system is already playing, so callers need no Play
// before stepping.
ParticleSystem& MakeSystem(const ParticleSystemDef& def, const std::string& name = "Particles",
                           engine::Transform* parent = nullptr) {
    auto& go = parent ? engine::GameObject::Create(name, parent) : engine::GameObject::Create(name);
    return go.AddComponent<ParticleSystem>(def);
}

// One row of the emission table: a change to the quiet def, how long to run it, and how many
// particles must then be alive.
struct EmissionCase {
    const char* name;
    // Gets a fresh QuietDef, so a row states just the settings it is about.
    std::function<void(ParticleSystemDef&)> setUp;
    int frames;
    int expected;
};

TEST(ParticleSystem, EmitsByRateBurstsAndCapOverKnownTime) {
    // Burst rows stay clear of the exact due time: for a burst at 0.5 s, 24 frames is 0.4 s and 36
    // frames is 0.6 s, so rounding in the summed frame time can't change the result.
    const std::vector<EmissionCase> cases = {
        {"rate 10/s over 1 s", [](ParticleSystemDef& d) { d.rateOverTime = 10.f; }, 60, 10},
        {"rate 10/s over 0.5 s", [](ParticleSystemDef& d) { d.rateOverTime = 10.f; }, 30, 5},
        {"rate 7.5/s over 2 s", [](ParticleSystemDef& d) { d.rateOverTime = 7.5f; }, 120, 15},
        {"burst not yet due", [](ParticleSystemDef& d) { d.bursts = {{0.5f, 7}}; }, 24, 0},
        {"burst after its time", [](ParticleSystemDef& d) { d.bursts = {{0.5f, 7}}; }, 36, 7},
        {"burst at 0 comes in the first frame", [](ParticleSystemDef& d) { d.bursts = {{0.f, 4}}; }, 1, 4},
        {"two bursts, listed out of order",
         [](ParticleSystemDef& d) { d.bursts = {{0.8f, 2}, {0.2f, 3}}; }, 60, 5},
        {"looping burst repeats every cycle",
         [](ParticleSystemDef& d) {
             // 150 frames is 2.5 s, so cycles begin at 0, 1 and 2 s and the burst of 3 comes three
             // times, making 9.
             d.duration = 1.f;
             d.bursts = {{0.f, 3}};
         },
         150, 9},
        {"non-looping system emits one cycle only",
         [](ParticleSystemDef& d) {
             // Runs for 3 s but emits during the first second alone: 10 and not 30.
             d.duration = 1.f;
             d.looping = false;
             d.rateOverTime = 10.f;
         },
         180, 10},
        {"start delay holds emission back",
         [](ParticleSystemDef& d) {
             // Of the 1 s run, 0.5 s is delay, which leaves 0.5 s at 10/s, or 5 particles.
             d.startDelay = 0.5f;
             d.rateOverTime = 10.f;
         },
         60, 5},
        {"maxParticles caps rate", [](ParticleSystemDef& d) {
             // The rate alone would give 1000 in this second. Nothing dies in that time, so no
             // room is freed and the count stays at 25.
             d.rateOverTime = 1000.f;
             d.maxParticles = 25;
         }, 60, 25},
        {"maxParticles caps bursts", [](ParticleSystemDef& d) {
             // A burst larger than the cap is cut to what fits; the other 38 do not turn up in
             // later frames.
             d.bursts = {{0.f, 50}};
             d.maxParticles = 12;
         }, 10, 12},
        {"prewarm starts with a cycle's worth",
         [](ParticleSystemDef& d) {
             // Zero frames are stepped, so the 10 particles (2 s at 5/s) must be there as soon as
             // the system has been added.
             d.prewarm = true;
             d.duration = 2.f;
             d.rateOverTime = 5.f;
         },
         0, 10},
    };
    for (const EmissionCase& c : cases) {
        // A new harness per row keeps the error count below to this row's own def.
        engine::testing::Harness h;
        ParticleSystemDef def = QuietDef();
        c.setUp(def);
        ParticleSystem& system = MakeSystem(def);
        h.Step(c.frames);
        // The row's name is streamed into the message because all rows fail at the same line.
        EXPECT_EQ(system.particleCount(), c.expected) << c.name;
        EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0) << c.name;
    }
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLifetime) {
    engine::testing::Harness h;
    ParticleSystemDef def = QuietDef();
    def.playOnAwake = false;
    def.startLifetime = 0.5f;
    ParticleSystem& system = MakeSystem(def);
    // Emit works on a system that was not started, and what it adds still ages and dies during
    // later steps.
    system.Emit(5);
    EXPECT_EQ(system.particleCount(), 5);
    EXPECT_TRUE(system.IsAlive());
    h.Step(24);  // 0.4 s
    EXPECT_EQ(system.particleCount(), 5);
    // Checks the age as well as the count, since five live particles alone would not show that
    // time is passing for them.
    EXPECT_NEAR(system.particles().front().age, 0.4f, 1e-4f);
    h.Step(12);  // 0.6 s
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystem, StopEndsEmissionAndLetsParticlesDie) {
    engine::testing::Harness h;
    ParticleSystemDef def = QuietDef();
    def.rateOverTime = 20.f;
    def.startLifetime = 1.f;
    ParticleSystem& system = MakeSystem(def);
    // Half a second at 20/s gives 10 particles, the oldest about 0.5 s old, which leaves time to
    // look at them after Stop before the 1 s lifetime ends.
    h.Step(30);
    ASSERT_TRUE(system.isPlaying());
    const int before = system.particleCount();
    ASSERT_EQ(before, 10);

    system.Stop();
    EXPECT_TRUE(system.isStopped());
    EXPECT_FALSE(system.isPlaying());
    EXPECT_FALSE(system.isEmitting());
    EXPECT_EQ(system.particleCount(), before) << "Stop keeps the live particles";
    // 0.1 s more would have added 2 particles had emission gone on, and the oldest is still only
    // about 0.6 s old.
    h.Step(6);
    EXPECT_EQ(system.particleCount(), before) << "none was old enough to die, none is new";
    EXPECT_TRUE(system.IsAlive());
    // Now 1.1 s have passed since Stop, longer than the lifetime, so even the last particle
    // emitted is gone.
    h.Step(kFramesPerSecond);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.IsAlive());

    // Stop with clear empties at once; Play starts a fresh cycle.
    system.Play();
    h.Step(30);
    EXPECT_EQ(system.particleCount(), 10);
    // The first argument includes the children, the second removes the live particles instead of
    // letting them run out.
    system.Stop(true, true);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystem, NonLoopingSystemPlaysUntilItsLastParticleDies) {
    engine::testing::Harness h;
    ParticleSystemDef def = QuietDef();
    def.duration = 0.5f;
    def.looping = false;
    def.startLifetime = 1.f;
    def.bursts = {{0.f, 3}};
    ParticleSystem& system = MakeSystem(def);
    // At 0.75 s the 0.5 s cycle has ended but the burst from time 0 still has 0.25 s to live.
    // isEmitting turns false with the cycle, while isPlaying holds until the particles are gone.
    h.Step(45);  // the cycle is over, the particles are not
    EXPECT_FALSE(system.isEmitting());
    EXPECT_TRUE(system.isPlaying());
    EXPECT_TRUE(system.IsAlive());
    // Reaches 1.25 s, past the 1 s lifetime. The system goes to stopped by itself, with no call to
    // Stop.
    h.Step(30);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_TRUE(system.isStopped());
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystem, ClearRemovesParticlesAndEmissionGoesOn) {
    engine::testing::Harness h;
    ParticleSystemDef def = QuietDef();
    def.rateOverTime = 10.f;
    ParticleSystem& system = MakeSystem(def);
    h.Step(60);
    ASSERT_EQ(system.particleCount(), 10);
    system.Clear();
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_TRUE(system.isPlaying());
    // Clear does not touch the play state or the rate, so half a second adds 5 again.
    h.Step(30);
    EXPECT_EQ(system.particleCount(), 5);
}

TEST(ParticleSystem, PauseFreezesEverythingUntilPlay) {
    engine::testing::Harness h;
    ParticleSystemDef def = QuietDef();
    def.rateOverTime = 10.f;
    // Particles need a speed here, or an unchanged position would say nothing about the pause.
    def.startSpeed = 2.f;
    def.shape.type = engine::ParticleShapeType::Point;
    ParticleSystem& system = MakeSystem(def);
    h.Step(30);
    ASSERT_EQ(system.particleCount(), 5);
    // Copied by value, because a reference into the live particles would be compared with itself
    // later.
    const Vector3 firstPosition = system.particles().front().position;
    const float cycleTime = system.time();

    system.Pause();
    EXPECT_TRUE(system.isPaused());
    EXPECT_TRUE(system.IsAlive());
    h.Step(60);
    EXPECT_EQ(system.particleCount(), 5);
    EXPECT_EQ(system.particles().front().position, firstPosition);
    EXPECT_FLOAT_EQ(system.time(), cycleTime);

    system.Play();
    EXPECT_TRUE(system.isPlaying());
    // 5 from before the pause plus 5 from this half second. The 60 paused frames add nothing,
    // neither at the time nor as a catch-up after Play.
    h.Step(30);
    EXPECT_EQ(system.particleCount(), 10) << "the paused cycle went on, not a new one";
    EXPECT_GT(system.particles().front().position.y, firstPosition.y);
}

TEST(ParticleSystem, ScaledTimeDrivesTheSimulation) {
    engine::testing::Harness h;
    ParticleSystemDef def = QuietDef();
    def.rateOverTime = 10.f;
    ParticleSystem& system = MakeSystem(def);
    // With scale 0 a full second of frames passes no time for the system, so not one particle
    // comes.
    engine::Time::SetTimeScale(0.f);
    h.Step(60);
    EXPECT_EQ(system.particleCount(), 0);
    engine::Time::SetTimeScale(2.f);
    // 30 frames at double speed count as 1 s, hence 10 particles and not 5.
    h.Step(30);
    EXPECT_EQ(system.particleCount(), 10);
    // The scale is set through a static call and not on the harness, so it is put back before
    // other tests run.
    engine::Time::SetTimeScale(1.f);
}

// One row of the family table: a call on the parent and who must be playing afterwards.
struct FamilyCase {
    const char* name;
    std::function<void(ParticleSystem& parent)> act;
    // childPlaying holds for both the child and the grandchild; the inactive child has its own
    // flag.
    bool parentPlaying, childPlaying, inactiveChildPlaying;
};

TEST(ParticleSystem, PlayAndStopReachActiveChildren) {
    const std::vector<FamilyCase> cases = {
        {"Play reaches children", [](ParticleSystem& p) { p.Play(); }, true, true, false},
        {"Play(false) plays the parent alone", [](ParticleSystem& p) { p.Play(false); }, true, false, false},
        {"Stop reaches children",
         [](ParticleSystem& p) {
             // Nothing plays on awake here, so without this Play the row would pass even if Stop
             // did nothing.
             p.Play();
             p.Stop();
         },
         false, false, false},
        {"Stop(false) leaves children playing",
         [](ParticleSystem& p) {
             // Play starts the whole active family and Stop(false) then halts the parent alone, so
             // the children are left playing.
             p.Play();
             p.Stop(false);
         },
         false, true, false},
        {"Pause reaches children",
         [](ParticleSystem& p) {
             // A paused system does not count as playing, so the flags read the same as after
             // Stop.
             p.Play();
             p.Pause();
         },
         false, false, false},
    };
    for (const FamilyCase& c : cases) {
        engine::testing::Harness h;
        ParticleSystemDef def = QuietDef();
        def.playOnAwake = false;
        ParticleSystem& parent = MakeSystem(def, "Parent");
        ParticleSystem& middle = MakeSystem(def, "Middle", &parent.transform());
        // Hangs below the middle system, so the calls must go down the whole tree and not just one
        // level.
        ParticleSystem& child = MakeSystem(def, "Grandchild", &middle.transform());
        ParticleSystem& hidden = MakeSystem(def, "Hidden", &parent.transform());
        // Deactivated before the call under test, so that Play has to skip it.
        hidden.gameObject().SetActive(false);
        c.act(parent);
        EXPECT_EQ(parent.isPlaying(), c.parentPlaying) << c.name;
        EXPECT_EQ(middle.isPlaying(), c.childPlaying) << c.name;
        EXPECT_EQ(child.isPlaying(), c.childPlaying) << c.name << " (grandchild)";
        EXPECT_EQ(hidden.isPlaying(), c.inactiveChildPlaying) << c.name << " (inactive child)";
    }
}

TEST(ParticleSystem, IsAliveWithChildrenLooksAtChildParticles) {
    engine::testing::Harness h;
    ParticleSystemDef def = QuietDef();
    def.playOnAwake = false;
    def.startLifetime = 0.5f;
    ParticleSystem& parent = MakeSystem(def, "Parent");
    ParticleSystem& child = MakeSystem(def, "Child", &parent.transform());
    child.Emit(2);
    // The parent has no particles of its own. By default IsAlive counts the child's two, and with
    // false it looks at the parent alone.
    EXPECT_TRUE(parent.IsAlive());
    EXPECT_FALSE(parent.IsAlive(false));
    // Clear reaches the children as well, which is why the child ends up empty.
    parent.Clear();
    EXPECT_EQ(child.particleCount(), 0);
    EXPECT_FALSE(parent.IsAlive());
}

TEST(ParticleSystem, SameSeedGivesTheSameParticles) {
    auto run = [] {
        engine::testing::Harness h;
        // Seeds inside the lambda, so both runs start from the same random state and not from
        // where the first one ended.
        engine::Random::InitState(99);
        ParticleSystemDef def;
        def.rateOverTime = 30.f;
        // Two-value settings leave speed, size and lifetime to random draws; with fixed values
        // there would be less for the seed to decide.
        def.startSpeed = {1.f, 3.f};
        def.startSize = {0.1f, 0.4f};
        def.startLifetime = {0.5f, 2.f};
        def.gravityModifier = 0.3f;
        ParticleSystem& system = MakeSystem(def);
        h.Step(50);
        std::vector<Vector3> positions;
        // Copies the positions out, since the harness and the system end with the lambda.
        for (const auto& p : system.particles()) positions.push_back(p.position);
        return positions;
    };
    const std::vector<Vector3> first = run();
    // Two empty runs would compare equal and prove nothing.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(), first);
}

// One row of the shape table; holds must be true for every particle emitted from the shape.
struct ShapeCase {
    const char* name;
    engine::ParticleShape shape;
    std::function<bool(const ParticleSystem::Particle&)> holds;
};

TEST(ParticleSystem, ShapesPlaceAndAimParticles) {
    constexpr float kEps = 1e-3f;
    const std::vector<ShapeCase> cases = {
        {"point: centre, straight up", {.type = engine::ParticleShapeType::Point},
         [](const auto& p) { return p.position == Vector3::zero() && std::fabs(p.velocity.x) < kEps && p.velocity.y > 0; }},
        {"circle rim: at the radius, moving outwards",
         {.type = engine::ParticleShapeType::Circle, .radius = 2.f},
         [](const auto& p) {
             // r is the distance from the centre and along is the part of the velocity that points
             // outwards. At speed 1, along reaches 1 only when the motion is fully radial:
             // position (0, 2) with velocity (0, 1) gives r = 2 and along = 2 / 2 = 1.
             const float r = std::hypot(p.position.x, p.position.y);
             const float along = (p.position.x * p.velocity.x + p.position.y * p.velocity.y) / r;
             return std::fabs(r - 2.f) < kEps && std::fabs(along - 1.f) < kEps;
         }},
        {"circle quarter arc: upper right only",
         {.type = engine::ParticleShapeType::Circle, .radius = 1.f, .arc = 90.f},
         [](const auto& p) { return p.position.x >= -kEps && p.position.y >= -kEps; }},
        {"cone: along +y within its angle",
         {.type = engine::ParticleShapeType::Cone, .radius = 0.5f, .angle = 30.f},
         [](const auto& p) {
             // Angle from +y in degrees, with left and right folded together by fabs. A velocity
             // of (0.5, 0.866) gives 30.
             const float angle = std::atan2(std::fabs(p.velocity.x), p.velocity.y) * 57.29578f;
             return angle <= 30.f + kEps && std::fabs(p.position.x) <= 0.5f + kEps && p.position.y == 0.f;
         }},
        {"box: inside the box",
         {.type = engine::ParticleShapeType::Box, .boxSize = {4.f, 2.f}},
         [](const auto& p) { return std::fabs(p.position.x) <= 2.f + kEps && std::fabs(p.position.y) <= 1.f + kEps; }},
        {"sphere: inside the disc",
         {.type = engine::ParticleShapeType::Sphere, .radius = 1.5f},
         [](const auto& p) { return std::hypot(p.position.x, p.position.y) <= 1.5f + kEps; }},
    };
    for (const ShapeCase& c : cases) {
        engine::testing::Harness h;
        ParticleSystemDef def = QuietDef();
        def.playOnAwake = false;
        def.startSpeed = 1.f;
        def.shape = c.shape;
        ParticleSystem& system = MakeSystem(def);
        // No step follows, so the checks see particles exactly where and how they were emitted.
        system.Emit(200);
        ASSERT_EQ(system.particleCount(), 200) << c.name;
        // Counts the misfits, so a broken shape gives one message with a number instead of up to
        // 200 messages.
        int broken = 0;
        for (const auto& p : system.particles()) broken += c.holds(p) ? 0 : 1;
        EXPECT_EQ(broken, 0) << c.name;
    }
}

TEST(ParticleSystem, GravityPullsDownInWorldUnits) {
    engine::testing::Harness h;
    ParticleSystemDef def = QuietDef();
    def.playOnAwake = false;
    def.gravityModifier = 2.f;
    ParticleSystem& system = MakeSystem(def);
    system.Emit(1);
    // Start speed is 0, so after 1 s the velocity is gravity's alone: 2 * 9.81 = 19.62 downwards.
    h.Step(60);
    EXPECT_NEAR(system.particles().front().velocity.y, -2.f * 9.81f, 1e-2f);
    EXPECT_NEAR(system.particles().front().velocity.x, 0.f, 1e-5f);
}

// Draws with a plain mapping: 100 pixels per world unit, origin at the world origin.
std::vector<engine::QuadDraw> Draw(const ParticleSystem& system) {
    particles_test::RecordingDevice device;
    // y is not flipped as it would be on a screen, so a world point (1, 2) lands at (100, 200).
    system.DrawParticles(device, [](const Vector3& w) { return engine::Vector2{w.x * 100.f, w.y * 100.f}; });
    return device.quads;
}

// The midpoint of two opposite corners, which stays the centre even if the quad is turned. Corners
// (80, 180) and (120, 220) give (100, 200).
engine::Vector2 Centre(const engine::QuadDraw& q) {
    return {(q.corners[0].x + q.corners[2].x) * 0.5f, (q.corners[0].y + q.corners[2].y) * 0.5f};
}

TEST(ParticleSystem, DrawsOneQuadPerParticleWithOverLifetimeSizeAndColour) {
    engine::testing::Harness h;
    ParticleSystemDef def = QuietDef();
    def.playOnAwake = false;
    def.startLifetime = 1.f;
    def.startSize = 0.4f;
    def.startColor = engine::Color(1.f, 0.5f, 0.f, 1.f);
    def.shape.type = engine::ParticleShapeType::Point;
    // The expected width of 40 pixels at age 0 is 0.4 * 1 * 100, so the key at time 0 must be
    // found although it is listed second.
    def.sizeOverLifetime.keys = {{1.f, 0.f}, {0.f, 1.f}};  // out of order on purpose
    def.colorOverLifetime.keys = {{0.f, engine::Color::white()}, {1.f, engine::Color(1.f, 1.f, 1.f, 0.f)}};
    ParticleSystem& system = MakeSystem(def);
    system.gameObject().transform().SetPosition({1.f, 2.f, 0.f});
    system.Emit(3);

    std::vector<engine::QuadDraw> quads = Draw(system);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_NEAR(Centre(quads[0]).x, 100.f, 1e-3f);
    EXPECT_NEAR(Centre(quads[0]).y, 200.f, 1e-3f);
    // Corners 0 and 1 share a horizontal edge while the quad is not rotated, so their x difference
    // is its width.
    EXPECT_NEAR(quads[0].corners[1].x - quads[0].corners[0].x, 40.f, 1e-3f);
    // The start colour is multiplied by the colour over lifetime: 0.5 * 1 for green.
    EXPECT_FLOAT_EQ(quads[0].color.g, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].color.a, 1.f);
    ASSERT_NE(quads[0].texture, nullptr) << "no sprite draws the default dot";

    // At half the 1 s lifetime both curves give 0.5, so the width falls to 20 pixels and alpha to
    // 0.5. The tolerances are wider because the age is a sum of frame times.
    h.Step(30);  // half-way through life
    quads = Draw(system);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_NEAR(quads[0].corners[1].x - quads[0].corners[0].x, 20.f, 0.5f);
    EXPECT_NEAR(quads[0].color.a, 0.5f, 0.01f);
}

TEST(ParticleSystem, LocalParticlesFollowTheTransformWorldParticlesStay) {
    for (auto space : {engine::ParticleSimulationSpace::Local, engine::ParticleSimulationSpace::World}) {
        engine::testing::Harness h;
        ParticleSystemDef def = QuietDef();
        def.playOnAwake = false;
        def.simulationSpace = space;
        def.shape.type = engine::ParticleShapeType::Point;
        ParticleSystem& system = MakeSystem(def);
        system.Emit(1);
        // Moved after the emission and with no step before drawing: a local particle must take the
        // new transform at draw time (3 * 100 = 300), while a world one stays at 0.
        system.transform().SetPosition({3.f, 0.f, 0.f});
        const float expectedX = space == engine::ParticleSimulationSpace::Local ? 300.f : 0.f;
        const std::vector<engine::QuadDraw> quads = Draw(system);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(Centre(quads[0]).x, expectedX, 1e-3f);
        // Bounds are in world units, so they are scaled to compare with the same pixel value.
        EXPECT_NEAR(system.bounds().center.x * 100.f, expectedX, 1e-3f);
    }
}

TEST(ParticleSystem, BadSettingsAreRepairedWithAnError) {
    engine::testing::Harness h;
    ParticleSystemDef def = QuietDef();
    def.duration = 0.f;
    def.rateOverTime = -5.f;
    def.maxParticles = -1;
    ParticleSystem& system = MakeSystem(def);
    // The def is read back from the system, since the repair is made there. Duration just has to
    // become positive; the negative rate and cap both become 0.
    EXPECT_GT(system.def().duration, 0.f);
    EXPECT_EQ(system.def().rateOverTime, 0.f);
    EXPECT_EQ(system.def().maxParticles, 0);
    // One error for each of the three bad settings, logged before a single frame is stepped.
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 3);
    h.Step(10);  // a zero-length cycle must not hang the frame
    EXPECT_EQ(system.particleCount(), 0);
}

TEST(ParticleSystem, DeactivationClearsAndActivationPlaysAgain) {
    engine::testing::Harness h;
    ParticleSystemDef def = QuietDef();
    def.rateOverTime = 10.f;
    ParticleSystem& system = MakeSystem(def);
    h.Step(30);
    ASSERT_GT(system.particleCount(), 0);
    // Deactivation takes effect inside the call, so the particles are gone with no step in
    // between.
    system.gameObject().SetActive(false);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_TRUE(system.isStopped());
    system.gameObject().SetActive(true);
    EXPECT_TRUE(system.isPlaying());
    // Activation starts a new cycle at 0, unlike Play after Pause, which goes on from the old
    // time.
    EXPECT_FLOAT_EQ(system.time(), 0.f);
}

}  // namespace
