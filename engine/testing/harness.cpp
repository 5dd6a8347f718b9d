/*
 * Drives a World frame by frame for tests. The constructor points the process-wide services at a
 * fresh folder and resets them before it creates the world, and the destructor takes the world
 * down before the log listener and the folder go. The input helpers feed Input first and step
 * afterwards, so the stepped frame runs with the new state. The waiting helpers measure the
 * unscaled clock and rely on each frame to advance it.
 */
#include "engine/testing/harness.hpp"

#include <cstdlib>

#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "engine/core/random.hpp"
#include "engine/gui/gui_pass.hpp"
#include "engine/input/input.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/startup.hpp"
#include "engine/core/time.hpp"
#include "engine/storage/folders.hpp"
#include "engine/storage/json_file.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/quality_settings.hpp"
#include "engine/platform/screen.hpp"

namespace engine::testing {
namespace {

// Every harness of this process keeps its data below one folder, removed when the process ends: a
// save that runs after a harness is gone (a reset between tests) would otherwise leave a folder.
const std::filesystem::path& ProcessTestRoot() {
    // Made once, on first use. The process id keeps test processes that run at the same time in
    // separate folders.
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("starport-test-" + std::to_string(::getpid()));
    // Registered after the path is made, so it runs before the path's own destructor at exit.
    static const bool removedAtExit = std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }) == 0;
    (void)removedAtExit;
    return root;
}

}  // namespace

Harness::Harness(HarnessOptions options) : options_(options) {
    Log::SetEcho(options_.echoLogs);
    // The listener captures `this`, so the destructor must remove it. It is added before the
    // resets below so that their messages are captured too.
    logKey_ = Log::AddListener([this](const LogMessage& m) { logs_.push_back(m); });
    // The object's address names the folder, so two harnesses alive at once never share one. A
    // later harness at the same address starts empty if the destructor's removal succeeded.
    dataDir_ = ProcessTestRoot() / std::to_string(reinterpret_cast<std::uintptr_t>(this));
    std::filesystem::create_directories(dataDir_);
    // This comes before the resets and the world, so whatever they look up below the data root
    // belongs to this harness.
    Folders::SetDataRoot(dataDir_);
    Prefs::ResetForTests();
    Application::ResetForTests();
    Screen::ResetForTests();
    QualitySettings::ResetForTests();
    Time::Reset();
    Input::Reset();
    Random::InitState(static_cast<int>(options_.seed));
    world_ = std::make_unique<World>();
    // Components' OnDrawGui runs every frame on every backend, headless included.
    GuiPass::Install();
}

Harness::~Harness() {
    // The order matters: destroying the world can start saves, those must finish before the folder
    // is removed, and the listener needs `logs_`, which is still alive here.
    world_.reset();
    FinishFileWrites();  // saves still on their way land (or log) while this harness listens
    Log::RemoveListener(logKey_);
    Log::SetEcho(true);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

void Harness::Start(const std::string& zeroScene) {
    Startup::Run(StartupPhase::BeforeSceneLoad);
    if (SceneManager::IsInBuild(zeroScene)) {
        world_->LoadZeroScene(zeroScene);
    } else {
        SceneManager::CreateScene(zeroScene);
    }
    Startup::Run(StartupPhase::AfterSceneLoad);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Frame(options_.frameStep);
}

void Harness::RunFor(float seconds) {
    // The small slack absorbs rounding in the summed clock. At 1/60 s per frame, 0.5 s takes 30
    // frames; a sum a hair below 0.5 would otherwise cost a 31st.
    double end = Time::unscaledTimeAsDouble() + seconds - 1e-6;
    while (Time::unscaledTimeAsDouble() < end) world_->Frame(options_.frameStep);
}

bool Harness::RunUntil(const std::function<bool()>& condition, float timeoutSeconds) {
    double end = Time::unscaledTimeAsDouble() + timeoutSeconds;
    while (!condition()) {
        // The condition is tested before the clock, so one that becomes true in the last frame
        // still counts. With a timeout of 0 it is tested once and no frame runs.
        if (Time::unscaledTimeAsDouble() >= end) return false;
        world_->Frame(options_.frameStep);
    }
    return true;
}

int Harness::frame() const { return Time::frameCount(); }

bool Harness::HasLog(LogLevel level, std::string_view fragment) const {
    for (const LogMessage& m : logs_) {
        // An empty fragment is found in every text, so it asks only whether a message of that
        // level exists.
        if (m.level == level && m.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

int Harness::CountLogs(LogLevel level) const {
    int n = 0;
    for (const LogMessage& m : logs_) n += m.level == level ? 1 : 0;
    return n;
}

GameObject* Harness::FindByPath(std::string_view path) {
    // "Canvas/Panel/Button" splits into the root "Canvas" and the rest "Panel/Button". Without a
    // slash, `slash` is npos and the whole path is the root name.
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (GameObject* object : World::Get().AllObjectsInOrder(false)) {
        if (object->transform().parent() || object->name != rootName) continue;
        if (slash == std::string_view::npos) return object;
        // When the rest is not found, or what Find returns is inactive, the loop goes on to the
        // next root of the same name.
        if (Transform* t = object->transform().Find(path.substr(slash + 1))) {
            if (t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
    }
    return nullptr;
}

void Harness::PointerDown(Vector2 screen) {
    // The move goes in before the press, within the same frame, so the button goes down with the
    // pointer already at `screen`.
    Input::FeedMouseMove(screen);
    Input::FeedMouseButton(0, true, screen);
    Step();
}

void Harness::PointerMove(Vector2 screen) {
    Input::FeedMouseMove(screen);
    Step();
}

void Harness::PointerUp(Vector2 screen) {
    Input::FeedMouseButton(0, false, screen);
    Step();
}

void Harness::Tap(Vector2 screen) {
    PointerDown(screen);
    PointerUp(screen);
}

void Harness::Drag(Vector2 from, Vector2 to, float seconds) {
    PointerDown(from);
    // With a 0.1 s frame, 0.25 s gives 2 moves: half way, then `to`. A drag shorter than one frame
    // still gets one move, straight to `to`. The press and the release add a frame each.
    int steps = std::max(1, static_cast<int>(seconds / options_.frameStep));
    for (int i = 1; i <= steps; ++i) PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / steps));
    PointerUp(to);
}

void Harness::Key(KeyCode key) {
    Input::FeedKey(key, true);
    Step();
    Input::FeedKey(key, false);
    Step();
}

bool Harness::Screenshot(const std::string& path) { return Runtime::WriteScreenshot(path); }

}  // namespace engine::testing
