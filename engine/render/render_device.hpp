#pragma once
// RenderDevice: the narrow drawing interface the frame renderer draws through. The SDL device
// draws with an SDL renderer (the window's, or a software one on an offscreen surface for headless
// runs); the null device draws nothing.
//
// Units: output pixels from the lower-left corner (x right, y up); texture coordinates from 0 to 1
// with (0, 0) at the texture's lower-left corner. Colours are straight (not premultiplied) alpha.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/color32.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

class Texture2D;

// One textured quad: corners in order lower left, lower right, upper right, upper left of the
// sprite (any shape on screen: rotation and tilt make parallelograms).
struct QuadDraw {
    const Texture2D* texture = nullptr;
    std::array<Vector2, 4> corners;  // output pixels
    std::array<Vector2, 4> uvs;      // texture coordinates
    Color color = Color::white();    // multiplies the texture
    // Pixel size the whole texture has at the drawn scale; a vector texture is rasterized near it.
    int rasterWidth = 0;
    int rasterHeight = 0;
    // Draws the texture's shape in `color` alone (the outline effect).
    bool silhouette = false;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Starts a frame at this output size; a different size re-creates an offscreen surface.
    virtual void BeginFrame(int width, int height) = 0;
    // Starts drawing over the frame just drawn (an overlay's pass within the same frame); a device
    // that counts frames (when its rasters are due, which it may release) does not count it.
    virtual void BeginOverlay(int width, int height) { BeginFrame(width, height); }
    virtual void Clear(Color color) = 0;
    virtual void DrawQuad(const QuadDraw& quad) = 0;
    virtual void EndFrame() = 0;

    // Rasters and textures a draw needs, made now without drawing anything; a scene's first frame
    // then copies what is ready. Devices that keep nothing ignore it.
    virtual void Prepare(const QuadDraw& quad) { (void)quad; }
    // Finishes what Prepare calls asked for (the pixel work may run on worker threads; the
    // textures are made here, on the calling thread). Inside a frame (`inFrame`: a scene's first
    // draw), a picture that has a raster at another size already is left to the draw, which
    // makes it within the frame's share of new pixels and draws the other meanwhile.
    virtual void FinishPrepare(bool inFrame = false) { (void)inFrame; }
    // Starts making the raster a draw of a picture that has none yet will need, on a worker thread,
    // without waiting for it: the draw that needs it takes it then (waiting only for what is not
    // done). Devices that keep nothing ignore it.
    virtual void PrepareAside(const QuadDraw& quad) { (void)quad; }
    // Finishes Prepare calls for a scene that is not shown yet (an asynchronous load waits for it)
    // without holding the frame up: missing vector rasters are made on worker threads, each due on
    // a later frame, and the copies made of them (tints, slices) at a later call once they are
    // in. True when everything asked for is ready.
    virtual bool FinishPrepareLater() {
        FinishPrepare(true);
        return true;
    }
    // True while rasters FinishPrepareLater asked for are still on their way (a pass before they
    // are in would find nothing new).
    virtual bool preparingLater() const { return false; }
    // True for a device that only hands draws on to Prepare. It is given what is see-through for
    // now too (a panel that fades in, a sprite faded out), as if shown, so it is ready when it shows.
    virtual bool preparesOnly() const { return false; }
    // True for a preparing device whose pass ends in FinishPrepareLater: a draw may leave work of
    // its own (a text to lay out and rasterize) to a later pass, and says so with PutOff.
    virtual bool preparesLater() const { return false; }
    virtual void PutOff() {}
    // A draw that is see-through for now (a picture kept hidden until it is needed): nothing is
    // drawn, but the raster of the picture nearest its size is kept, not released as unused, so
    // the picture shows without being rasterized again. Devices that keep nothing ignore it.
    virtual void KeepRaster(const QuadDraw& quad) { (void)quad; }

    // Memory the device's rasters and textures may hold; the least recently drawn go first when a
    // new one would pass it (never one drawn in the current frame).
    virtual void SetRasterBudget(std::size_t bytes) { (void)bytes; }
    // Bytes and count of the rasters and textures held now.
    virtual std::size_t rasterBytes() const { return 0; }
    virtual int rasterCount() const { return 0; }
    // Rasters and textures made so far (a draw that finds its raster ready makes none).
    virtual long long rastersMade() const { return 0; }

    virtual int width() const = 0;
    virtual int height() const = 0;
    // True when the last frame's pixels stay readable after it ends (offscreen surfaces).
    virtual bool canReadBack() const = 0;
    // The last frame, bottom row first; false when this device cannot read back.
    virtual bool ReadPixels(std::vector<Color32>& pixels, int& width, int& height) = 0;
};

std::unique_ptr<RenderDevice> CreateNullRenderDevice();
// How an offscreen device draws. Fast: one-colour rectangles as fills, rasters made at the size
// they are drawn at and tinted once. Plain: every quad through SDL's own copy with its scaling and
// modulation (vector art at the size the drawer asks for): the reference the fast way is checked
// against, picture by picture.
enum class OffscreenPath { Fast, Plain };

// A software renderer drawing into an offscreen surface; needs no display.
std::unique_ptr<RenderDevice> CreateOffscreenRenderDevice(int width, int height, OffscreenPath path = OffscreenPath::Fast);

}  // namespace engine
