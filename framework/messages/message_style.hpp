#pragma once
// Zorv::MessageStyle: the look the framework's message views share (the warning panel and the
// service message): palette colours, fonts and the sizes of the big buttons, in one place.
// Units: canvas units (reference pixels of the 1920 x 1080 service canvas).
#include "engine/math/color.hpp"

namespace Zorv {

struct MessageStyle {
    static constexpr int kUiLayer = 5;  // "UI"
    static constexpr const char* kFont = "DejaVuSans";
    static constexpr const char* kBoldFont = "DejaVuSans-Bold";
    static constexpr int kMinTextSize = 40;  // never smaller, so it stays readable on a phone
    static constexpr float kButtonWidth = 420.f;
    static constexpr float kButtonHeight = 150.f;
    static constexpr float kButtonGap = 70.f;
    // The float property the panel animations write: the alpha of the root's CanvasGroup.
    static constexpr const char* kGroupAlphaProperty = "canvasGroupAlpha";

    static engine::Color Ink() { return engine::Color::FromHex("#24304F"); }
    static engine::Color Title() { return engine::Color::FromHex("#1B2A5B"); }
    // Deep space, dimmed, over the game behind a panel.
    static engine::Color Backdrop() {
        engine::Color c = engine::Color::FromHex("#101838");
        c.a = 0.62f;
        return c;
    }
};

}  // namespace Zorv
