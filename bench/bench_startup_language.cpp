// Start-up and a language switch, as the player meets them, through the game's own loop
// (Runtime::Run) with every system the game installs, headless, with the fades at 0 s:
//
//   start-up: from the loop's start to the end of the first frame in which the menu is the active
//             scene and no transition runs (the first frame the player can tap), with the detected
//             language's clips, the language-independent clips and the language's text table loaded;
//   switch:   Languages::SetLanguage(GetNextLanguage()) from the menu: the other language's clips
//             replaced, its choice stored, its text table read and the menu's texts refreshed.
//
// Goals: start-up under 100 ms; a switch under 5 ms.
// Each run is a child process of its own (fresh process-wide state, a fresh data folder, so the
// language is detected and stored as on a first launch); the best start-up of kRuns counts. The
// first switch of a run reads the other language's clips for the first time and is shown apart
// from the later ones.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_systems.hpp"
#include "app/registration.hpp"
#include "engine/backend/backend.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/platform/screen.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/storage/folders.hpp"
#include "engine/storage/resources.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/localization/languages.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace {

constexpr int kRuns = 5;
constexpr int kSwitches = 20;
constexpr int kFrames = 400;

class TimingBackend final : public engine::Backend {
public:
    using Clock = std::chrono::steady_clock;

    bool Open(const engine::WindowConfig& config) override {
        engine::Screen::SetSize(config.width, config.height);
        return true;
    }
    bool PumpEvents() override { return false; }
    void Present() override {
        using Zorv::SceneManagement::SceneLoaderBase;
        const bool interactive = engine::SceneManager::GetActiveScene().name() == "MainMenu" &&
                                 !SceneLoaderBase::IsLoadingLevel() &&
                                 Zorv::LocalizationManager::localization_text() != nullptr;
        if (!startupMs && interactive) {
            startupMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            return;
        }
        if (startupMs && static_cast<int>(switchMs.size()) < kSwitches) {
            const auto from = Clock::now();
            Languages::SetLanguage(Languages::GetNextLanguage());
            switchMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - from).count());
            if (Zorv::LocalizationManager::loaded_text_lang() != Zorv::LocalizationManager::GetLanguage()) failed = true;
        }
    }
    bool isHeadless() const override { return true; }
    const char* name() const override { return "timing"; }

    Clock::time_point begin;
    std::optional<double> startupMs;
    std::vector<double> switchMs;
    bool failed = false;
};

struct Result {
    double startupMs = -1;
    std::vector<double> switchMs;
};

Result RunOnce() {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        close(fds[0]);
        engine::Log::SetEcho(false);
        const auto data = std::filesystem::temp_directory_path() / ("starport-bench-startup-" + std::to_string(getpid()));
        engine::Folders::SetDataRoot(data);
        Zorv::ZorvSettingsData settings;
        if (std::optional<std::string> text = engine::Resources::LoadJsonText("ProjectSettings"))
            settings = Zorv::ZorvSettings::Parse(*text, "ProjectSettings.json");
        settings.transition_duration = 0.f;
        Zorv::ZorvSettings::SetForTests(settings);
        TimingBackend backend;
        backend.Open(engine::WindowConfig{});
        app::PrepareHeadlessRun();
        engine::RunOptions options;
        options.frames = kFrames;
        backend.begin = TimingBackend::Clock::now();
        engine::Runtime::Run(backend, options);
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
        double startup = backend.startupMs && !backend.failed ? *backend.startupMs : -1.0;
        const int count = static_cast<int>(backend.switchMs.size());
        bool ok = write(fds[1], &startup, sizeof startup) == sizeof startup &&
                  write(fds[1], &count, sizeof count) == sizeof count;
        const auto bytes = static_cast<ssize_t>(backend.switchMs.size() * sizeof(double));
        ok = ok && write(fds[1], backend.switchMs.data(), static_cast<std::size_t>(bytes)) == bytes;
        close(fds[1]);
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    Result result;
    int count = 0;
    bool ok = read(fds[0], &result.startupMs, sizeof(double)) == sizeof(double) &&
              read(fds[0], &count, sizeof(int)) == sizeof(int);
    if (ok && count > 0) {
        result.switchMs.resize(static_cast<std::size_t>(count));
        auto* out = reinterpret_cast<char*>(result.switchMs.data());
        std::size_t want = result.switchMs.size() * sizeof(double), got = 0;
        while (got < want) {
            const ssize_t n = read(fds[0], out + got, want - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got != want) ok = false;
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return result;
}

}  // namespace

int main() {
    app::RegisterEverything();
    app::InstallFrameSystems();
    double bestStartup = -1;
    std::vector<double> firsts;
    std::vector<double> switches;
    for (int run = 0; run < kRuns; ++run) {
        Result r = RunOnce();
        if (r.startupMs < 0 || r.switchMs.size() != static_cast<std::size_t>(kSwitches)) {
            std::printf("start-up and language switch: run %d failed\n", run);
            return 1;
        }
        bestStartup = bestStartup < 0 ? r.startupMs : std::min(bestStartup, r.startupMs);
        firsts.push_back(r.switchMs.front());
        switches.insert(switches.end(), r.switchMs.begin() + 1, r.switchMs.end());
    }
    std::sort(switches.begin(), switches.end());
    std::sort(firsts.begin(), firsts.end());
    std::printf("start-up to the first interactive frame: %.2f ms (goal under 100 ms)\n", bestStartup);
    std::printf("first language switch (the other language's clips read for the first time): best %.3f ms, "
                "median %.3f ms (goal under 5 ms)\n",
                firsts.front(), firsts[firsts.size() / 2]);
    std::printf("later language switches: median %.3f ms, slowest %.3f ms (goal under 5 ms)\n",
                switches[switches.size() / 2], switches.back());
    return 0;
}
