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
#include "engine/storage/folders.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: app [options]\n"
    "  --headless            run without a window, with a fixed 1/60 s frame step\n"
    "  --frames N            stop after N frames\n"
    "  --scene NAME          build NAME as the first scene instead of \"InitScene\"\n"
    "  --screenshot FILE     write a PNG of the last frame (or, with --screenshot-at, FILE-N.png)\n"
    "  --screenshot-at N     take a screenshot after frame N (repeatable)\n"
    "  --platform NAME       behave as on NAME (Android, IPhonePlayer, LinuxPlayer, ...; default Android)\n"
    "  --data-dir DIR        keep saves and caches below DIR\n"
    "  --help                show this text\n";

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

}  // namespace

int main(int argc, char** argv) {
    engine::RunOptions options;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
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
            options.screenshotFrames.push_back(frame);
        } else if (arg == "--platform") {
            const char* name = value(arg);
            if (!engine::Application::SetPlatform(name)) return 2;
        } else if (arg == "--data-dir") {
            engine::Folders::SetDataRoot(value(arg));
        } else {
            std::fprintf(stderr, "Unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }

    app::RegisterEverything();

    std::unique_ptr<engine::Backend> backend;
    if (!headless) {
        backend = engine::CreateSdlBackend();
        if (!backend->Open(engine::WindowConfig{})) {
            engine::Log::Warning("No window could be opened; running headless");
            backend.reset();
        }
    }
    if (!backend) {
        backend = engine::CreateNullBackend();
        backend->Open(engine::WindowConfig{});
    }
    // The renderer, the immediate GUI and the test ads' overlay take part in every frame.
    app::InstallFrameSystems();
    if (backend->isHeadless()) app::PrepareHeadlessRun();
    return engine::Runtime::Run(*backend, options);
}
