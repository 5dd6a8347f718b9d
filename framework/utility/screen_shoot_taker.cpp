/*
 * Saves screenshots when a watched key is pressed. Create registers two key handlers that refer to
 * the taker weakly, so the hotkeys work only while someone keeps the taker. The plain handler
 * captures at once; the other starts a routine that resizes the screen, waits and captures for one
 * resolution after another. canGetShot bars a second series while one runs.
 */
#include "framework/utility/screen_shoot_taker.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/input/key_names.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/routine/waits.hpp"
#include "engine/storage/folders.hpp"
#include "framework/app_events/key_listener.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/services/routine_handler.hpp"

namespace Zorv::Utility {

bool ScreenResolution::SetScreen(float screenAspect, bool isHorizontal, bool lock_aspects) const {
    const int w = isHorizontal ? width : height;
    const int h = isHorizontal ? height : width;
    // The aspect is taken after the turn, so 1280x720 on an upright screen counts as 720x1280, or
    // 0.5625. With locking on a 16:9 screen (1.78), 1104x621 (1.78) passes and 1366x1024 (1.33) is
    // refused.
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    if (!lock_aspects || std::fabs(aspect - screenAspect) <= 0.1f) {
        engine::Screen::SetResolution(w, h, false);
        return true;
    }
    char text[256];
    std::snprintf(text, sizeof text, "The current aspect ratio[%g] is too different from the required (%dx%d)[%g]",
                  static_cast<double>(screenAspect), w, h, static_cast<double>(aspect));
    engine::Log::Warning(text);
    return false;
}

// Names the size of the picture, not of the screen: 1104x621 at scale 2 gives "(2208x1242)", or
// "(1242x2208)" when upright.
std::string ScreenResolution::ToString(bool isHorizontal) const {
    const int a = (isHorizontal ? width : height) * scale;
    const int b = (isHorizontal ? height : width) * scale;
    return "(" + std::to_string(a) + "x" + std::to_string(b) + ")";
}

std::shared_ptr<ScreenShootTaker> ScreenShootTaker::Create(engine::KeyCode resized, engine::KeyCode plain,
                                                          bool locking) {
    auto taker = std::make_shared<ScreenShootTaker>();
    taker->lockingAspects = locking;
    if (plain == engine::KeyCode::None) return taker;
    taker->resizedCaptureHotkey = resized;
    taker->defaultCaptureHotkey = plain;
    // A handler holding a shared pointer would keep the taker alive for as long as it stayed
    // registered.
    std::weak_ptr<ScreenShootTaker> weak = taker;
    // The address makes the ids of two living takers differ.
    const std::string id = "ScreenShootTaker#" + std::to_string(reinterpret_cast<std::uintptr_t>(taker.get()));
    KeyListener::AddKey(resized, KeyListener::Handler(id + "/series", [weak](engine::KeyCode key) {
                            if (auto self = weak.lock()) self->TakeScreenShot(key);
                        }));
    KeyListener::AddKey(plain, KeyListener::Handler(id + "/plain", [weak](engine::KeyCode key) {
                            if (auto self = weak.lock()) self->TakeDefaultScreenShot(key);
                        }));
    return taker;
}

std::optional<engine::KeyCode> ScreenShootTaker::ResizedHotkeyFromSettings() {
    const std::string& name = ZorvSettings::settings().resized_capture_hotkey;
    std::optional<engine::KeyCode> key = engine::ParseKeyCode(name);
    if (!key) engine::Log::Error("ScreenShootTaker: no key is named \"" + name + "\"");
    return key;
}

std::string ScreenShootTaker::Folder() {
    std::filesystem::path folder = engine::Folders::persistentDataPath() / "Screenshots";
    std::error_code ignored;
    // A failure to create the folder is not reported; the path is returned either way.
    std::filesystem::create_directories(folder, ignored);
    return folder.string() + "/";
}

std::string ScreenShootTaker::BaseName() {
    const engine::DateTime now = engine::Clock::ToLocal(engine::Clock::NowUtcMs());
    char stamp[16];
    // Local time with two digits each, so five past nine and seven seconds gives 09-05-07.
    std::snprintf(stamp, sizeof stamp, "%02d-%02d-%02d", now.hour, now.minute, now.second);
    return std::string("Sccreenshot_") + stamp;
}

void ScreenShootTaker::TakeDefaultScreenShot(engine::KeyCode key) {
    // A direct call must pass the stored hotkey too, or nothing is captured.
    if (key != defaultCaptureHotkey) return;
    const std::string name = BaseName();
    engine::Log::Info("Screen shot taken: " + name);
    engine::FrameRenderer::Screenshot(Folder() + name + "(" + std::to_string(engine::Screen::width()) + "x" +
                                          std::to_string(engine::Screen::height()) + ")" + ".png",
                                      1);
}

void ScreenShootTaker::TakeScreenShot(engine::KeyCode key) {
    if (key != resizedCaptureHotkey || !canGetShot) return;
    // Cleared before the routine starts. A second series begun halfway would take the temporary
    // size for the original and restore the wrong one.
    canGetShot = false;
    RoutineHandler::Start(Series(shared_from_this()));
}

// The parameter shares ownership of the taker, which therefore lives through the waits even if
// everyone else lets go of it.
engine::Routine ScreenShootTaker::Series(std::shared_ptr<ScreenShootTaker> self) {
    const std::string name = BaseName();
    engine::Log::Info("Screen shot taken: " + name);
    if (self->OnScreenShutter) self->OnScreenShutter(true);
    // Read before the first resize: each aspect check and the final restore need the starting
    // size, not the one the previous resolution left.
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // A square screen counts as upright.
    const bool horizontal = aspect > 1.f;
    co_yield engine::WaitForEndOfFrame{};
    // A copy, because the list is public and a change to it during a wait would break the loop's
    // iteration.
    const std::vector<ScreenResolution> series = self->resolutions;
    for (const ScreenResolution& resolution : series) {
        if (!resolution.SetScreen(aspect, horizontal, self->lockingAspects)) continue;
        // Gives the new size a frame before the capture; the wait after it keeps the next resize
        // out of the capture's frame.
        co_yield engine::WaitForEndOfFrame{};
        engine::FrameRenderer::Screenshot(Folder() + name + resolution.ToString(horizontal) + ".png",
                                          std::max(1, resolution.scale));
        co_yield engine::WaitForEndOfFrame{};
    }
    engine::Screen::SetResolution(width, height, false);
    if (self->OnScreenShutter) self->OnScreenShutter(false);
    self->canGetShot = true;
}

}  // namespace Zorv::Utility
