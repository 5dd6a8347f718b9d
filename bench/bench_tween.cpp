// Per-frame cost of running tweens: 10,000 transform moves, value tweens and paths, all playing.
// Goal: under 100 ns per tween per frame. The "Update" benchmarks time the tween update alone; the
// others step whole frames, so every other per-frame system (hooks, GUI pass, rendering) adds in.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.hpp"
#include "engine/testing/harness.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/tweens.hpp"

using namespace engine;

namespace {

// An empty component that gives the value tweens an owner to be tied to, since they move no
// transform.
struct Owner : Component {};

// Measures whole frames with 1 s moves that loop back and forth without end, so the same number is
// still playing however many iterations the library picks.
void BM_RunningTransformTweens(benchmark::State& state) {
    engine::testing::Harness harness;
    harness.Start("Bench");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform& t = GameObject::Create("T").transform();
        Tweens::LocalMove(t, {10, 5, 0}, 1.f).SetLoops(-1, LoopType::Yoyo);
    }
    // Two untimed frames take the new objects and tweens past their first updates, so that work
    // stays out of the measured loop.
    harness.Step(2);
    for (auto _ : state) harness.Step();
    // The rate is tweens times iterations over elapsed time, and the inversion turns it into
    // seconds per tween per frame: 10,000 tweens in a 1 ms frame give 0.0000001 s, which is the
    // 100 ns goal.
    state.counters["s_per_tween"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunningTransformTweens)->Arg(10000);

void BM_RunningValueTweens(benchmark::State& state) {
    engine::testing::Harness harness;
    harness.Start("Bench");
    Owner& owner = GameObject::Create("Owner").AddComponent<Owner>();
    const int count = static_cast<int>(state.range(0));
    // Sized once before any tween exists, because each callback keeps a raw pointer to its own
    // element and a later resize would leave it dangling.
    std::vector<float> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        float* slot = &values[static_cast<std::size_t>(i)];
        Tweens::Value<float>(&owner, 0.f, 1.f, 1.f, [slot](const float& v) { *slot = v; }).SetLoops(-1);
    }
    harness.Step(2);
    for (auto _ : state) harness.Step();
    // Nothing here reads the values, so this keeps the compiler from treating the writes as dead.
    benchmark::DoNotOptimize(values.data());
    state.counters["s_per_tween"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunningValueTweens)->Arg(10000);

// The tween update alone, on the frame time of the last stepped frame.
template <class Make>
void RunUpdateOnly(benchmark::State& state, Make make) {
    engine::testing::Harness harness;
    harness.Start("Bench");
    Owner& owner = GameObject::Create("Owner").AddComponent<Owner>();
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) make(owner, &values[static_cast<std::size_t>(i)]);
    harness.Step(2);
    // Calling the manager directly leaves the rest of the frame out of the measurement.
    for (auto _ : state) TweenManager::Instance().Update();
    benchmark::DoNotOptimize(values.data());
    state.counters["s_per_tween"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UpdateTransformTweens(benchmark::State& state) {
    // The maker ignores the owner and the slot, as a move works on the transform it creates.
    RunUpdateOnly(state, [](Owner&, float*) {
        Transform& t = GameObject::Create("T").transform();
        Tweens::LocalMove(t, {10, 5, 0}, 1.f).SetLoops(-1, LoopType::Yoyo);
    });
}
BENCHMARK(BM_UpdateTransformTweens)->Arg(10000);

void BM_UpdateValueTweens(benchmark::State& state) {
    RunUpdateOnly(state, [](Owner& owner, float* slot) {
        Tweens::Value<float>(&owner, 0.f, 1.f, 1.f, [slot](const float& v) { *slot = v; }).SetLoops(-1);
    });
}
BENCHMARK(BM_UpdateValueTweens)->Arg(10000);

void BM_UpdatePathTweens(benchmark::State& state) {
    RunUpdateOnly(state, [](Owner&, float*) {
        Transform& t = GameObject::Create("T").transform();
        Tweens::Path(t, {{1, 2, 0}, {3, 0, 0}, {4, 4, 0}}, 1.f, PathType::CatmullRom, PathMode::TopDown2D)
            .SetLoops(-1, LoopType::Yoyo);
    });
}
BENCHMARK(BM_UpdatePathTweens)->Arg(10000);

}  // namespace
BENCHMARK_MAIN();
