// Frame cost of real scenes, headless, through the game's own loop (Runtime::Run) with every system
// the game installs: the renderer with its offscreen software surface, the immediate-GUI pass and
// the ads' overlay. Each scene runs as the zero scene for kFrames frames; "start-up" is the game's
// own start: the empty zero scene, the transition and the menu. Per scene it prints
//
//   frames <scene>: heaviest X ms, steady Y ms, first Z ms
//
// heaviest: the slowest frame; steady: the median frame of the run's second half; first: the
// scene's first frame (for start-up, the first frame that starts with the menu active).
// Goals: heaviest under 4 ms, steady under 2 ms, first at most twice steady.
//
// Each scene runs kRuns times, each in a fresh process of its own (started as the game starts, so
// the first frames pay what they pay in the game); frame by frame the fastest of the runs counts,
// which takes out the noise of a shared machine (the runs are deterministic: the frame step is
// fixed).
//
// A new scene joins by adding its name to kScenes.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame_systems.hpp"
#include "app/registration.hpp"
#include "engine/backend/backend.hpp"
#include "engine/core/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/platform/screen.hpp"
#include "engine/storage/folders.hpp"

namespace {

// The scenes measured, each as the zero scene. The start-up run comes first.
const std::vector<std::string> kScenes = {
    "MainMenu", "UiDemo", "RenderDemo", "PhysicsDemo", "FadeDemo", "MessageDemo", "AudioDemo", "TutorialDemo",
    "EffectsDemo", "ResultDemo",
    "ToolkitDemo", "PlaceholderMenu", "MenuSecond", "RateMeScene",
    "GameMap", "Minigame6",
    "DecorDemo", "LevelChooser",
};
constexpr const char* kStartupScene = "InitScene";
constexpr const char* kMenuScene = "MainMenu";
constexpr int kFrames = 240;
constexpr int kRuns = 3;

// The headless backend with a stopwatch: a frame is the time from the loop's event pump to its
// present, which is exactly World::Frame.
class TimingBackend final : public engine::Backend {
public:
    bool Open(const engine::WindowConfig& config) override {
        engine::Screen::SetSize(config.width, config.height);
        return true;
    }
    bool PumpEvents() override {
        // The scene a frame runs and draws is the one active as it starts (a scene the loader
        // activates inside a frame is first drawn in the next one).
        scenes.push_back(engine::SceneManager::GetActiveScene().name());
        start_ = Clock::now();
        return false;
    }
    void Present() override {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
        frames.push_back(ms);
    }
    bool isHeadless() const override { return true; }
    const char* name() const override { return "timing"; }

    std::vector<double> frames;       // ms per frame
    std::vector<std::string> scenes;  // the active scene as each frame starts

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_;
};

// One run: a fresh process of this program (as the game starts: nothing loaded, nothing bound
// yet) that prints which frame counts as first and then each frame's time. Empty on failure.
struct RunResult {
    std::vector<double> frames;
    int firstFrame = 0;  // index of the frame that counts as first
};

std::string gSelf;  // this program

RunResult RunOnce(const std::string& zeroScene, const std::string& firstOf) {
    const std::string command = "'" + gSelf + "' --run '" + zeroScene + "' '" + firstOf + "'";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return {};
    RunResult result;
    int first = -1;
    bool ok = std::fscanf(child, "first %d", &first) == 1;
    double ms = 0.0;
    while (ok && std::fscanf(child, "%lf", &ms) == 1) result.frames.push_back(ms);
    const int status = pclose(child);
    if (!ok || status != 0 || first < 0 || result.frames.size() != static_cast<std::size_t>(kFrames)) return {};
    result.firstFrame = first;
    return result;
}

// The child's side: the game's registration and frame systems, one headless run.
int RunChild(const std::string& zeroScene, const std::string& firstOf) {
    engine::Log::SetEcho(false);
    app::RegisterEverything();
    app::InstallFrameSystems();
    const auto data = std::filesystem::temp_directory_path() / ("starport-bench-frames-" + std::to_string(getpid()));
    engine::Folders::SetDataRoot(data);
    TimingBackend backend;
    backend.Open(engine::WindowConfig{});
    app::PrepareHeadlessRun();
    engine::RunOptions options;
    options.zeroScene = zeroScene;
    options.frames = kFrames;
    engine::Runtime::Run(backend, options);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    int first = -1;
    for (std::size_t i = 0; i < backend.scenes.size(); ++i) {
        if (backend.scenes[i] == firstOf) {
            first = static_cast<int>(i);
            break;
        }
    }
    std::printf("first %d\n", first);
    for (double ms : backend.frames) std::printf("%.6f\n", ms);
    return first >= 0 ? 0 : 1;
}

bool Measure(const std::string& label, const std::string& zeroScene, const std::string& firstOf) {
    std::vector<double> best;
    int firstFrame = -1;
    for (int run = 0; run < kRuns; ++run) {
        RunResult r = RunOnce(zeroScene, firstOf);
        if (r.frames.empty() || (firstFrame >= 0 && r.firstFrame != firstFrame) ||
            (!best.empty() && r.frames.size() != best.size())) {
            std::printf("frames %s: the run failed\n", label.c_str());
            return false;
        }
        firstFrame = r.firstFrame;
        if (best.empty()) {
            best = r.frames;
        } else {
            for (std::size_t i = 0; i < best.size(); ++i) best[i] = std::min(best[i], r.frames[i]);
        }
    }
    const double heaviest = *std::max_element(best.begin(), best.end());
    std::vector<double> secondHalf(best.begin() + static_cast<std::ptrdiff_t>(best.size() / 2), best.end());
    std::nth_element(secondHalf.begin(), secondHalf.begin() + static_cast<std::ptrdiff_t>(secondHalf.size() / 2),
                     secondHalf.end());
    const double steady = secondHalf[secondHalf.size() / 2];
    const double first = best[static_cast<std::size_t>(firstFrame)];
    std::printf("frames %s: heaviest %.2f ms, steady %.2f ms, first %.2f ms\n", label.c_str(), heaviest, steady, first);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--run") return RunChild(argv[2], argv[3]);
    gSelf = std::filesystem::canonical("/proc/self/exe").string();
    bool ok = Measure("start-up", kStartupScene, kMenuScene);
    for (const std::string& scene : kScenes) ok = Measure(scene, scene, scene) && ok;
    return ok ? 0 : 1;
}
