#include "engine/platform/screen.hpp"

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
    bool known =
        timeout == SleepTimeout::NeverSleep || timeout == SleepTimeout::SystemSetting || timeout >= 1;
    if (!known) {
        Log::Error("Screen: refused the sleep timeout " + std::to_string(timeout));
        return;
    }
    State().sleepTimeout = timeout;
}

void Screen::ResetForTests() {
    State() = ScreenState{};
}

namespace {
std::function<void(const Color&)>& ClearHandler() {
    static std::function<void(const Color&)> handler;
    return handler;
}
}  // namespace

void Screen::ClearNow(const Color& color) {
    if (ClearHandler()) {
        ClearHandler()(color);
    } else {
        Log::Warning("Screen.ClearNow: no renderer is installed");
    }
}

void Screen::SetClearNowHandler(std::function<void(const Color&)> handler) { ClearHandler() = std::move(handler); }

}  // namespace engine
