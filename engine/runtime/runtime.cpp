/*
 * Takes a session from a freshly built World to the exit code: installers run first, start-up
 * phases bracket the loading of the first scene, and the loop then polls events, advances the
 * world and presents. The screenshot writer and the installer list are process-wide, so modules
 * must register with them before the run that should use them. A picture that cannot be written
 * does not stop the loop; it only changes the exit code.
 */
#include "engine/runtime/runtime.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/backend/backend.hpp"
#include "engine/core/log.hpp"
#include "engine/core/startup.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/prefs.hpp"

namespace engine {
namespace {
// A local static is built on first use, so registration from another source file's static
// initialiser works whatever the initialisation order.
Runtime::ScreenshotWriter& Writer() {
    static Runtime::ScreenshotWriter writer;
    return writer;
}

}  // namespace

std::string ScreenshotPathForFrame(const std::string& base, int frame) {
    // Only the file's own name has an extension; a dot in a folder's name ("v1.0/") is no dot of it.
    const std::filesystem::path path(base);
    const std::filesystem::path extension = path.filename().extension();
    std::filesystem::path numbered = path;
    // The stem loses only the last extension: "shot.final.jpg" at frame 12 gives
    // "shot.final-12.jpg".
    numbered.replace_filename(path.stem().string() + "-" + std::to_string(frame) +
                              (extension.empty() ? std::string(".png") : extension.string()));
    return numbered.string();
}

namespace {
std::vector<std::function<void()>>& WorldInstallers() {
    static std::vector<std::function<void()>> installers;
    return installers;
}
}  // namespace

void Runtime::AddWorldInstaller(std::function<void()> installer) {
    // An empty function is dropped here because calling it at start-up would throw
    // std::bad_function_call.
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
    // The fallback name comes back unchecked from ChooseZeroScene, so the build is asked again
    // before loading.
    if (SceneManager::IsInBuild(zero)) {
        world.LoadZeroScene(zero);
    } else {
        Log::Error("The build has no \"InitScene\"; starting in an empty scene");
        SceneManager::CreateScene(zero);
    }
    Startup::Run(StartupPhase::AfterSceneLoad);

    using Clock = std::chrono::steady_clock;
    const bool headless = backend.isHeadless();
    // The clamp keeps the division finite: 60 gives about 16.7 ms per frame, while 0 or a negative
    // rate gives one second.
    const auto frameBudget = std::chrono::duration<double>(1.0 / std::max(1.f, options.targetFps));
    auto last = Clock::now();
    auto nextFrame = last;
    const bool severalShots = !options.screenshotFrames.empty();
    bool shotsWritten = true;
    for (int frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
        // Quitting is tested before a frame starts, so the frame in which a script asks to quit is
        // still presented and captured.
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
            // The &= operator does not short-circuit, so later pictures are still attempted after
            // one has failed.
            shotsWritten &= WriteScreenshot(ScreenshotPathForFrame(
                options.screenshotPath.empty() ? "screenshot.png" : options.screenshotPath, frame));
        }
        if (!headless) {
            // The deadline moves on by a fixed budget, not from the current time, so a slight
            // oversleep is made up in the next frame.
            nextFrame += std::chrono::duration_cast<Clock::duration>(frameBudget);
            auto now = Clock::now();
            if (nextFrame > now) {
                std::this_thread::sleep_until(nextFrame);
            } else {
                // A late frame drops its debt; otherwise a one-second stall at 60 frames per
                // second would be followed by some 60 frames without sleep.
                nextFrame = now;
            }
        }
    }
    if (!options.screenshotPath.empty() && !severalShots) shotsWritten &= WriteScreenshot(options.screenshotPath);
    world.SendAppQuit();
    Prefs::Save();
    // A script that asked for pictures learns from the status that one is missing.
    return shotsWritten ? 0 : 1;
}

}  // namespace engine
