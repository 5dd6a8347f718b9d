#pragma once
// Zorv::Utility::ScreenShootTaker: a developer tool that saves screenshots on a hotkey: one plain
// capture, or a series at several resolutions (store pictures) in one go. The game's own code makes
// none; a developer tool creates one and keeps it.
//
//   auto taker = Zorv::Utility::ScreenShootTaker::Create(engine::KeyCode::F12, engine::KeyCode::F11, true);
//   taker->OnScreenShutter = [](bool running) { HideDeveloperOverlays(running); };
//
// Files go to <persistent data>/Screenshots/: "Sccreenshot_HH-mm-ss(WxH).png" for a plain capture;
// the series adds one file per resolution, named by ToString(horizontal) ("(2560x1440)") and
// captured at the resolution's whole scale. For each resolution the screen is set to its size
// (turned to the screen's orientation) for one frame; with lockingAspects a resolution whose aspect
// is more than 0.1 away from the screen's is skipped with a warning. Afterwards the screen goes back
// to its size, windowed. Sizes in pixels.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/key_code.hpp"
#include "engine/routine/routine.hpp"

namespace Zorv::Utility {

struct ScreenResolution {
    int width = 0;
    int height = 0;
    int scale = 1;  // the capture is scale times the size

    // Sets the screen to this size (width and height swapped when not horizontal); false, with the
    // warning, when `lock_aspects` and the aspect is too far from `screenAspect`.
    bool SetScreen(float screenAspect, bool isHorizontal, bool lock_aspects) const;
    std::string ToString(bool isHorizontal) const;
    // Authoring-tool stubs: there is no resolution list to pick from in the app.
    static void SetScreenResolution(int index) { (void)index; }
    static int GetResolutionIndex() { return 0; }
};

class ScreenShootTaker : public std::enable_shared_from_this<ScreenShootTaker> {
public:
    static constexpr const char* editorHotkeyPref = "ScreenShotDefaultKey";

    // With `plain` KeyCode::None no key is watched at all.
    static std::shared_ptr<ScreenShootTaker> Create(engine::KeyCode resized, engine::KeyCode plain, bool lockingAspects);
    // The settings' resized_capture_hotkey as a key; an unknown name is logged and gives nullopt.
    static std::optional<engine::KeyCode> ResizedHotkeyFromSettings();

    void AddResolution(ScreenResolution resolution) { resolutions.push_back(resolution); }
    void TakeScreenShot(engine::KeyCode key);
    void TakeDefaultScreenShot(engine::KeyCode key);

    // The folder the pictures go to.
    static std::string Folder();

    std::vector<ScreenResolution> resolutions = {{1280, 720, 1}, {1104, 621, 2}, {1366, 1024, 2}, {1344, 621, 2}};
    std::function<void(bool)> OnScreenShutter;
    bool lockingAspects = false;
    engine::KeyCode resizedCaptureHotkey = engine::KeyCode::None;
    engine::KeyCode defaultCaptureHotkey = engine::KeyCode::None;
    bool canGetShot = true;

private:
    static std::string BaseName();
    static engine::Routine Series(std::shared_ptr<ScreenShootTaker> self);
};

}  // namespace Zorv::Utility
