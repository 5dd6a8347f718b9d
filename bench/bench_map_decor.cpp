// The level map with its decorations as a child meets it, through the game's own registration and
// every system the game puts into a frame (software rendering at 1280 x 720):
//
//   BM_MapStayDecorated60s   a scripted minute on a fresh map: the rocket flown up and down every
//                            10 s as in the map's own stay, with up to 3 cars on the ground roads,
//                            up to 3 meteors in space and, every 10 s while the rocket is up, a tap
//                            on a meteor so that it explodes in its star burst. Counters: the
//                            heaviest frame, the median frame, the most cars and meteors seen at
//                            once and the explosions made. Goal: heaviest under 4 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/frame_systems.hpp"
#include "app/registration.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"
#include "map/decor/map_cars.hpp"
#include "map/decor/map_meteors.hpp"
#include "map/game_map_scene.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Stay(benchmark::State& state, bool decorated) {
    static const bool registered = [] {
        engine::Log::SetEcho(false);
        app::RegisterEverything();
        return true;
    }();
    (void)registered;
    static const GameMap::DecorationsBuilder saved = GameMap::DecorationsBuilder(GameMap::CurrentDecorationsBuilder());
    engine::Screen::SetSize(1280, 720);
    GameMap::SetDecorationsBuilder(decorated ? saved : nullptr);
    for (auto _ : state) {
        engine::testing::Harness h;
        app::InstallFrameSystemsNow();
        h.Start("GameMap");
        std::vector<double> frames;
        frames.reserve(3600);
        std::size_t mostCars = 0, mostMeteors = 0;
        int explosions = 0;
        const auto timed = [&frames](const auto& frame) {
            const auto start = Clock::now();
            frame();
            frames.push_back(Ms(Clock::now() - start));
        };
        for (int frame = 0; frame < 3600; ++frame) {
            if (frame % 600 == 120) {
                engine::GameObject* rocket = engine::GameObject::Find("MapRocket");
                const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(rocket->transform().position());
                timed([&] { h.PointerDown({at.x, at.y}); });
                timed([&] { h.PointerUp({at.x, at.y}); });
                frame += 1;
                continue;
            }
            // Up from 2 s to 12 s, 22 to 32 s, ...: tap a meteor on screen at 9, 29 and 49 s.
            if (frame % 1200 == 540) {
                for (Varnok::Map::MapMeteorObj* meteor : engine::FindObjectsOfType<Varnok::Map::MapMeteorObj>()) {
                    const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(meteor->transform().position());
                    if (at.x < 0.f || at.y < 0.f || at.x > 1280.f || at.y > 720.f) continue;
                    timed([&] { h.PointerDown({at.x, at.y}); });
                    timed([&] { h.PointerUp({at.x, at.y}); });
                    frame += 1;
                    break;
                }
                continue;
            }
            timed([&] { h.Step(); });
            mostCars = std::max(mostCars, engine::FindObjectsOfType<Varnok::Map::MapCar>().size());
            mostMeteors = std::max(mostMeteors, engine::FindObjectsOfType<Varnok::Map::MapMeteorObj>().size());
            if (engine::GameObject::Find("2D_Firework_01 (Clone)")) ++explosions;
        }
        if (engine::SceneManager::GetActiveScene().name() != "GameMap") {
            state.SkipWithError("the map was left during the stay");
            return;
        }
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        state.counters["heaviest_ms"] = sorted.back();
        state.counters["median_ms"] = sorted[sorted.size() / 2];
        state.counters["heaviest_after_first_ms"] = *std::max_element(frames.begin() + 1, frames.end());
        state.counters["heaviest_at_frame"] =
            static_cast<double>(std::max_element(frames.begin(), frames.end()) - frames.begin());
        state.counters["frames_over_4ms"] = static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double f) { return f > 4.0; }));
        state.counters["most_cars"] = static_cast<double>(mostCars);
        state.counters["most_meteors"] = static_cast<double>(mostMeteors);
        state.counters["explosion_frames"] = explosions;
    }
}
void BM_MapStayDecorated60s(benchmark::State& state) { Stay(state, true); }
// The same stay on the map without its decorations, for comparison.
void BM_MapStayUndecorated60s(benchmark::State& state) { Stay(state, false); }
BENCHMARK(BM_MapStayDecorated60s)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MapStayUndecorated60s)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
