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

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/frame_systems.hpp"
#include "app/registration.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using Zorv::SceneManagement::SceneLoaderBase;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void RegisterOnce() {
    static const bool registered = [] {
        engine::Log::SetEcho(false);
        app::RegisterEverything();
        return true;
    }();
    (void)registered;
}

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

constexpr int kStays = 3;  // frame by frame the fastest of the stays counts (the machine is shared)

// One minute on a fresh map in a harness of its own: each frame's time, empty when the map was left.
std::vector<double> OneStay() {
    engine::testing::Harness h;
    app::InstallFrameSystemsNow();
    h.Start("GameMap");
    std::vector<double> frames;
    frames.reserve(3600);
    const auto timed = [&frames](const auto& frame) {
        const auto start = Clock::now();
        frame();
        frames.push_back(Ms(Clock::now() - start));
    };
    for (int frame = 0; frame < 3600; ++frame) {
        // Every 10 s from 2 s on, a tap on the rocket: up, down, up, ...
        if (frame % 600 == 120) {
            engine::GameObject* rocket = engine::GameObject::Find("MapRocket");
            const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(rocket->transform().position());
            timed([&] { h.PointerDown({at.x, at.y}); });
            timed([&] { h.PointerUp({at.x, at.y}); });
            frame += 1;
            continue;
        }
        timed([&] { h.Step(); });
    }
    if (engine::SceneManager::GetActiveScene().name() != "GameMap") return {};
    return frames;
}

void BM_MapStay60s(benchmark::State& state) {
    RegisterOnce();
    engine::Screen::SetSize(1280, 720);
    for (auto _ : state) {
        std::vector<double> frames;
        for (int run = 0; run < kStays; ++run) {
            std::vector<double> one = OneStay();
            if (one.empty()) {
                state.SkipWithError("the map was left during the stay");
                return;
            }
            if (frames.empty()) frames = one;
            for (std::size_t i = 0; i < frames.size() && i < one.size(); ++i) frames[i] = std::min(frames[i], one[i]);
        }
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        state.counters["heaviest_ms"] = sorted.back();
        state.counters["median_ms"] = sorted[sorted.size() / 2];
        state.counters["first_ms"] = frames.front();
        const auto heaviest = std::max_element(frames.begin(), frames.end());
        state.counters["heaviest_at_s"] = static_cast<double>(heaviest - frames.begin()) / 60.0;
        state.counters["frames_over_4ms"] =
            static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 4.0; }));
    }
}
BENCHMARK(BM_MapStay60s)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
