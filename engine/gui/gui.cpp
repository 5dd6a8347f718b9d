/*
 * Checks each immediate-mode call against the running GUI pass, then either records it or hands it
 * to Dear ImGui. Textures become commands in GuiPass, stamped with the current colour and depth
 * and drawn later by the overlay. Windows and controls go straight to ImGui once
 * ImGuiFrame::Ensure succeeds. ImGuiFrame also counts open windows, which lets EndWindow reject an
 * unmatched call and the pass close forgotten ones.
 */
#include "engine/gui/gui.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/gui/gui_pass.hpp"
#include "engine/gui/imgui_frame.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {
namespace {

// Drawing outside OnDrawGui has no frame to go into; said once per kind of call.
bool InPass(const char* call) {
    if (GuiPass::inPass()) return true;
    static std::vector<std::string> reported;
    if (std::find(reported.begin(), reported.end(), call) == reported.end()) {
        reported.emplace_back(call);
        Log::Error(std::string("Gui::") + call + " was called outside OnDrawGui; it does nothing there");
    }
    return false;
}

// The pass check comes first, so no ImGui frame is requested outside OnDrawGui.
bool ControlsReady(const char* call) { return InPass(call) && ImGuiFrame::Ensure(); }

// ImGui wants a zero-terminated string.
std::string Text(std::string_view text) { return std::string(text); }

}  // namespace

// The null owner marks the texture as borrowed, and GuiPass drops such commands instead of keeping
// them for a redraw.
void Gui::DrawTexture(const Rect& screenRect, const Texture2D& texture) {
    if (!InPass("DrawTexture")) return;
    GuiPass::RecordTexture(screenRect, &texture, nullptr, color, depth);
}

void Gui::DrawTexture(const Rect& screenRect, std::shared_ptr<const Texture2D> texture) {
    if (!InPass("DrawTexture")) return;
    if (!texture) {
        Log::Error("Gui::DrawTexture: no texture given; nothing drawn");
        return;
    }
    // Taken before the move, which may leave the shared pointer empty by the time the arguments
    // are read.
    const Texture2D* raw = texture.get();
    GuiPass::RecordTexture(screenRect, raw, std::move(texture), color, depth);
}

bool Gui::BeginWindow(std::string_view title, const Rect& screenRect) {
    if (!ControlsReady("BeginWindow")) return false;
    if (screenRect.width > 0.f && screenRect.height > 0.f) {
        // ImGui measures from the top-left corner.
        const float top = static_cast<float>(Screen::height()) - screenRect.yMax();
        // On a screen 1080 high, a rectangle with yMax 300 gets its top at 780. FirstUseEver
        // leaves later moves by the user alone.
        ImGui::SetNextWindowPos(ImVec2(screenRect.xMin(), top), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(screenRect.width, screenRect.height), ImGuiCond_FirstUseEver);
    }
    const std::string name = Text(title);
    if (ImGui::Begin(name.c_str())) {
        ImGuiFrame::WindowBegun();
        return true;
    }
    // ImGui needs an End for every Begin, even a false one; closing here keeps the window out of
    // the count.
    ImGui::End();
    return false;
}

void Gui::EndWindow() {
    if (!ControlsReady("EndWindow")) return;
    if (ImGuiFrame::openWindows() == 0) {
        Log::Error("Gui::EndWindow without an open window; ignored");
        return;
    }
    ImGui::End();
    ImGuiFrame::WindowEnded();
}

bool Gui::Button(std::string_view label) {
    if (!ControlsReady("Button")) return false;
    // ImGui derives the control's identity from its label, so equal labels in one window clash
    // unless a ## suffix tells them apart.
    return ImGui::Button(Text(label).c_str());
}

void Gui::Label(std::string_view text) {
    if (!ControlsReady("Label")) return;
    // Passing the end pointer avoids a copy and needs no terminating zero.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

bool Gui::Toggle(std::string_view label, bool& value) {
    if (!ControlsReady("Toggle")) return false;
    return ImGui::Checkbox(Text(label).c_str(), &value);
}

bool Gui::Slider(std::string_view label, float& value, float min, float max) {
    if (!ControlsReady("Slider")) return false;
    return ImGui::SliderFloat(Text(label).c_str(), &value, min, max);
}

}  // namespace engine
