// Per-frame cost of running tweens: 10,000 transform moves and 10,000 value tweens, all playing.
// Goal: under 100 ns per tween per frame.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.hpp"
#include "engine/testing/harness.hpp"
#include "engine/tween/tweens.hpp"

using namespace engine;

namespace {

struct Owner : Component {};

void BM_RunningTransformTweens(benchmark::State& state) {
    engine::testing::Harness harness;
    harness.Start("Bench");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform& t = GameObject::Create("T").transform();
        Tweens::LocalMove(t, {10, 5, 0}, 1.f).SetLoops(-1, LoopType::Yoyo);
    }
    harness.Step(2);
    for (auto _ : state) harness.Step();
    state.counters["s_per_tween"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunningTransformTweens)->Arg(10000);

void BM_RunningValueTweens(benchmark::State& state) {
    engine::testing::Harness harness;
    harness.Start("Bench");
    Owner& owner = GameObject::Create("Owner").AddComponent<Owner>();
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        float* slot = &values[static_cast<std::size_t>(i)];
        Tweens::Value<float>(&owner, 0.f, 1.f, 1.f, [slot](const float& v) { *slot = v; }).SetLoops(-1);
    }
    harness.Step(2);
    for (auto _ : state) harness.Step();
    benchmark::DoNotOptimize(values.data());
    state.counters["s_per_tween"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunningValueTweens)->Arg(10000);

}  // namespace
BENCHMARK_MAIN();
