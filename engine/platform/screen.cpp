/*
 * Holds the screen's size, density, orientation and sleep setting in one shared state; the setters
 * for size, density and timeout refuse bad values and keep the old ones. Clearing and resolution
 * changes go to installable handlers; without them, ClearNow only warns and SetResolution just
 * stores the size. The safe area is the full screen unless a test overrides it.
 */
#include "engine/platform/screen.hpp"

#include <optional>

#include <cmath>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96.f;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    int sleepTimeout = SleepTimeout::SystemSetting;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::dpi() {
    return State().dpi;
}

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Screen: refused the size " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    State().width = width;
    State().height = height;
}

void Screen::SetDpi(float dpi) {
    // NaN fails every ordering test, so dpi <= 0 alone would let it through.
    if (!std::isfinite(dpi) || dpi <= 0.f) {
        Log::Error("Screen: refused the density " + std::to_string(dpi) + " dpi");
        return;
    }
    State().dpi = dpi;
}

ScreenOrientation Screen::orientation() {
    return State().orientation;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
    State().orientation = orientation;
}

int Screen::sleepTimeout() {
    return State().sleepTimeout;
}

void Screen::SetSleepTimeout(int timeout) {
    // Besides the two named settings, a timeout must be at least 1.
    bool known =
        timeout == SleepTimeout::NeverSleep || timeout == SleepTimeout::SystemSetting || timeout >= 1;
    if (!known) {
        Log::Error("Screen: refused the sleep timeout " + std::to_string(timeout));
        return;
    }
    State().sleepTimeout = timeout;
}


namespace {
// Created on first use, so a handler can be installed while other globals are still being
// initialized.
std::function<void(const Color&)>& ClearHandler() {
    static std::function<void(const Color&)> handler;
    return handler;
}
}  // namespace

// Public flags without a setter; ResetForTests repeats these values and must change with them.
bool Screen::autorotateToPortrait = false;
bool Screen::autorotateToPortraitUpsideDown = false;
bool Screen::autorotateToLandscapeLeft = true;
bool Screen::autorotateToLandscapeRight = true;

namespace {
std::optional<Rect>& SafeAreaOverride() {
    static std::optional<Rect> area;
    return area;
}
}  // namespace

// Worked out on each call, so it follows SetSize: 1280 by 720 gives (0, 0, 1280, 720).
Rect Screen::safeArea() {
    if (SafeAreaOverride()) return *SafeAreaOverride();
    return Rect(0.f, 0.f, static_cast<float>(width()), static_cast<float>(height()));
}

void Screen::SetSafeAreaForTests(const Rect& area) { SafeAreaOverride() = area; }

void Screen::ClearNow(const Color& color) {
    // Calling an empty std::function throws, hence the test.
    if (ClearHandler()) {
        ClearHandler()(color);
    } else {
        Log::Warning("Screen.ClearNow: no renderer is installed");
    }
}

void Screen::SetClearNowHandler(std::function<void(const Color&)> handler) { ClearHandler() = std::move(handler); }

namespace {
std::function<void(int, int, bool)>& ResolutionHandler() {
    static std::function<void(int, int, bool)> handler;
    return handler;
}
}  // namespace

void Screen::SetResolution(int width, int height, bool fullscreen) {
    // Checked here as well, so that a handler is not given a size below 1.
    if (width < 1 || height < 1) {
        SetSize(width, height);  // logs the refusal
        return;
    }
    if (ResolutionHandler()) {
        // The size is not stored here: width() and height() change once SetSize is called.
        ResolutionHandler()(width, height, fullscreen);
    } else {
        SetSize(width, height);
    }
}

void Screen::SetResolutionHandler(std::function<void(int, int, bool)> handler) {
    ResolutionHandler() = std::move(handler);
}

// Installed clear and resolution handlers stay in place.
void Screen::ResetForTests() {
    State() = ScreenState{};
    SafeAreaOverride().reset();
    autorotateToPortrait = autorotateToPortraitUpsideDown = false;
    autorotateToLandscapeLeft = autorotateToLandscapeRight = true;
}

}  // namespace engine
