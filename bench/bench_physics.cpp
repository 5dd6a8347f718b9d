// Physics costs: our trigger-overlap pass over 1,000 moving trigger colliders per fixed step (Box2D's
// dynamic tree as the broad phase), 2D point and ray queries, and 3D ray casts.
// Goals: the 1,000-trigger step under 1 ms without bodies (about 0.65 ms here; kinematic bodies add
// Box2D's own cost); a 2D query among 1,000 colliders under 50 µs; a 3D ray cast among 100 under 20 µs.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Gives each collider's object a receiver for the overlap callbacks, so a step that finds overlaps
// also pays for delivering them.
struct Counter : Component {
    int overlaps = 0;
    void OnOverlapStay(Collider2D&) override { ++overlaps; }
    void OnOverlapBegin(Collider2D&) override { ++overlaps; }
};

// Colliders on a 40 x 25 grid, 1.5 units apart, sliding back and forth so neighbours meet and part.
std::vector<Transform*> MakeTriggerField(int count, bool kinematicBodies) {
    std::vector<Transform*> out;
    for (int i = 0; i < count; ++i) {
        GameObject& go = GameObject::Create("T");
        // Column is i % 40 and row is i / 40: collider 41 stands at (1.5, 1.5), and 1000 colliders
        // fill rows 0 to 24, up to y = 36.
        go.transform().SetPosition(Vector3(static_cast<float>(i % 40) * 1.5f, static_cast<float>(i / 40) * 1.5f, 0.f));
        if (kinematicBodies) go.AddComponent<Rigidbody2D>(BodyDef{.type = BodyType::Kinematic});
        // Odd indices become boxes and even ones circles. As a row holds 40, an even number, each
        // column has a single shape and neighbours along a row always differ.
        if (i % 2) {
            go.AddComponent<BoxCollider2D>(Vector2(1.f, 1.f), Vector2(), true);
        } else {
            go.AddComponent<CircleCollider2D>(0.6f, Vector2(), true);
        }
        go.AddComponent<Counter>();
        out.push_back(&go.transform());
    }
    return out;
}

void MoveField(const std::vector<Transform*>& field, int frame) {
    for (std::size_t i = 0; i < field.size(); ++i) {
        Vector3 p = field[i]->position();
        float phase = static_cast<float>(frame) * 0.1f + static_cast<float>(i);
        field[i]->SetPosition(Vector3(static_cast<float>(i % 40) * 1.5f + 0.4f * std::sin(phase), p.y, 0.f));
    }
}

void BM_TriggerOverlapStep(benchmark::State& state) {
    engine::testing::Harness harness;
    harness.Start("Bench");
    const bool bodies = state.range(1) != 0;
    auto field = MakeTriggerField(static_cast<int>(state.range(0)), bodies);
    // The first step over a new field is left untimed.
    Physics2D::Simulate(0.02f);
    int frame = 0;
    for (auto _ : state) {
        // The moves are inside the timed loop, so writing the positions counts towards the result
        // as well.
        MoveField(field, ++frame);
        Physics2D::Simulate(0.02f);
    }
    state.counters["colliders"] = static_cast<double>(field.size());
}
BENCHMARK(BM_TriggerOverlapStep)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

// The counterpart of the moving run without bodies: nothing moves between steps, so the difference
// between the two is the price of movement.
void BM_StillFieldStep(benchmark::State& state) {
    engine::testing::Harness harness;
    harness.Start("Bench");
    MakeTriggerField(1000, false);
    Physics2D::Simulate(0.02f);
    for (auto _ : state) Physics2D::Simulate(0.02f);
}
BENCHMARK(BM_StillFieldStep)->Unit(benchmark::kMicrosecond);

void BM_Queries2D(benchmark::State& state) {
    engine::testing::Harness harness;
    harness.Start("Bench");
    MakeTriggerField(1000, false);
    Physics2D::Simulate(0.02f);
    int i = 0;
    for (auto _ : state) {
        // Sweeps x over 0 to 59, the width of the grid, whose last column is at 58.5, so that
        // queries meet different columns.
        float x = static_cast<float>(i++ % 60);
        if (state.range(0) == 0) {
            // The point lies between the rows at 9 and 10.5. At x = 3 it is 0.5 below the centre
            // of a circle of radius 0.6, so it is inside.
            benchmark::DoNotOptimize(Physics2D::OverlapPointAll({x, 10.f}));
        } else {
            // Starts below the first row and runs 50 units up, past the top row at y = 36, so at x
            // = 3 it crosses a whole column of 25 circles.
            benchmark::DoNotOptimize(Physics2D::RaycastAll({x, -1.f}, {0.f, 1.f}, 50.f));
        }
    }
}
BENCHMARK(BM_Queries2D)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Raycast3D(benchmark::State& state) {
    engine::testing::Harness harness;
    harness.Start("Bench");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& go = GameObject::Create("S");
        // Ten to a row, 2 units apart, all in the plane z = 10: object 57 stands at (14, 10, 10).
        go.transform().SetPosition(Vector3(static_cast<float>(i % 10) * 2.f, static_cast<float>(i / 10) * 2.f, 10.f));
        if (i % 2) {
            go.AddComponent<SphereCollider>(0.8f);
        } else {
            go.AddComponent<BoxCollider>(Vector3(1.f, 1.f, 1.f));
        }
    }
    int i = 0;
    for (auto _ : state) {
        float x = static_cast<float>(i++ % 20);
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(Ray{{x, 5.f, 0.f}, {0.f, 0.f, 1.f}}, hit));
    }
}
BENCHMARK(BM_Raycast3D)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
