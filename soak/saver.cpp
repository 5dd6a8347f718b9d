// The kill trials' subject: the game's frame loop on a scene that saves every frame, through the
// same paths the game uses (Prefs::Save and the notification list), so tools/kill_trial.py can stop
// it with SIGKILL at any moment and check what is on disk.
//
//   soak_saver --data-dir DIR [--frames N]
//
// Each frame n (counting on from the value the preferences already hold) stores "Counter" = n,
// "Check" = CheckText(n) and "Half" = n / 2, saves the preferences, and schedules notification 1
// titled with n. A file that holds an old state and a new one mixed is what the trials look for.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/backend/backend.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/services/notification_service.hpp"
#include "engine/storage/folders.hpp"
#include "engine/storage/prefs.hpp"

namespace {

// Long enough that a save takes more than one write call.
std::string CheckText(int n) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += std::to_string(n) + ";";
    return text;
}

void SaveOnce() {
    const int n = engine::Prefs::GetInt("Counter") + 1;
    engine::Prefs::SetInt("Counter", n);
    engine::Prefs::SetString("Check", CheckText(n));
    engine::Prefs::SetFloat("Half", static_cast<float>(n) / 2.f);
    engine::Prefs::Save();
    engine::NotificationService::Current().Schedule(
        {.id = 1, .title = std::to_string(n), .text = CheckText(n), .fireTimeUtcMs = 4102444800000, .repeatMs = 0});
}

}  // namespace

int main(int argc, char** argv) {
    engine::RunOptions options;
    options.zeroScene = "KillTrialSaves";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--data-dir") {
            engine::Folders::SetDataRoot(argv[i + 1]);
        } else if (arg == "--frames") {
            options.frames = std::atoi(argv[i + 1]);
        } else {
            std::fprintf(stderr, "soak_saver: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    engine::SceneManager::RegisterScene("KillTrialSaves", [](engine::Scene) {
        engine::World::Current()->AddSystem(engine::FramePhase::AfterSceneLoad, SaveOnce);
    });
    auto backend = engine::CreateNullBackend();
    backend->Open(engine::WindowConfig{});
    return engine::Runtime::Run(*backend, options);
}
