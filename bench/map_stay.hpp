// The scripted minute on the level map that the map's benchmarks share: a fresh "GameMap" in a
// harness of its own with every system the game installs, the rocket tapped every 10 s from 2 s on
// (up, down, up, ...; each flight restarts the auto-start, so the child stays), each frame timed.
// A stay runs several times and frame by frame the fastest counts, as the machine is shared.
#pragma once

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
#include "engine/render/camera.hpp"
#include "engine/testing/harness.hpp"

namespace map_bench {

using Clock = std::chrono::steady_clock;

inline constexpr int kStayFrames = 3600;
inline constexpr int kStays = 3;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline void RegisterOnce() {
    static const bool registered = [] {
        engine::Log::SetEcho(false);
        app::RegisterEverything();
        return true;
    }();
    (void)registered;
}

// One stay's frame clock: each step, pointer press or release timed as a frame of its own.
class StayClock {
public:
    explicit StayClock(engine::testing::Harness& h) : h_(h) { frames_.reserve(kStayFrames); }

    void Step() { Timed([this] { h_.Step(); }); }
    // A tap at a world point: the press and the release, two frames.
    void Tap(engine::Vector3 world) {
        const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(world);
        Timed([&] { h_.PointerDown({at.x, at.y}); });
        Timed([&] { h_.PointerUp({at.x, at.y}); });
    }
    static bool OnScreen(engine::Vector3 world) {
        const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(world);
        return at.x >= 0.f && at.y >= 0.f && at.x <= 1280.f && at.y <= 720.f;
    }
    int frame() const { return static_cast<int>(frames_.size()); }
    std::vector<double>& frames() { return frames_; }

private:
    template <class F>
    void Timed(const F& f) {
        const auto start = Clock::now();
        f();
        frames_.push_back(Ms(Clock::now() - start));
    }
    engine::testing::Harness& h_;
    std::vector<double> frames_;
};

// One minute on a fresh map; `extra(clock)` may spend the frame instead of a plain step (it returns
// true when it did), `after()` runs after every plain step. Empty when the map was left.
template <class Extra, class After>
std::vector<double> OneStay(Extra&& extra, After&& after) {
    engine::testing::Harness h;
    app::InstallFrameSystemsNow();
    h.Start("GameMap");
    StayClock clock(h);
    while (clock.frame() < kStayFrames) {
        if (clock.frame() % 600 == 120) {
            clock.Tap(engine::GameObject::Find("MapRocket")->transform().position());
            continue;
        }
        if (extra(clock)) continue;
        clock.Step();
        after();
    }
    if (engine::SceneManager::GetActiveScene().name() != "GameMap") return {};
    return std::move(clock.frames());
}

// Runs the stay kStays times, the fastest time of each frame kept; false (and the benchmark
// skipped) when the map was left.
template <class Extra, class After>
bool FastestStays(benchmark::State& state, std::vector<double>& frames, Extra&& extra, After&& after) {
    frames.clear();
    for (int run = 0; run < kStays; ++run) {
        std::vector<double> one = OneStay(extra, after);
        if (one.empty()) {
            state.SkipWithError("the map was left during the stay");
            return false;
        }
        if (frames.empty()) frames = one;
        for (std::size_t i = 0; i < frames.size() && i < one.size(); ++i) frames[i] = std::min(frames[i], one[i]);
    }
    return true;
}

// The heaviest frame (and when it came, in seconds and in frames), the heaviest after the first,
// the median and the frames over 4 ms.
inline void FrameCounters(benchmark::State& state, const std::vector<double>& frames) {
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const auto heaviest = std::max_element(frames.begin(), frames.end());
    state.counters["heaviest_ms"] = sorted.back();
    state.counters["heaviest_at_s"] = static_cast<double>(heaviest - frames.begin()) / 60.0;
    state.counters["heaviest_at_frame"] = static_cast<double>(heaviest - frames.begin());
    state.counters["heaviest_after_first_ms"] = *std::max_element(frames.begin() + 1, frames.end());
    state.counters["first_ms"] = frames.front();
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["frames_over_4ms"] =
        static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 4.0; }));
}

}  // namespace map_bench
