#pragma once
// GuiPass: runs OnDrawGui once per frame on every active, enabled component that overrides it, on
// every backend (headless and null too: the calls happen even where nothing can be drawn), and
// draws what they asked for on top of all cameras and canvases.
//
//   engine::GuiPass::Install();   // once per World; the Gui calls also install it
//
// Order: components whose GUI depth (Gui::depth as they left it last frame, 0 at first) is higher
// are called first, so lower depths draw later and lie on top; equal depths go in (execution
// order, creation order). The drawings themselves are layered by the depth each was made at, then
// in the order made; Dear ImGui windows lie above all of them.
//
// Timing: the calls run in the World's render slot just before the cameras draw (so everything a
// frame's hooks changed is settled), and the recorded drawing is replayed by the frame renderer's
// overlay pass at the very top, also when a frame is drawn again for a screenshot. Textures given
// by reference are only replayed within their own frame; shared ones are kept until the next pass.
//
// State (main thread only): the World it is installed in, the recorded drawing, each component's
// last depth and the Dear ImGui context, kept in gui_pass.cpp.
#include <cstdint>
#include <memory>

#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"

namespace engine {

class RenderDevice;
class Texture2D;

class GuiPass {
public:
    // Idempotent per World; a new World starts with fresh GUI state.
    static void Install();
    // Runs the OnDrawGui hooks now and records their drawing (the render slot calls this).
    static void RunHooks();
    // Draws the recorded drawing of the last pass (the overlay calls this).
    static void Draw(RenderDevice& device);

    // True while OnDrawGui hooks are being called.
    static bool inPass();
    // How many OnDrawGui calls the last pass made.
    static int lastCallCount();

    // --- for engine/gui itself ---
    static void RecordTexture(const Rect& screenRect, const Texture2D* texture,
                              std::shared_ptr<const Texture2D> keep, Color color, int depth);
};

}  // namespace engine
