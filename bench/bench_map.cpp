// The level map as a child meets it, with the game's own registration and every system the game
// puts into a frame (the renderer on its offscreen software surface at 1280 x 720, the immediate-GUI
// pass, the ads' overlay):
//
//   BM_MainMenuToGameMap   from the switch call on the main menu (fades at 0 s) to the end of the
//                          map's first frame. Goal: under 20 ms.
//   BM_MapStay60s          a scripted minute on a fresh map: the opening, the greeting, the rocket
//                          flown up and down every 10 s (each flight restarts the auto-start, so
//                          the child stays). Counters: the heaviest frame and the median frame,
//                          update and rendering. Goal: heaviest under 4 ms.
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
    h.Start("MainMenu");
    h.Step(30);
    for (auto _ : state) {
        const auto start = Clock::now();
        SceneLoaderBase::SwitchToScene("GameMap", 0.f);
        bool arrived = false;
        for (int i = 0; i < 600 && !arrived; ++i) {
            h.Step();
            arrived = Arrived("GameMap");
        }
        if (!arrived) {
            state.SkipWithError("the map never arrived");
            return;
        }
        h.Step();  // the map's first frame
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        SceneLoaderBase::SwitchToScene("MainMenu", 0.f);
        if (!StepUntilRunning(h, "MainMenu")) {
            state.SkipWithError("the menu never came back");
            return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainMenuToGameMap)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_MapStay60s(benchmark::State& state) {
    RegisterOnce();
    engine::Screen::SetSize(1280, 720);
    for (auto _ : state) {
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
        if (engine::SceneManager::GetActiveScene().name() != "GameMap") {
            state.SkipWithError("the map was left during the stay");
            return;
        }
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        state.counters["heaviest_ms"] = sorted.back();
        state.counters["median_ms"] = sorted[sorted.size() / 2];
        state.counters["first_ms"] = frames.front();
        state.counters["heaviest_after_first_ms"] = *std::max_element(frames.begin() + 1, frames.end());
    }
}
BENCHMARK(BM_MapStay60s)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
