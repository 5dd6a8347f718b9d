#pragma once
// ImGuiFrame: the Dear ImGui context behind the Gui windows and controls, kept inside engine/gui so
// no header outside it sees ImGui. A frame is begun on the first control of a GUI pass (so passes
// without controls cost nothing), fed the mouse from engine::Input, and ended after the last hook;
// its draw lists are then kept as GuiTriangles and drawn above the GUI textures.
//
// Units: screen pixels from the lower-left corner (ImGui's own top-left pixels are turned over here).
// State (main thread only): the context, its font texture and the last frame's triangles.
namespace engine {

class RenderDevice;

class ImGuiFrame {
public:
    // Drops the context and everything drawn with it (a new World starts afresh).
    static void Reset();
    // Starts a frame if none is running in this pass; false when ImGui could not start.
    static bool Ensure();
    static bool inFrame();
    // Ends the running frame, if any, and keeps its triangles; with no frame this pass nothing is
    // drawn next.
    static void EndPass();
    static void Draw(RenderDevice& device);

    // Window bookkeeping, so a hook that leaves a window open cannot break the next one.
    static void WindowBegun();
    static void WindowEnded();
    static int openWindows();
    // Closes windows the last hook left open; returns how many.
    static int CloseLeftOpen();
    // Counts the contexts made so far, so state kept beside a context can tell a new one.
    static unsigned generation();
};

}  // namespace engine
