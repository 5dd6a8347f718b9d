// The Gui controls placed at screen rectangles: each outside a scroll view gets a window of its own
// without decoration or background, named by its place in the pass's call order, so a control keeps
// its identity from one frame to the next while it moves.
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/gui/gui.hpp"
#include "engine/gui/gui_pass.hpp"
#include "engine/gui/imgui_frame.hpp"
#include "engine/platform/screen.hpp"

namespace engine {
namespace {

constexpr float kSkinFontSize = 13.f;  // the built-in ImGui font's own size in pixels
constexpr float kLineGap = 4.f;        // the skin's vertical item spacing
constexpr ImGuiWindowFlags kBare = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

struct PlacedState {
    unsigned generation = 0;  // the context this state belongs to (a new World has a new one)
    int pass = -1;          // the GUI pass the counter belongs to
    int counter = 0;        // placed controls so far in this pass
    bool inScroll = false;
    float contentHeight = 0.f;
    float* scrollY = nullptr;
    // A scroll asked for by the caller reaches ImGui a frame later: until then the caller's value
    // is not overwritten, and a value ImGui clamped is not asked for again.
    float lastRequested = -1.f;
    bool requested = false;
};

PlacedState& State() {
    static PlacedState state;
    if (state.generation != ImGuiFrame::generation()) {
        state = PlacedState{};
        state.generation = ImGuiFrame::generation();
    }
    return state;
}

bool Ready(const char* call) {
    if (!GuiPass::inPass()) {
        Log::Error(std::string("Gui::") + call + " was called outside OnDrawGui; it does nothing there");
        return false;
    }
    return ImGuiFrame::Ensure();
}

// ImGui counts from the top-left corner.
ImVec2 TopLeft(const Rect& r) { return ImVec2(r.x, static_cast<float>(Screen::height()) - r.yMax()); }

std::string NextName() {
    PlacedState& s = State();
    const int frame = ImGui::GetFrameCount();
    if (s.pass != frame) {
        s.pass = frame;
        s.counter = 0;
    }
    return "##gui_placed_" + std::to_string(s.counter++);
}

float Scale(int fontSize) { return fontSize > 0 ? static_cast<float>(fontSize) / kSkinFontSize : 1.f; }

// Opens the control's own window, or places the cursor inside the open scroll view. False when
// nothing may be drawn.
bool Place(const Rect& r, int fontSize, bool& ownWindow) {
    PlacedState& s = State();
    const std::string name = NextName();
    ownWindow = !s.inScroll;
    if (ownWindow) {
        ImGui::SetNextWindowPos(TopLeft(r));
        ImGui::SetNextWindowSize(ImVec2(std::max(1.f, r.width), std::max(1.f, r.height)));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.f, 1.f));
        const bool open = ImGui::Begin(name.c_str(), nullptr, kBare);
        ImGui::PopStyleVar(3);
        if (!open) {
            ImGui::End();
            return false;
        }
    } else {
        ImGui::SetCursorPos(ImVec2(r.x, s.contentHeight - r.yMax()));
        ImGui::PushID(name.c_str());
    }
    ImGui::SetWindowFontScale(Scale(fontSize));
    return true;
}

void Unplace(bool ownWindow) {
    if (ownWindow) {
        ImGui::End();
    } else {
        ImGui::PopID();
    }
}

ImVec4 NamedColor(const std::string& name) {
    if (name == "red") return ImVec4(1.f, 0.f, 0.f, 1.f);
    if (name == "orange") return ImVec4(1.f, 0.65f, 0.f, 1.f);
    if (name == "yellow") return ImVec4(1.f, 0.92f, 0.016f, 1.f);
    if (name == "green") return ImVec4(0.f, 1.f, 0.f, 1.f);
    if (name == "blue") return ImVec4(0.f, 0.f, 1.f, 1.f);
    if (name.size() == 7 && name[0] == '#') {
        const long v = std::strtol(name.c_str() + 1, nullptr, 16);
        return ImVec4(static_cast<float>((v >> 16) & 0xff) / 255.f, static_cast<float>((v >> 8) & 0xff) / 255.f,
                      static_cast<float>(v & 0xff) / 255.f, 1.f);
    }
    return ImGui::GetStyleColorVec4(ImGuiCol_Text);
}

// One line of text with colour tags, drawn segment after segment.
void RichLine(std::string_view line) {
    std::vector<ImVec4> colors{ImGui::GetStyleColorVec4(ImGuiCol_Text)};
    std::string run;
    bool first = true;
    const auto flush = [&] {
        if (run.empty()) return;
        if (!first) ImGui::SameLine(0.f, 0.f);
        ImGui::PushStyleColor(ImGuiCol_Text, colors.back());
        ImGui::TextUnformatted(run.c_str());
        ImGui::PopStyleColor();
        run.clear();
        first = false;
    };
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == '<') {
            const std::size_t close = line.find('>', i);
            if (close != std::string_view::npos) {
                const std::string tag(line.substr(i + 1, close - i - 1));
                if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
                    i = close + 1;
                    continue;
                }
                if (tag.rfind("color=", 0) == 0) {
                    flush();
                    colors.push_back(NamedColor(tag.substr(6)));
                    i = close + 1;
                    continue;
                }
                if (tag == "/color") {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        run += line[i++];
    }
    flush();
    if (first) ImGui::NewLine();
}

}  // namespace

bool Gui::Button(const Rect& screenRect, std::string_view label, int fontSize) {
    if (!Ready("Button")) return false;
    bool own = false;
    if (!Place(screenRect, fontSize, own)) return false;
    const std::string text = std::string(label) + "##button";
    const bool pressed = ImGui::Button(text.c_str(), ImVec2(screenRect.width, screenRect.height));
    Unplace(own);
    return pressed;
}

void Gui::Label(const Rect& screenRect, std::string_view text, int fontSize) {
    if (!Ready("Label")) return;
    bool own = false;
    if (!Place(screenRect, fontSize, own)) return;
    const float left = ImGui::GetCursorPosX();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        ImGui::SetCursorPosX(left);
        RichLine(text.substr(start, end - start));
        start = end + 1;
    }
    Unplace(own);
}

float Gui::HorizontalSlider(const Rect& screenRect, float value, float min, float max) {
    if (!Ready("HorizontalSlider")) return value;
    bool own = false;
    if (!Place(screenRect, 0, own)) return value;
    ImGui::SetNextItemWidth(screenRect.width);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(4.f, std::max(0.f, (screenRect.height - ImGui::GetFontSize()) * 0.5f)));
    float v = value;
    ImGui::SliderFloat("##slider", &v, min, max, "");
    ImGui::PopStyleVar();
    Unplace(own);
    return v;
}

bool Gui::BeginScrollView(const Rect& screenRect, float& scrollY, Vector2 contentSize) {
    if (!Ready("BeginScrollView")) return false;
    PlacedState& s = State();
    if (s.inScroll) {
        Log::Error("Gui::BeginScrollView inside another scroll view; ignored");
        return false;
    }
    const std::string name = NextName();
    ImGui::SetNextWindowPos(TopLeft(screenRect));
    ImGui::SetNextWindowSize(ImVec2(screenRect.width, screenRect.height));
    ImGui::SetNextWindowContentSize(ImVec2(contentSize.x, contentSize.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
    const bool open = ImGui::Begin(name.c_str(), nullptr,
                                   kBare & ~ImGuiWindowFlags_NoBackground & ~ImGuiWindowFlags_NoScrollbar);
    ImGui::PopStyleVar();
    if (!open) {
        ImGui::End();
        return false;
    }
    s.requested = false;
    if (scrollY != ImGui::GetScrollY() && scrollY != s.lastRequested) {
        ImGui::SetScrollY(scrollY);  // applies from the next frame
        s.lastRequested = scrollY;
        s.requested = true;
    }
    s.inScroll = true;
    s.contentHeight = contentSize.y;
    s.scrollY = &scrollY;
    return true;
}

void Gui::EndScrollView() {
    PlacedState& s = State();
    if (!s.inScroll) {
        Log::Error("Gui::EndScrollView without a scroll view; ignored");
        return;
    }
    if (s.scrollY && !s.requested) *s.scrollY = ImGui::GetScrollY();
    ImGui::End();
    s.inScroll = false;
    s.scrollY = nullptr;
}

float Gui::LineHeight(int fontSize) {
    // Each line of a label is one text item: its height plus the skin's item spacing.
    return kSkinFontSize * Scale(fontSize) + kLineGap;
}

}  // namespace engine
