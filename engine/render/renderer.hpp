#pragma once
// Renderer: the base every drawn thing shares (sprites now; lines, text meshes, particles and
// skeletons build on it). It carries the sorting that decides draw order, world bounds and a
// material of its own.
//
// Draw order for one camera: lower sorting layer first (SortingLayers order: "Default", "Back",
// "Item", "Front", "UI", ...), then lower sortingOrder, then the renderer farther from the camera
// (larger camera-space depth of its position), then the one created first. A renderer whose position
// lies outside the camera's near..far range, or whose object's layer the camera culls, is not drawn.
//
// Subclasses implement Render (and bounds) and, if they override OnCreate, OnActivate, OnDeactivate
// or OnTeardown, call the Renderer versions too.
//
// State: the list of active and enabled renderers (renderer.cpp), in creation order.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/bounds.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/material.hpp"

namespace engine {

class Camera;
class RenderDevice;

// What a renderer draws into: one camera's view on one device.
struct RenderContext {
    const Camera& camera;
    RenderDevice& device;
    // Added to every projected point: the camera's view moved by less than a pixel so that the
    // world's origin falls on a whole pixel (PixelSnap). A still picture then covers the same
    // pixels, at the same size, wherever the camera stands, and keeps its raster as the camera
    // pans; otherwise each stop of the camera would round its edges anew.
    Vector2 snap{};
    // Output pixels from the lower-left corner.
    Vector2 ToScreen(const Vector3& world) const;
    // The snap of `camera`'s view.
    static Vector2 PixelSnap(const Camera& camera);
};

class Renderer : public Component {
public:
    static std::vector<Renderer*> allRenderers();
    // True when `a` draws before (behind) `b` in `camera`.
    static bool DrawsBefore(const Renderer& a, const Renderer& b, const Camera& camera);
    // The same with camera-space depths already worked out.
    static bool DrawsBefore(const Renderer& a, float depthA, const Renderer& b, float depthB);

    int sortingOrder = 0;
    // False leaves it out of camera passes: a UI graphic on the same object draws it in its canvas.
    bool drawsInCameras = true;

    const std::string& sortingLayerName() const;
    // An unknown name logs an error once per name and uses "Default".
    void SetSortingLayerName(std::string_view name);
    // The layer's index in SortingLayers order.
    int sortingLayerID() const { return layer_; }

    Material& material() { return material_; }
    const Material& material() const { return material_; }

    // World-space bounds of what it draws.
    virtual Bounds bounds() const = 0;
    virtual void Render(const RenderContext& context) = 0;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnTeardown() override;

private:
    int layer_ = 0;
    Material material_;
};

}  // namespace engine
