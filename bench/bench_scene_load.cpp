// Loading and unloading a scene of N top-level objects, each with a component that has creation,
// activation and teardown hooks, through the frame's scene-load step with the systems the game puts
// into every frame (the renderer with its offscreen surface, the immediate-GUI pass, the ads'
// overlay).
//   load:   from LoadScene to the end of the frame that built and activated the objects
//   unload: from loading an empty scene to the end of the frame that tore them down and freed them
// Arguments: N top-level objects (1k, 4k, 16k).
// Goal: linear growth: the cost per object ("per_object") is the same at every N.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/render/ads_overlay/ads_overlay.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

int gRootCount = 0;
int gLive = 0;

struct Marker : Component {
    void OnCreate() override { ++gLive; }
    void OnActivate() override { active = true; }
    void OnTeardown() override { --gLive; }
    bool active = false;
};

void BuildRoots(Scene) {
    for (int i = 0; i < gRootCount; ++i) GameObject::Create("Root").AddComponent<Marker>();
}

// Runs the load or the unload (measured) and the other half (not measured) once per iteration.
void RunLoadAndUnload(benchmark::State& state, bool measureLoad) {
    gRootCount = static_cast<int>(state.range(0));
    gLive = 0;
    SceneManager::RegisterScene("Empty", [](Scene) {});
    SceneManager::RegisterScene("Roots", BuildRoots);
    engine::testing::Harness harness;
    FrameRenderer::Install();
    AdsOverlay::Install();
    harness.Start("Empty");
    harness.Step(2);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto start = Clock::now();
        SceneManager::LoadScene("Roots");
        harness.Step();
        auto loaded = Clock::now();
        if (gLive != gRootCount) {
            state.SkipWithError("the scene's objects were not all created");
            return;
        }
        SceneManager::LoadScene("Empty");
        harness.Step();
        auto unloaded = Clock::now();
        if (gLive != 0) {
            state.SkipWithError("the scene's objects were not all torn down");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(measureLoad ? loaded - start : unloaded - loaded).count());
    }
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(gRootCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadSceneOfRoots(benchmark::State& state) { RunLoadAndUnload(state, true); }
BENCHMARK(BM_LoadSceneOfRoots)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UnloadSceneOfRoots(benchmark::State& state) { RunLoadAndUnload(state, false); }
BENCHMARK(BM_UnloadSceneOfRoots)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
