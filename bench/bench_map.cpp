// The level map as a child meets it, with the game's own registration and every system the game
// puts into a frame (the renderer on its offscreen software surface at 1280 x 720, the immediate-GUI
// pass, the ads' overlay):
//
//   BM_MainMenuToGameMap   from the switch call on the main menu (fades at 0 s) to the end of the
//                          map's first frame. Goal: under 20 ms.
//   BM_MapStay60s          a scripted minute on a fresh map, three times (frame by frame the
//                          fastest counts, as the machine is shared): the opening, the greeting, the rocket
//                          flown up and down every 10 s (each flight restarts the auto-start, so
//                          the child stays). Counters: the heaviest frame, when it came (seconds
//                          into the stay), the median frame and the frames over 4 ms, update and
//                          rendering. Goal: heaviest under 4 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/frame_systems.hpp"
#include "bench/map_stay.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/platform/screen.hpp"
#include "engine/testing/harness.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace {

using map_bench::Clock;
using map_bench::Ms;
using map_bench::RegisterOnce;
using Zorv::SceneManagement::SceneLoaderBase;

bool Arrived(const std::string& scene) {
    return engine::SceneManager::GetActiveScene().name() == scene && !SceneLoaderBase::IsLoadingLevel();
}

// Steps until `scene` is running and has had its first frame; false when it never comes.
bool StepUntilRunning(engine::testing::Harness& h, const std::string& scene) {
    for (int i = 0; i < 600; ++i) {
        h.Step();
        if (Arrived(scene)) {
            h.Step();
            return true;
        }
    }
    return false;
}

void BM_MainMenuToGameMap(benchmark::State& state) {
    RegisterOnce();
    engine::Screen::SetSize(1280, 720);
    engine::testing::Harness h;
    app::InstallFrameSystemsNow();
    app::PrepareHeadlessRun();
    h.Start("MainMenu");
    h.Step(30);
    int frames = 0;
    double firstFrameMs = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        SceneLoaderBase::SwitchToScene("GameMap", 0.f);
        bool arrived = false;
        for (int i = 0; i < 600 && !arrived; ++i) {
            h.Step();
            ++frames;
            arrived = Arrived("GameMap");
        }
        if (!arrived) {
            state.SkipWithError("the map never arrived");
            return;
        }
        const auto first = Clock::now();
        h.Step();  // the map's first frame
        ++frames;
        firstFrameMs += Ms(Clock::now() - first);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        SceneLoaderBase::SwitchToScene("MainMenu", 0.f);
        if (!StepUntilRunning(h, "MainMenu")) {
            state.SkipWithError("the menu never came back");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["frames_per_switch"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["first_frame_ms"] = benchmark::Counter(firstFrameMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MainMenuToGameMap)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_MapStay60s(benchmark::State& state) {
    RegisterOnce();
    engine::Screen::SetSize(1280, 720);
    for (auto _ : state) {
        std::vector<double> frames;
        if (!map_bench::FastestStays(state, frames, [](map_bench::StayClock&) { return false; }, [] {})) return;
        map_bench::FrameCounters(state, frames);
    }
}
BENCHMARK(BM_MapStay60s)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
