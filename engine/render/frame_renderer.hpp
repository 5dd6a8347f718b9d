#pragma once
// FrameRenderer: draws each frame's cameras through the current RenderDevice, in the World's render
// slot, and takes screenshots.
//
// It installs itself into World::Current() the first time a camera or renderer is made there (or
// when Install() is called), so nothing needs wiring per scene. Each frame: with no camera the
// output is black; otherwise cameras draw from lowest depth, each clearing to its background colour
// (SolidColor) and drawing its visible renderers in Renderer draw order.
//
// When a scene has loaded, its first frame is prepared (PrepareFrame) just before it is drawn: its
// sprites, slices and texts (as the scene's objects set them at their start) are rasterized first,
// vector art on worker threads, so the draw itself only copies. A scene built before the frames
// start is also prepared at once, so its first frame only makes what its start changed.
//
// A scene an asynchronous load activates is not shown yet: the load completes only once the
// scene is ready to show (SceneManager::SetReadyToShowCheck), and the screen stays covered until
// then. Its first frames are therefore prepared without waiting: each frame hands what is still
// missing to the device's FinishPrepareLater (vector art on worker threads, due on later frames),
// and the scene is ready once a pass finds everything made.
//
// Device: the window backend sets its own with SetDevice; without one the frame renderer draws into
// an offscreen software surface the size of the Screen, which is what headless runs and tests read
// back. Screenshot(path) writes the last frame as a PNG (a window device's frame is drawn again
// offscreen for it). Install() also registers Screenshot as the Runtime's screenshot writer.
//
// State (main thread only): the device, the World it is installed in and the last-frame flag, kept
// in frame_renderer.cpp.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/color32.hpp"
#include "engine/render/render_device.hpp"

namespace engine {

class Camera;
class Renderer;

class FrameRenderer {
public:
    // Idempotent per World; safe before any World exists (only the screenshot writer is set then).
    static void Install();
    // Null goes back to the default offscreen device.
    static void SetDevice(std::unique_ptr<RenderDevice> device);
    static RenderDevice& device();

    // Draws one frame now (the render slot calls this once per frame).
    static void RenderFrame();
    // Makes the rasters and textures the frame as it stands would draw, without drawing it (vector
    // art on worker threads). Runs by itself before the first frame drawn after a scene has
    // loaded (and at the load itself outside a frame); a device of another size than the Screen
    // waits for the next frame.
    static void PrepareFrame();
    // Answers the scene manager's ready-to-show check: false while the scene an asynchronous load
    // activated still has pictures on their way (true where this renderer is not installed).
    static bool SceneReadyToShow();
    // Fills the screen with one colour at once, until the next frame draws.
    static void ClearNow(Color color);
    static bool Screenshot(const std::string& path);
    // The frame drawn again offscreen at `scale` times the screen size (a whole number, at least 1;
    // 1 is the plain screenshot): the scene lays out as on a screen that large.
    static bool Screenshot(const std::string& path, int scale);
    // The last frame, bottom row first (drawn again offscreen when the device cannot read back).
    static bool ReadLastFrame(std::vector<Color32>& pixels, int& width, int& height);
    // The frame as it stands drawn on `device` (offscreen) and read back, bottom row first.
    static bool ReadFrameWith(RenderDevice& device, std::vector<Color32>& pixels, int& width, int& height);
    // True once per frame drawn since the last call; the window backend clears frames nobody drew.
    static bool TakeFrameDrawn();

    // The renderers `camera` draws, in draw order.
    static std::vector<Renderer*> DrawList(const Camera& camera);
};

}  // namespace engine
