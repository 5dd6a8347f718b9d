#include "engine/runtime/runtime.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/backend/backend.hpp"
#include "engine/core/log.hpp"
#include "engine/core/startup.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/prefs.hpp"

namespace engine {
namespace {
Runtime::ScreenshotWriter& Writer() {
    static Runtime::ScreenshotWriter writer;
    return writer;
}

std::string ScreenshotPathForFrame(const std::string& base, int frame, bool several) {
    if (!several) return base;
    std::size_t dot = base.rfind('.');
    std::string stem = dot == std::string::npos ? base : base.substr(0, dot);
    std::string ext = dot == std::string::npos ? ".png" : base.substr(dot);
    return stem + "-" + std::to_string(frame) + ext;
}
}  // namespace

namespace {
std::vector<std::function<void()>>& WorldInstallers() {
    static std::vector<std::function<void()>> installers;
    return installers;
}
}  // namespace

void Runtime::AddWorldInstaller(std::function<void()> installer) {
    if (installer) WorldInstallers().push_back(std::move(installer));
}

void Runtime::SetScreenshotWriter(ScreenshotWriter writer) { Writer() = std::move(writer); }

bool Runtime::WriteScreenshot(const std::string& path) {
    if (!Writer()) {
        Log::Error("Screenshot " + path + ": this build has no renderer to take it from");
        return false;
    }
    return Writer()(path);
}

std::string ChooseZeroScene(const std::string& requested) {
    if (SceneManager::IsInBuild(requested)) return requested;
    Log::Error("Scene \"" + requested + "\" is not in the build; starting with \"InitScene\"");
    return "InitScene";
}

int Runtime::Run(Backend& backend, const RunOptions& options) {
    World world;
    for (const auto& install : WorldInstallers()) install();
    Startup::Run(StartupPhase::BeforeSceneLoad);
    std::string zero = ChooseZeroScene(options.zeroScene);
    if (SceneManager::IsInBuild(zero)) {
        world.LoadZeroScene(zero);
    } else {
        Log::Error("The build has no \"InitScene\"; starting in an empty scene");
        SceneManager::CreateScene(zero);
    }
    Startup::Run(StartupPhase::AfterSceneLoad);

    using Clock = std::chrono::steady_clock;
    const bool headless = backend.isHeadless();
    const auto frameBudget = std::chrono::duration<double>(1.0 / std::max(1.f, options.targetFps));
    auto last = Clock::now();
    auto nextFrame = last;
    const bool severalShots = !options.screenshotFrames.empty();
    for (int frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
        if (backend.PumpEvents() || world.quitRequested()) break;
        float delta = options.headlessStep;
        if (!headless) {
            auto now = Clock::now();
            delta = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        world.Frame(delta);
        backend.Present();
        if (std::find(options.screenshotFrames.begin(), options.screenshotFrames.end(), frame) !=
            options.screenshotFrames.end()) {
            WriteScreenshot(ScreenshotPathForFrame(options.screenshotPath.empty() ? "screenshot.png"
                                                                                 : options.screenshotPath,
                                                   frame, true));
        }
        if (!headless) {
            nextFrame += std::chrono::duration_cast<Clock::duration>(frameBudget);
            auto now = Clock::now();
            if (nextFrame > now) {
                std::this_thread::sleep_until(nextFrame);
            } else {
                nextFrame = now;
            }
        }
    }
    if (!options.screenshotPath.empty() && !severalShots) WriteScreenshot(options.screenshotPath);
    world.SendAppQuit();
    Prefs::Save();
    return 0;
}

}  // namespace engine
