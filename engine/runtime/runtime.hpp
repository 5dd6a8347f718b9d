#pragma once
// The game loop: creates the World, runs the start-up sequence (before-scene initialisers, the zero
// scene, after-scene initialisers), then runs frames until the window closes, the frame budget is
// spent or Application quit is asked for. A window loop paces itself to 60 frames per second with
// the real elapsed time; a headless loop uses a fixed step and never sleeps. At the end the quit
// hooks run and the preferences are saved.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Backend;

struct RunOptions {
    std::string zeroScene = "InitScene";  // built at start-up
    int frames = -1;                      // stop after this many frames; -1 runs until quit
    float headlessStep = 1.f / 60.f;      // seconds per headless frame
    float targetFps = 60.f;               // window pacing
    std::string screenshotPath;           // written after the last frame (and at screenshotFrames)
    std::vector<int> screenshotFrames;    // frame numbers, 1-based
};

class Runtime {
public:
    // Writes a PNG of the last rendered frame; installed by the renderer. Returns success.
    using ScreenshotWriter = std::function<bool(const std::string& path)>;
    static void SetScreenshotWriter(ScreenshotWriter writer);
    static bool WriteScreenshot(const std::string& path);

    // Work to do in each new World before start-up runs (engine modules that must be in every frame,
    // such as the immediate-GUI pass, install themselves here). Runs in registration order.
    static void AddWorldInstaller(std::function<void()> installer);

    // Runs the whole game; returns the process exit code: 0, or 1 when a screenshot asked for could
    // not be written.
    static int Run(Backend& backend, const RunOptions& options);
};

// The zero scene to build: the one asked for when the build has it, otherwise "InitScene" with an
// error (an empty run-time scene when even that is missing).
std::string ChooseZeroScene(const std::string& requested);

// The file of the screenshot taken after `frame` when several are asked for: "shots/menu.png" gives
// "shots/menu-3.png", "/a/v1.0/shot" gives "/a/v1.0/shot-3.png".
std::string ScreenshotPathForFrame(const std::string& base, int frame);

}  // namespace engine
