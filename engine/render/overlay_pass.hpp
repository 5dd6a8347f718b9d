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
    static int Add(int order, std::function<void(RenderDevice&)> draw);
    static void Remove(int key);
    // Runs every pass on `device`; the frame renderer calls it inside its frame.
    static void DrawAll(RenderDevice& device);

    // A scene loaded but not shown yet (see FrameRenderer): passes leave its objects out of the
    // frames drawn meanwhile. 0 for none.
    static void SetHiddenScene(int sceneHandle);
    static int hiddenScene();
};

}  // namespace engine
