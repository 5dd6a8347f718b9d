// The level map with its decorations as a child meets it, through the game's own registration and
// every system the game puts into a frame (software rendering at 1280 x 720):
//
//   BM_MapStayDecorated60s   a scripted minute on a fresh map: the rocket flown up and down every
//                            10 s as in the map's own stay, with up to 3 cars on the ground roads,
//                            up to 3 meteors in space and, every 10 s while the rocket is up, a tap
//                            on a meteor so that it explodes in its star burst. Counters: the
//                            heaviest frame, the median frame, the most cars and meteors seen at
//                            once and the frames an explosion was on (a stay's mean). The stay
//                            runs three times and frame by frame the fastest counts. Goal:
//                            heaviest under 4 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/map_stay.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/screen.hpp"
#include "map/decor/map_cars.hpp"
#include "map/decor/map_meteors.hpp"
#include "map/game_map_scene.hpp"

namespace {

void Stay(benchmark::State& state, bool decorated) {
    map_bench::RegisterOnce();
    static const GameMap::DecorationsBuilder saved = GameMap::DecorationsBuilder(GameMap::CurrentDecorationsBuilder());
    engine::Screen::SetSize(1280, 720);
    GameMap::SetDecorationsBuilder(decorated ? saved : nullptr);
    for (auto _ : state) {
        std::size_t mostCars = 0, mostMeteors = 0;
        int explosionFrames = 0;
        // Up from 2 s to 12 s, 22 to 32 s, ...: tap a meteor on screen at 9, 29 and 49 s.
        const auto tapMeteor = [](map_bench::StayClock& clock) {
            if (clock.frame() % 1200 != 540) return false;
            for (Varnok::Map::MapMeteorObj* meteor : engine::FindObjectsOfType<Varnok::Map::MapMeteorObj>()) {
                if (!map_bench::StayClock::OnScreen(meteor->transform().position())) continue;
                clock.Tap(meteor->transform().position());
                return true;
            }
            return false;
        };
        const auto count = [&] {
            mostCars = std::max(mostCars, engine::FindObjectsOfType<Varnok::Map::MapCar>().size());
            mostMeteors = std::max(mostMeteors, engine::FindObjectsOfType<Varnok::Map::MapMeteorObj>().size());
            if (engine::GameObject::Find("2D_Firework_01 (Clone)")) ++explosionFrames;
        };
        std::vector<double> frames;
        if (!map_bench::FastestStays(state, frames, tapMeteor, count)) return;
        map_bench::FrameCounters(state, frames);
        state.counters["most_cars"] = static_cast<double>(mostCars);
        state.counters["most_meteors"] = static_cast<double>(mostMeteors);
        state.counters["explosion_frames"] = static_cast<double>(explosionFrames) / map_bench::kStays;
    }
}
void BM_MapStayDecorated60s(benchmark::State& state) { Stay(state, true); }
// The same stay on the map without its decorations, for comparison.
void BM_MapStayUndecorated60s(benchmark::State& state) { Stay(state, false); }
BENCHMARK(BM_MapStayDecorated60s)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MapStayUndecorated60s)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
