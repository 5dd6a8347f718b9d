// Frame cost of real scenes, headless, through the game's own loop (Runtime::Run) with every system
// the game installs: the renderer with its offscreen software surface, the immediate-GUI pass and
// the ads' overlay. Each scene runs as the zero scene for kFrames frames; "start-up" is the game's
// own start: the empty zero scene, the transition and the menu. Per scene it prints
//
//   frames <scene>: heaviest X ms, steady Y ms, first Z ms
//
// heaviest: the slowest frame; steady: the median frame of the run's second half; first: the
// scene's first frame (for start-up, the first frame the menu is the active scene).
// Goals: heaviest under 4 ms, steady under 2 ms, first at most twice steady.
//
// Each scene runs kRuns times, each in a child process of its own (a fresh World and fresh
// process-wide state, as the game has); frame by frame the fastest of the runs counts, which takes
// out the noise of a shared machine (the runs are deterministic: the frame step is fixed).
//
// A new scene joins by adding its name to kScenes.
#include <sys/wait.h>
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
    "EffectsDemo",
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
        start_ = Clock::now();
        return false;
    }
    void Present() override {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
        frames.push_back(ms);
        scenes.push_back(engine::SceneManager::GetActiveScene().name());
    }
    bool isHeadless() const override { return true; }
    const char* name() const override { return "timing"; }

    std::vector<double> frames;       // ms per frame
    std::vector<std::string> scenes;  // the active scene after each frame

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_;
};

// One run in a child process; the frame times come back through a pipe. Empty on failure.
struct RunResult {
    std::vector<double> frames;
    int firstFrame = 0;  // index of the frame that counts as first
};

RunResult RunOnce(const std::string& zeroScene, const std::string& firstOf) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        close(fds[0]);
        engine::Log::SetEcho(false);
        const auto data = std::filesystem::temp_directory_path() / ("starport-bench-frames-" + std::to_string(getpid()));
        engine::Folders::SetDataRoot(data);
        TimingBackend backend;
        backend.Open(engine::WindowConfig{});
        app::PrepareHeadlessRun();
        engine::RunOptions options;
        options.zeroScene = zeroScene;
        options.frames = kFrames;
        engine::Runtime::Run(backend, options);
        int first = -1;
        for (std::size_t i = 0; i < backend.scenes.size(); ++i) {
            if (backend.scenes[i] == firstOf) {
                first = static_cast<int>(i);
                break;
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
        const int count = static_cast<int>(backend.frames.size());
        bool ok = write(fds[1], &first, sizeof first) == sizeof first && write(fds[1], &count, sizeof count) == sizeof count;
        const auto bytes = static_cast<ssize_t>(backend.frames.size() * sizeof(double));
        ok = ok && write(fds[1], backend.frames.data(), static_cast<std::size_t>(bytes)) == bytes;
        close(fds[1]);
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    RunResult result;
    int count = 0;
    bool ok = read(fds[0], &result.firstFrame, sizeof(int)) == sizeof(int) && read(fds[0], &count, sizeof(int)) == sizeof(int);
    if (ok && count > 0) {
        result.frames.resize(static_cast<std::size_t>(count));
        auto* out = reinterpret_cast<char*>(result.frames.data());
        std::size_t want = result.frames.size() * sizeof(double), got = 0;
        while (got < want) {
            const ssize_t n = read(fds[0], out + got, want - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got != want) result.frames.clear();
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || result.firstFrame < 0) return {};
    return result;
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

int main() {
    app::RegisterEverything();
    app::InstallFrameSystems();
    bool ok = Measure("start-up", kStartupScene, kMenuScene);
    for (const std::string& scene : kScenes) ok = Measure(scene, scene, scene) && ok;
    return ok ? 0 : 1;
}
