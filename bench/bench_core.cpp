// Per-frame cost of the core loop: ticking components and waiting routines.
// Goals: under 30 ns per ticking component per frame, under 100 ns per waiting routine.
#include <benchmark/benchmark.h>

#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// The tick body is one float addition, so the measured time is almost entirely the loop's own cost
// of reaching each component.
struct Spinner : Component {
    float angle = 0.f;
    void Tick() override { angle += 1.f; }
};

// Overrides nothing, so a frame has no work of its own to do for it.
struct Idle : Component {};

struct Waiter : Component {
    Routine Wait() {
        // The endless loop keeps the routine from finishing, and with waits of 1000 s it is hardly
        // ever resumed: a frame pays for a routine that is still waiting.
        for (;;) co_yield WaitForSeconds{1000.f};
    }
};

void BM_TickingComponents(benchmark::State& state) {
    engine::testing::Harness harness;
    harness.Start("Bench");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) GameObject::Create("S").AddComponent<Spinner>();
    // Untimed frames, so that the work of newly made components stays out of the result.
    harness.Step(2);
    for (auto _ : state) harness.Step();
    // Time divided by iterations times count: a frame of 30 us with 1000 components reads as 30
    // ns.
    state.counters["s_per_component"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TickingComponents)->Arg(1000)->Arg(10000);

void BM_EmptyFrameWithIdleComponents(benchmark::State& state) {
    engine::testing::Harness harness;
    harness.Start("Bench");
    for (int i = 0; i < 10000; ++i) GameObject::Create("I").AddComponent<Idle>();
    harness.Step(40);  // idle components leave the tick lists after their first frames
    for (auto _ : state) harness.Step();
}
BENCHMARK(BM_EmptyFrameWithIdleComponents);

void BM_WaitingRoutines(benchmark::State& state) {
    engine::testing::Harness harness;
    harness.Start("Bench");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Waiter& w = GameObject::Create("W").AddComponent<Waiter>();
        w.StartRoutine(w.Wait());
    }
    // By the end of these untimed frames the routines should be in their long wait.
    harness.Step(2);
    for (auto _ : state) harness.Step();
    state.counters["s_per_routine"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaitingRoutines)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
