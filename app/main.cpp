// The game executable: parses the command line, picks the window or the headless backend, registers
// every layer's scenes, templates and initialisers in a fixed order, and runs the game loop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/frame_systems.hpp"
#include "app/registration.hpp"
#include "engine/backend/backend.hpp"
#include "engine/backend/sdl/sdl_backend.hpp"
#include "engine/core/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/quit_signal.hpp"
#include "engine/storage/folders.hpp"

namespace {

// One text serves both uses: --help prints it to stdout and exits with 0, while an unknown option
// or a missing value prints it to stderr and exits with 2.
constexpr const char* kUsage =
    "Usage: app [options]\n"
    "  --headless            run without a window, with a fixed 1/60 s frame step\n"
    "  --frames N            stop after N frames\n"
    "  --scene NAME          build NAME as the first scene instead of \"InitScene\"\n"
    "  --size WxH            window size, or the headless screen, in pixels (default 1280x720)\n"
    "  --screenshot FILE     write a PNG of the last frame (or, with --screenshot-at, FILE-N.png)\n"
    "  --screenshot-at N     take the screenshot after frame N instead (repeatable; needs --screenshot)\n"
    "  --platform NAME       behave as on NAME (Android, IPhonePlayer, LinuxPlayer, ...; default Android)\n"
    "  --data-dir DIR        keep saves and caches below DIR\n"
    "  --help                show this text\n"
    "Exit status: 0 when the game ended normally, 1 when it could not run (no display) or a\n"
    "screenshot could not be written, 2 for a bad command line. SIGTERM and SIGINT end the game as\n"
    "closing its window does.\n";

// Sizes a window or a headless screen may take, in pixels per side.
constexpr int kMinSide = 16;
// Both limits are inclusive: 16x16384 passes, 15x720 does not.
constexpr int kMaxSide = 16384;

// Succeeds only when std::stoi uses up the whole text: for "12x" it stops with used = 2 of 3
// characters, so the text is refused. Empty text and numbers too large for int make stoi throw,
// which counts as a refusal too. out changes only on success. A minus sign passes, so callers
// check the range themselves.
bool ParseInt(std::string_view text, int& out) {
    try {
        std::size_t used = 0;
        int value = std::stoi(std::string(text), &used);
        if (used != text.size()) return false;
        out = value;
        return true;
    } catch (...) {
        return false;
    }
}

// "800x360" -> 800, 360.
bool ParseSize(std::string_view text, int& width, int& height) {
    // Only the first x splits, so "800x360x2" leaves "360x2" for the height and ParseInt refuses
    // it. The results go into locals first, which keeps the caller's default size whole when
    // either half fails.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) return false;
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    engine::RunOptions options;
    engine::WindowConfig window;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Fetches the word after an option and moves i onto it, so the loop's own ++i then goes to
        // the next option. With no word left it ends the process with status 2, so callers never
        // get a null pointer.
        auto value = [&](std::string_view option) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%.*s needs a value\n%s", static_cast<int>(option.size()), option.data(), kUsage);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--frames") {
            if (!ParseInt(value(arg), options.frames) || options.frames < 0) {
                std::fprintf(stderr, "--frames needs a whole number of frames\n");
                return 2;
            }
        } else if (arg == "--size") {
            if (!ParseSize(value(arg), window.width, window.height)) {
                std::fprintf(stderr, "--size needs WIDTHxHEIGHT in pixels, each from %d to %d (e.g. 800x360)\n", kMinSide,
                             kMaxSide);
                return 2;
            }
        } else if (arg == "--scene") {
            options.zeroScene = value(arg);
        } else if (arg == "--screenshot") {
            options.screenshotPath = value(arg);
        } else if (arg == "--screenshot-at") {
            int frame = 0;
            if (!ParseInt(value(arg), frame) || frame < 1) {
                std::fprintf(stderr, "--screenshot-at needs a frame number from 1\n");
                return 2;
            }
            // Each use adds one frame, in the order typed.
            options.screenshotFrames.push_back(frame);
        } else if (arg == "--platform") {
            const char* name = value(arg);
            // Takes effect while the line is still being read; a name it refuses ends the run with
            // status 2.
            if (!engine::Application::SetPlatform(name)) return 2;
        } else if (arg == "--data-dir") {
            const std::string_view dir = value(arg);
            if (dir.empty()) {
                std::fprintf(stderr, "--data-dir needs a folder\n");
                return 2;
            }
            engine::Folders::SetDataRoot(std::string(dir));
        } else {
            std::fprintf(stderr, "Unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }

    // Waits until the whole line is read, because the two options may come in either order.
    if (!options.screenshotFrames.empty() && options.screenshotPath.empty()) {
        std::fprintf(stderr, "--screenshot-at needs --screenshot FILE to name the pictures\n");
        return 2;
    }

    // Comes after the loop, so the platform and the data folder from the command line are set
    // before any layer registers.
    app::RegisterEverything();

    // Without a display the game does not start (a window nobody sees would run for ever); it never
    // picks another way to show itself than the one asked for.
    std::unique_ptr<engine::Backend> backend = headless ? engine::CreateNullBackend() : engine::CreateSdlBackend();
    if (!backend->Open(window)) {
        std::fputs("no display: run with --headless\n", stderr);
        return 1;
    }
    engine::QuitSignal::Install();
    // The renderer, the immediate GUI and the test ads' overlay take part in every frame.
    app::InstallFrameSystems();
    // The test ads' timing is changed here, before the loop can show one.
    if (backend->isHeadless()) app::PrepareHeadlessRun();
    // The loop's result becomes the exit status. Run borrows the backend, which main owns until it
    // returns.
    return engine::Runtime::Run(*backend, options);
}
