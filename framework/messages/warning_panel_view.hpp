#pragma once
// Zorv::WarningPanelView: the concrete warning panel that the "WarningPanel" template carries at its
// root (and the bare stand-in when the template is missing), and the template itself.
//
// The template: a full-screen dimmed "deep space" backdrop that catches taps (the panel's
// background click), over it "Box", a white rounded message box in the middle of the screen, and in
// the box from top to bottom: "Title" (bold, 64), "Image" (the picture, 420 x 320), "Message" (48,
// best fit down to 40), "Toggle" (a big check box and its label), "Progress" (a yellow ring that
// fills, on a faint track) and "Buttons" (a green accept button with a tick and a red cancel button
// with a cross, each with a word in the current language). Every part is authored hidden; the box
// stacks the parts that are shown and fits its height to them each frame, so a panel with only a
// picture is a small card and a full update question is a tall one. An Animator (real time) scales
// the box and fades the whole panel in on "Show" and out on "Hide".
// Units: canvas units (reference pixels of the 1920 x 1080 service canvas).
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/messages/warning_panel.hpp"

namespace engine {
class Text;
}

namespace Zorv {

class WarningPanelView final : public WarningPanel {
public:
    WarningPanelView() = default;
    WarningPanelView(const WarningPanelView& other) = default;

    engine::Ref<engine::RectTransform> box;
    engine::Ref<engine::RectTransform> buttons;
    engine::Ref<engine::GameObject> progress_track;
    engine::Ref<engine::Text> accept_label;
    engine::Ref<engine::Text> cancel_label;

    // Stacks the shown parts and sizes the box (also run every frame).
    void Arrange();

    void OnCreate() override;
    void LateTick() override;

    static constexpr float kBoxWidth = 1120.f;
    static constexpr float kPadding = 56.f;
    static constexpr float kSpacing = 30.f;
    static constexpr float kMinBoxHeight = 240.f;
};

// Builds the "WarningPanel" template (RegisterMessageTemplates registers it).
engine::GameObject& BuildWarningPanelTemplate();

}  // namespace Zorv
