// Effect spawners and traces at 60 frames per second: the launch rhythm of the chains, their end,
// the traces' flights and disappearance, the path painter and the self-removing particle effect.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/render/lines/trail_renderer.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "toolkit/effects/effects_controller.hpp"
#include "toolkit/effects/path_renderer.hpp"
#include "toolkit/effects/trace_controller.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

// Counts exact matches on the object name, so the templates "Comet" and "Spark" are not counted
// with their "(Clone)" copies, and several copies sharing one name each add one.
int CountNamed(const std::string& name) {
    int n = 0;
    for (auto* trace : engine::FindObjectsOfType<engine::Transform>()) {
        if (trace->gameObject().name == name) ++n;
    }
    return n;
}

// A one-shot system: five particles at time 0, each living 0.5 s, and no loop. It is therefore
// spent about half a second after it starts, which the self-removal test relies on when it waits
// 1.2 s.
engine::ParticleSystemDef BurstDef() {
    engine::ParticleSystemDef def;
    def.duration = 0.5f;
    def.looping = false;
    def.startLifetime = {0.5f};
    def.bursts = {{.time = 0.f, .count = 5}};
    return def;
}

// Every test gets the same small scene: a trace template and a particle template as live objects,
// a start point at x = -5, and a path along y = 2 that ends at (2, 2). The tests recognise
// launches by the "(Clone)" names the copies carry.
class SpawnersTest : public ::testing::Test {
protected:
    SpawnersTest() {
        h.Start("SpawnersScene");
        comet = &GameObject::Create("Comet").AddComponent<TraceController>();
        comet->gameObject().AddComponent<engine::SpriteRenderer>();
        spark = &GameObject::Create("Spark").AddComponent<engine::ParticleSystem>(BurstDef());
        // The template is stopped so that it does not play in the scene itself. A copy that is
        // alive later therefore shows that launching starts the effect.
        spark->Stop();
        start = &GameObject::Create("Start").transform();
        start->SetPosition({-5, 0, 0});
        for (int i = 0; i < 3; ++i) {
            auto& point = GameObject::Create("P").transform();
            point.SetPosition({static_cast<float>(i), 2.f, 0.f});
            path.emplace_back(&point);
        }
    }

    // Builds a spawner with both chains supplied. The three path lists are equal, so the expected
    // flight is the same whichever list is picked.
    EffectsController& Controller() {
        GameObject& go = GameObject::Create("Spawner");
        // The object is inactive while its fields are filled, so the begin hook starts the chains
        // only after the templates and paths are in place. With empty lists the chains would stop
        // with an error, as a later test shows.
        go.SetActive(false);
        auto& spawner = go.AddComponent<EffectsController>();
        spawner.trails = {comet};
        spawner.particles = {spark};
        spawner.trailOne = spawner.trailTwo = spawner.trailThree = path;
        spawner.particlePositions = {start};
        spawner.spawnPosition = start;
        spawner.time = 1.f;
        go.SetActive(true);
        return spawner;
    }

    // Frames (from now) at which the number of copies named `name` grew, over `frames` frames.
    std::vector<int> LaunchFrames(const std::string& name, int frames) {
        std::vector<int> at;
        // Copies that already exist form the baseline and are not reported as launches.
        int count = CountNamed(name);
        for (int f = 1; f <= frames; ++f) {
            h.Step(1);
            const int now = CountNamed(name);
            // A frame in which two copies appear is listed twice. When copies vanish the loop does
            // nothing and the count falls with them, so the next launch is still seen.
            for (int i = count; i < now; ++i) at.push_back(f);
            count = now;
        }
        return at;
    }

    // The harness is declared first, so it is constructed before the other members and destroyed
    // after them. The pointers below it do not own the scene objects and dangle once a test lets
    // such an object be destroyed.
    engine::testing::Harness h;
    TraceController* comet = nullptr;
    engine::ParticleSystem* spark = nullptr;
    engine::Transform* start = nullptr;
    TransformList path;
};

TEST_F(SpawnersTest, FirstLaunchesComeOnTheFrameAfterTheBeginThenEveryEightToFifteenSeconds) {
    Controller();
    // The begin hook takes a frame of its own, and even a wait of 0 s resumes only in the next
    // one. Hence no copy exists yet and the first launch falls in frame 1 of the loop below.
    h.Step(1);  // the begin hook: both chains wait 0 s
    EXPECT_EQ(CountNamed("Comet (Clone)"), 0);
    EXPECT_EQ(CountNamed("Spark (Clone)"), 0);
    std::vector<int> comets;
    std::vector<int> sparks;
    int cometCount = 0, sparkCount = 0;
    for (int f = 1; f <= 60 * 50; ++f) {
        h.Step(1);
        // The counter only rises, so this works because launched copies stay in the scene. If one
        // were removed, the next launch would merely refill the count and go unrecorded.
        for (int n = CountNamed("Comet (Clone)"); cometCount < n; ++cometCount) comets.push_back(f);
        for (int n = CountNamed("Spark (Clone)"); sparkCount < n; ++sparkCount) sparks.push_back(f);
    }
    for (const auto* launches : {&comets, &sparks}) {
        // The run lasts 3000 frames. Even with the longest gap of 901 frames, launches fall no
        // later than frames 1, 902, 1803 and 2704, so four are certain.
        ASSERT_GE(launches->size(), 4u);
        EXPECT_EQ(launches->front(), 1);
        for (std::size_t i = 1; i < launches->size(); ++i) {
            const int gap = (*launches)[i] - (*launches)[i - 1];
            EXPECT_GE(gap, 8 * 60) << i;
            // 15 s is 900 frames. One more is allowed because a wait can only end on a whole
            // frame, at or after its time.
            EXPECT_LE(gap, 15 * 60 + 1) << i;
        }
    }
    // The two chains draw their own pauses.
    EXPECT_NE(comets, sparks);
}

TEST_F(SpawnersTest, ClearingNeedEffectsWhileWaitingGivesOneMoreLaunchPerChain) {
    EffectsController& spawner = Controller();
    h.Step(2);
    ASSERT_EQ(CountNamed("Comet (Clone)"), 1);
    ASSERT_EQ(CountNamed("Spark (Clone)"), 1);
    // The copied effect plays where it was put.
    auto* effect = GameObject::Find("Spark (Clone)")->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(effect->IsAlive());
    EXPECT_EQ(effect->transform().position(), start->position());
    // The flag does not cut short a pause that is already running. Each chain finishes its wait,
    // launches once more and then ends.
    spawner.SetNeedEffects(false);
    EXPECT_FALSE(spawner.NeedEffects());
    // 16 s exceeds the longest pause of 15 s, so the last launch must have happened by now. The
    // following 40 s would hold at least two more if the chain were still running.
    h.RunFor(16.f);
    EXPECT_EQ(CountNamed("Comet (Clone)"), 2);
    h.RunFor(40.f);
    EXPECT_EQ(CountNamed("Comet (Clone)"), 2);
    // Setting it again does not restart the chains.
    spawner.SetNeedEffects(true);
    h.RunFor(20.f);
    EXPECT_EQ(CountNamed("Comet (Clone)"), 2);
}

TEST_F(SpawnersTest, TracesFlyFromTheSpawnPointAndStayAtTheirLastPoint) {
    Controller();
    h.Step(2);
    GameObject* trace = GameObject::Find("Comet (Clone)");
    ASSERT_NE(trace, nullptr);
    // The copy has had about one frame of its flight, so it must still be within one unit of x =
    // -5.
    EXPECT_LT(trace->transform().position().x, -4.f);  // at the spawn point, just leaving
    h.RunFor(1.5f);
    EXPECT_NEAR(trace->transform().position().x, 2.f, 1e-3f);
    EXPECT_NEAR(trace->transform().position().y, 2.f, 1e-3f);
    h.RunFor(5.f);
    // About 6.5 s have passed since the launch, less than the shortest pause of 8 s. The object
    // found is therefore still the first copy and not a later one.
    EXPECT_NE(GameObject::Find("Comet (Clone)"), nullptr);
}

TEST_F(SpawnersTest, EmptyTemplateListsStopTheirChainWithAnError) {
    GameObject& go = GameObject::Create("Spawner");
    go.SetActive(false);
    auto& spawner = go.AddComponent<EffectsController>();
    spawner.spawnPosition = start;
    spawner.trailOne = path;  // trailTwo and trailThree stay empty; no templates at all
    go.SetActive(true);
    h.RunFor(20.f);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "EffectsController.GenerateEffect: nothing to pick from"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "EffectsController.GenerateParitcle: nothing to pick from"));
    // Exactly two errors in 20 s means that each chain reported once and ended. A chain that
    // carried on would have tried again within 15 s and logged more.
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 2);
}

TEST_F(SpawnersTest, EffectsManagerRunsTheTraceChainOnly) {
    GameObject& go = GameObject::Create("Manager");
    go.SetActive(false);
    auto& manager = go.AddComponent<EffectsManager>();
    manager.trails = {comet};
    manager.path1 = manager.path2 = manager.path3 = path;
    manager.spawnPosition = start;
    go.SetActive(true);
    // The window is 962 frames. The first launch comes in frame 2, as no step was taken before
    // counting, and the second no later than frame 903, so two launches always fit.
    const std::vector<int> launches = LaunchFrames("Comet (Clone)", 60 * 16 + 2);
    ASSERT_GE(launches.size(), 2u);
    EXPECT_EQ(launches[0], 2);
    EXPECT_GE(launches[1] - launches[0], 8 * 60);
    EXPECT_EQ(CountNamed("Spark (Clone)"), 0);
}

TEST_F(SpawnersTest, CurvedTraceShrinksFadesAndIsGoneFiveSecondsAfterItsEnd) {
    // The trace is sent directly on the template, without a spawner or a copy, so it is the
    // template's own object that fades and disappears.
    comet->TakeTrace(std::vector<Vector3>{{3, 1, 0}, {6, -2, 0}}, 2.f);
    auto* sprite = comet->GetComponent<engine::SpriteRenderer>();
    h.RunFor(2.f);
    h.Step(1);
    EXPECT_NEAR(comet->transform().position().x, 6.f, 1e-3f);
    EXPECT_NEAR(comet->transform().position().y, -2.f, 1e-3f);
    h.RunFor(1.1f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.f);  // 1 alpha unit per second
    EXPECT_GT(comet->transform().localScale().x, 0.f);
    EXPECT_LT(comet->transform().localScale().x, 1.f);
    // The reference turns false when the object is destroyed. The plain pointers to the trace and
    // its sprite give no such sign and must not be used after that.
    engine::Ref<GameObject> object(&comet->gameObject());
    // This brings the time since the end of the flight to about 4.9 s, just before the removal.
    // The 0.2 s that follow carry it past 5 s.
    h.RunFor(3.8f);
    ASSERT_TRUE(object);
    EXPECT_LT(object->transform().localScale().x, 0.01f);
    h.RunFor(0.2f);
    EXPECT_FALSE(object);
}

TEST_F(SpawnersTest, TrailsControllerSendsCopiesToRandomPointsEveryOneToTwoSeconds) {
    GameObject& go = GameObject::Create("Trails");
    go.SetActive(false);
    go.AddComponent<TrailsController>().list_TraceController = {comet};
    go.SetActive(true);
    const std::vector<int> launches = LaunchFrames("Comet (Clone)", 60 * 7);
    // Pauses last at most 121 frames, so three launches come by frame 363 of the 420. Unlike the
    // other spawners, this one also pauses before its first launch.
    ASSERT_GE(launches.size(), 3u);
    EXPECT_GE(launches[0], 60);
    EXPECT_LE(launches[0], 121);
    for (std::size_t i = 1; i < launches.size(); ++i) {
        EXPECT_GE(launches[i] - launches[i - 1], 60);
        EXPECT_LE(launches[i] - launches[i - 1], 121);
    }
    for (int i = 0; i < 200; ++i) {
        const Vector3 p = TrailsController::GenerateRandomPos();
        EXPECT_TRUE(p.x >= -50 && p.x <= 50 && p.y >= -25 && p.y <= 25 && p.z == 0) << p.x << " " << p.y;
    }
}

TEST_F(SpawnersTest, PathPainterRunsItsTrailThroughThePointsAndHandlesShortPaths) {
    GameObject& trailObject = GameObject::Create("Trail");
    auto& trail = trailObject.AddComponent<engine::TrailRenderer>();
    auto& painter = GameObject::Create("Painter").AddComponent<PathRenderer>();
    painter.trailRenderer = &trail;

    // The path is 2 units to the right and then 3 up. The copy is put on the first point within
    // the call, before any frame has run.
    GameObject* copy = painter.SetLineRenderer({{1, 1, 0}, {3, 1, 0}, {3, 4, 0}});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), Vector3(1, 1, 0));
    h.RunFor(0.15f);
    // Half the length is 2.5 units: 2 use up the horizontal leg and 0.5 is left for the vertical
    // one, giving (3, 1.5). Halving each leg's time instead would put the copy on the corner at
    // (3, 1).
    EXPECT_NEAR(copy->transform().position().x, 3.f, 0.1f);  // linear: half of the 5 units
    EXPECT_NEAR(copy->transform().position().y, 1.5f, 0.1f);
    h.RunFor(0.2f);
    EXPECT_EQ(copy->transform().position(), Vector3(3, 4, 0));

    // A path of one point has no leg to travel, yet it still yields a copy, which stays there.
    // Only an empty path returns null.
    GameObject* still = painter.SetLineRenderer({{-2, 5, 0}});
    ASSERT_NE(still, nullptr);
    h.RunFor(0.5f);
    EXPECT_EQ(still->transform().position(), Vector3(-2, 5, 0));

    EXPECT_EQ(painter.SetLineRenderer({}), nullptr);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "PathRenderer.SetLineRenderer: the path has no point"));
}

TEST_F(SpawnersTest, ParticleRemovesItsObjectOnceThePlayedOutSystemIsDead) {
    GameObject& go = GameObject::Create("Puff");
    go.AddComponent<engine::ParticleSystem>(BurstDef());
    go.AddComponent<Particle>();
    engine::Ref<GameObject> puff(&go);
    // Five frames are about 0.08 s, well inside the 0.5 s lifetime, so the object must not have
    // been removed yet.
    h.Step(5);
    ASSERT_TRUE(puff);
    EXPECT_TRUE(go.GetComponent<engine::ParticleSystem>()->IsAlive());
    h.RunFor(1.2f);
    EXPECT_FALSE(puff);

    // A Particle without a system stays.
    engine::Ref<GameObject> bare(&GameObject::Create("Bare"));
    // Without a system there is nothing that could be found dead, so the component leaves its
    // object alone instead of treating the absence as finished.
    bare->AddComponent<Particle>();
    h.Step(3);
    EXPECT_TRUE(bare);
}

}  // namespace
