// Frame cost of the rocket launch game's stage drop, the heaviest part of "Minigame6": the rocket
// lying in space over three scrolling layers under a tilted camera, three good drops (the puff,
// the camera shake, the star rain and the background burst) and then an explosion (the burst, the
// debris and every stage breaking up), headless through the game's own loop with every system
// the game installs. The scene opens at the stage drop from a stored start, as a replay does; the
// presses come from a driver at the start of each frame, at the fills a child would press at.
// It prints
//
//   stage drop: heaviest X ms (frame N), explosion Y ms, steady Z ms, first W ms
//
// heaviest: the slowest frame after the first; explosion: the slowest of the explosion's frame and
// the second after it; steady: the median frame; first: the scene's first frame. Goal: heaviest
// (explosion included) under 4 ms. Each run is a fresh process; frame by frame the fastest of
// kRuns runs counts (the runs are deterministic: the frame step is fixed).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/frame_systems.hpp"
#include "app/registration.hpp"
#include "engine/backend/backend.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/screen.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/storage/folders.hpp"
#include "games/building/launch/lounch_button.hpp"
#include "games/building/launch/rocket_stage.hpp"

namespace {

constexpr int kRuns = 3;
constexpr int kAfterExplosion = 180;  // frames measured after the explosion
constexpr int kFrameLimit = 3000;     // a run that never explodes stops here and fails

// Presses the drop button as a child who keeps to the good zone would, three times, and blows the
// rocket up with a late press on the fourth stage.
class Driver {
public:
    // Called at the start of every frame; true once the run is over.
    bool Step(int frame) {
        if (explosionFrame >= 0) return frame >= explosionFrame + kAfterExplosion;
        auto* button = engine::FindObjectOfType<Minigame6::LounchButton>();
        if (!button || button->isGameOver()) return false;
        bool burning = false;
        for (auto* stage : engine::FindObjectsOfType<Minigame6::RocketStage>()) burning = burning || stage->stagePlaying;
        if (!burning) return false;
        const bool ready = button->firstStage ? button->speedModify <= 0.f : button->amount >= 0.45f;
        if (!ready) return false;
        if (++drops == 4) {
            button->amount = 0.9f;
            explosionFrame = frame;
        }
        button->Click();
        return false;
    }
    int drops = 0;
    int explosionFrame = -1;
};

class TimingBackend final : public engine::Backend {
public:
    bool Open(const engine::WindowConfig& config) override {
        engine::Screen::SetSize(config.width, config.height);
        return true;
    }
    bool PumpEvents() override {
        const bool done = driver.Step(static_cast<int>(frames.size()));
        start_ = Clock::now();
        return done;
    }
    void Present() override {
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start_).count());
    }
    bool isHeadless() const override { return true; }
    const char* name() const override { return "timing"; }

    Driver driver;
    std::vector<double> frames;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_;
};

struct RunResult {
    std::vector<double> frames;
    int explosionFrame = -1;
};

std::string gSelf;

RunResult RunOnce() {
    FILE* child = popen(("'" + gSelf + "' --run").c_str(), "r");
    if (!child) return {};
    RunResult result;
    bool ok = std::fscanf(child, "explosion %d", &result.explosionFrame) == 1;
    double ms = 0.0;
    while (ok && std::fscanf(child, "%lf", &ms) == 1) result.frames.push_back(ms);
    if (pclose(child) != 0 || !ok || result.explosionFrame < 0) return {};
    return result;
}

int RunChild() {
    engine::Log::SetEcho(false);
    app::RegisterEverything();
    app::InstallFrameSystems();
    const auto data = std::filesystem::temp_directory_path() / ("starport-bench-stage-drop-" + std::to_string(getpid()));
    engine::Folders::SetDataRoot(data);
    // A stored start at the stage drop, as after a first flight.
    std::filesystem::create_directories(data / "data");
    std::ofstream(data / "data" / "prefs.json") << "{\"Minigame6Save\": 1}\n";
    TimingBackend backend;
    backend.Open(engine::WindowConfig{});
    app::PrepareHeadlessRun();
    engine::RunOptions options;
    options.zeroScene = "Minigame6";
    options.frames = kFrameLimit;
    engine::Runtime::Run(backend, options);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    std::printf("explosion %d\n", backend.driver.explosionFrame);
    for (double ms : backend.frames) std::printf("%.6f\n", ms);
    return backend.driver.explosionFrame >= 0 ? 0 : 1;
}

struct Figures {
    double heaviest = 0.0;
    int heaviestFrame = 0;
    double explosion = 0.0;
    double steady = 0.0;
    double first = 0.0;
};

Figures Measure(const RunResult& r) {
    Figures f;
    const auto heaviest = std::max_element(r.frames.begin() + 1, r.frames.end());
    f.heaviest = *heaviest;
    f.heaviestFrame = static_cast<int>(heaviest - r.frames.begin());
    const auto blast = r.frames.begin() + std::min<std::ptrdiff_t>(r.explosionFrame, static_cast<std::ptrdiff_t>(r.frames.size()) - 1);
    f.explosion = *std::max_element(blast, std::min(r.frames.end(), blast + 60));
    std::vector<double> sorted(r.frames.begin() + 1, r.frames.end());
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    f.steady = sorted[sorted.size() / 2];
    f.first = r.frames.front();
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--run") return RunChild();
    gSelf = std::filesystem::canonical("/proc/self/exe").string();
    // The praise line drawn after each drop sets the pause before the next stage, so runs differ
    // in length: each figure is the best of the runs rather than a frame-by-frame minimum.
    Figures best;
    for (int run = 0; run < kRuns; ++run) {
        const RunResult r = RunOnce();
        if (r.frames.size() < 2) {
            std::printf("stage drop: the run failed\n");
            return 1;
        }
        const Figures f = Measure(r);
        if (run == 0 || f.heaviest < best.heaviest) {
            best.heaviest = f.heaviest;
            best.heaviestFrame = f.heaviestFrame;
        }
        best.explosion = run == 0 ? f.explosion : std::min(best.explosion, f.explosion);
        best.steady = run == 0 ? f.steady : std::min(best.steady, f.steady);
        best.first = run == 0 ? f.first : std::min(best.first, f.first);
    }
    std::printf("stage drop: heaviest %.2f ms (frame %d), explosion %.2f ms, steady %.2f ms, first %.2f ms\n", best.heaviest,
                best.heaviestFrame, best.explosion, best.steady, best.first);
    return 0;
}
