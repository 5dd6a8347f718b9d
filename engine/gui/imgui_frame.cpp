/*
 * Runs one Dear ImGui frame per GUI pass and keeps its output for drawing later. Ensure makes the
 * context on first need, feeds it screen size, time and mouse, and starts the frame; EndPass
 * closes windows still open, renders, and copies the draw lists into GuiTriangles; Draw sends
 * those copies to the device. Everything lives in one static State, so Draw can run again with the
 * same triangles until the next EndPass or Reset. ImGui counts y downwards and the engine upwards,
 * so mouse, clip rectangles, vertices and font texture are all turned over on the way through.
 */
#include "engine/gui/imgui_frame.hpp"

#include <imgui.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/gui/gui_triangles.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {
namespace {

struct State {
    ImGuiContext* context = nullptr;
    std::unique_ptr<Texture2D> fontTexture;
    bool inFrame = false;
    int height = 0;  // output height of the running frame, for turning y over
    int openWindows = 0;
    unsigned generation = 0;  // contexts made so far
    std::vector<GuiTriangles> lastFrame;
};

State& S() {
    static State state;
    return state;
}

// Reads the bytes as red, green, blue, alpha from the lowest up, which is ImGui's default packing:
// 0xFF0000FF is opaque red.
Color FromImGui(ImU32 packed) {
    return Color(static_cast<float>(packed & 0xFFu) / 255.f, static_cast<float>((packed >> 8) & 0xFFu) / 255.f,
                 static_cast<float>((packed >> 16) & 0xFFu) / 255.f, static_cast<float>((packed >> 24) & 0xFFu) / 255.f);
}

bool CreateContext() {
    State& s = S();
    s.context = ImGui::CreateContext();
    ++s.generation;
    if (!s.context) {
        Log::Error("Dear ImGui could not start; GUI windows and controls are skipped");
        return false;
    }
    ImGui::SetCurrentContext(s.context);
    ImGuiIO& io = ImGui::GetIO();
    // Window positions are not saved between runs: a children's game has no settings file for them.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendRendererName = "starport";
    // Promises ImGui that VtxOffset is honoured, so it may split big lists and number indices from
    // that offset; KeepDrawData does the honouring.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    // Anti-aliased fringes shade across a triangle; the quad path draws one colour per triangle.
    ImGuiStyle& style = ImGui::GetStyle();
    style.AntiAliasedLines = false;
    style.AntiAliasedLinesUseTex = false;
    style.AntiAliasedFill = false;

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->AddFontDefault();
    // The font must be added before this call, since it builds the atlas from the fonts present.
    // The pixels belong to the atlas, which is why they are copied into the texture below.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    s.fontTexture = std::make_unique<Texture2D>(std::max(1, width), std::max(1, height));
    s.fontTexture->name = "ImGuiFont";
    if (pixels && width > 0 && height > 0) {
        std::vector<Color32> rows(static_cast<std::size_t>(width) * height);
        // ImGui's rows go down from the top; a Texture2D's go up from the bottom.
        for (int y = 0; y < height; ++y) {
            const unsigned char* src = pixels + static_cast<std::size_t>(y) * width * 4;
            // With a height of 64, source row 0 lands in row 63 and source row 63 in row 0.
            Color32* dst = rows.data() + static_cast<std::size_t>(height - 1 - y) * width;
            for (int x = 0; x < width; ++x) dst[x] = Color32(src[x * 4], src[x * 4 + 1], src[x * 4 + 2], src[x * 4 + 3]);
        }
        s.fontTexture->SetPixels32(rows);
        s.fontTexture->Apply();
    }
    // ImGui hands this pointer back as the TextureId of its draw commands, and KeepDrawData casts
    // it to a Texture2D again. The texture therefore has to outlive the triangles that point at
    // it.
    io.Fonts->SetTexID(static_cast<ImTextureID>(s.fontTexture.get()));
    return true;
}

void FeedInput(int height) {
    ImGuiIO& io = ImGui::GetIO();
    const Vector3 mouse = Input::mousePosition();
    // At a height of 600, a mouse at y = 590, near the top of the screen, becomes 10 for ImGui.
    io.MousePos = ImVec2(mouse.x, static_cast<float>(height) - mouse.y);
    for (int button = 0; button < Input::kMouseButtons && button < IM_ARRAYSIZE(io.MouseDown); ++button) {
        io.MouseDown[button] = Input::GetMouseButton(button);
    }
}

// Copies what ImGui drew, because its draw data lasts only until the next NewFrame or the end of
// the context. Must run after ImGui::Render.
void KeepDrawData(int height) {
    State& s = S();
    s.lastFrame.clear();
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data || !data->Valid) return;
    const float h = static_cast<float>(height);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            GuiTriangles out;
            out.texture = static_cast<const Texture2D*>(cmd.TextureId);
            // ClipRect holds left, top, right and bottom, so the lower edge comes from w. At a
            // height of 600, a top of 100 and a bottom of 150 give a rectangle starting at y = 450
            // with a height of 50.
            out.clip = Rect(cmd.ClipRect.x, h - cmd.ClipRect.w, cmd.ClipRect.z - cmd.ClipRect.x,
                            cmd.ClipRect.w - cmd.ClipRect.y);
            unsigned int highest = 0;
            out.indices.reserve(cmd.ElemCount);
            for (unsigned int i = 0; i < cmd.ElemCount; ++i) {
                const unsigned int index = list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)];
                highest = std::max(highest, index);
                out.indices.push_back(static_cast<int>(index));
            }
            const unsigned int available = static_cast<unsigned int>(list->VtxBuffer.Size);
            // Copies just the span of vertices this command can reach. With VtxOffset 100 and
            // highest index 7, vertices 100 to 107 are copied, and the unchanged index 7 finds the
            // old vertex 107. The cap at the buffer size keeps the loop inside it;
            // DrawGuiTriangles skips indices beyond the copied vertices.
            const unsigned int last = std::min(cmd.VtxOffset + highest + 1, available);
            for (unsigned int i = cmd.VtxOffset; i < last; ++i) {
                const ImDrawVert& v = list->VtxBuffer[static_cast<int>(i)];
                out.vertices.push_back({Vector2{v.pos.x, h - v.pos.y}, Vector2{v.uv.x, 1.f - v.uv.y}, FromImGui(v.col)});
            }
            s.lastFrame.push_back(std::move(out));
        }
    }
}

}  // namespace

void ImGuiFrame::Reset() {
    State& s = S();
    if (s.context) {
        // A running frame is ended before its context is destroyed.
        if (s.inFrame) {
            ImGui::SetCurrentContext(s.context);
            ImGui::EndFrame();
        }
        ImGui::DestroyContext(s.context);
    }
    s.context = nullptr;
    s.inFrame = false;
    s.openWindows = 0;
    // The kept triangles hold raw pointers to the font texture, so they go before it does. The
    // generation count is left alone, so it keeps rising across resets.
    s.lastFrame.clear();
    s.fontTexture.reset();
}

bool ImGuiFrame::Ensure() {
    State& s = S();
    // Later controls in the same pass leave here, so input and time are read once per frame.
    if (s.inFrame) return true;
    if (!s.context && !CreateContext()) return false;
    ImGui::SetCurrentContext(s.context);
    ImGuiIO& io = ImGui::GetIO();
    // This height is kept for the whole frame, so the mouse going in and the triangles coming out
    // are turned over by the same amount even if the screen is resized meanwhile.
    s.height = std::max(1, Screen::height());
    io.DisplaySize = ImVec2(static_cast<float>(std::max(1, Screen::width())), static_cast<float>(s.height));
    const float dt = Time::unscaledDeltaTime();
    // ImGui needs a positive time step, so a zero delta, as on a first frame, is replaced by a
    // sixtieth of a second.
    io.DeltaTime = dt > 0.f ? dt : 1.f / 60.f;
    FeedInput(s.height);
    ImGui::NewFrame();
    s.inFrame = true;
    s.openWindows = 0;
    return true;
}

bool ImGuiFrame::inFrame() { return S().inFrame; }

void ImGuiFrame::EndPass() {
    State& s = S();
    if (!s.inFrame) {
        // Without this, the windows of the last pass that had controls would stay on screen.
        s.lastFrame.clear();
        return;
    }
    // ImGui expects each Begin to be matched by an End before the frame is rendered.
    CloseLeftOpen();
    ImGui::SetCurrentContext(s.context);
    ImGui::Render();
    s.inFrame = false;
    KeepDrawData(s.height);
}

void ImGuiFrame::Draw(RenderDevice& device) {
    for (const GuiTriangles& triangles : S().lastFrame) DrawGuiTriangles(device, triangles);
}

void ImGuiFrame::WindowBegun() { ++S().openWindows; }

// Stops at zero, so a surplus call cannot make the count negative and hide a window opened later.
void ImGuiFrame::WindowEnded() { S().openWindows = std::max(0, S().openWindows - 1); }

int ImGuiFrame::openWindows() { return S().openWindows; }

unsigned ImGuiFrame::generation() { return S().generation; }

// Relies on WindowBegun and WindowEnded having been called for each window, since it issues one
// End per counted window.
int ImGuiFrame::CloseLeftOpen() {
    State& s = S();
    const int left = s.openWindows;
    for (int i = 0; i < left; ++i) ImGui::End();
    s.openWindows = 0;
    return left;
}

}  // namespace engine
