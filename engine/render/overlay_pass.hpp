#pragma once
// OverlayPass: drawing that goes on top of every camera in the frame (screen-space UI canvases,
// later the immediate GUI). The frame renderer runs the passes after the last camera and before the
// frame ends, also when a frame is drawn again offscreen for a screenshot.
//
//   int key = engine::OverlayPass::Add(100, [](engine::RenderDevice& device) { ... });
//   engine::OverlayPass::Remove(key);
//
// Lower order draws first (so it lies below higher orders); equal orders draw in the order added.
// Units: whatever the device takes (output pixels from the lower-left corner).
// State (main thread only): the list of passes and the hidden scene, kept in overlay_pass.cpp for the
// life of the process.
#include <functional>

namespace engine {

class RenderDevice;

class OverlayPass {
public:
    // `coversScreen`, when given, tells whether the pass's draw this frame hides the whole screen
    // under one opaque colour (a fade at full strength): what lies under it is not drawn then.
    static int Add(int order, std::function<void(RenderDevice&)> draw, std::function<bool()> coversScreen = {});
    static void Remove(int key);
    // True when a pass covers the screen this frame: the cameras are not drawn, nor the passes
    // under the topmost one that covers. Asked once per frame drawn, before the cameras.
    static bool CoversScreen();
    // Counts the CoversScreen calls: a pass may keep what its check worked out for the draw that
    // follows with the same count.
    static int drawSerial();
    // Runs the passes on `device` (from the topmost that covers the screen, if one does, unless
    // the device only prepares); the frame renderer calls it inside its frame.
    static void DrawAll(RenderDevice& device);

    // A scene loaded but not shown yet (see FrameRenderer): passes leave its objects out of the
    // frames drawn meanwhile. 0 for none.
    static void SetHiddenScene(int sceneHandle);
    static int hiddenScene();
};

}  // namespace engine
