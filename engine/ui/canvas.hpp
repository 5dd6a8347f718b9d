#pragma once
// Canvas: the root of a UI tree. Every Graphic below it draws through it, in sibling order (a later
// sibling draws over an earlier one and is hit first by the event system).
//
//   engine::Canvas& canvas = engine::Canvas::Create("Canvas");        // screen-space overlay
//   canvas.AddScaler();                                                 // 1920 x 1080 reference, expand
//   auto& panel = engine::RectTransform::Create("Panel", &canvas.rectTransform());
//
// Modes:
//   ScreenSpaceOverlay  drawn after every camera, by sortingOrder (higher on top). The canvas sits
//                       at the centre of the screen with scale scaleFactor, so one world unit is one
//                       screen pixel and one canvas unit is scaleFactor pixels.
//   ScreenSpaceCamera   placed planeDistance in front of worldCamera, filling its view, and drawn by
//                       that camera among its sprites by sorting layer and order (world units). With
//                       no camera it behaves as an overlay.
//   WorldSpace          an ordinary object in the world: its RectTransform is set by code (world
//                       units), drawn by every camera that sees it, sorted like a sprite.
// A canvas below another canvas is drawn with its parent, in sibling order, unless overrideSorting
// is set; then it sorts on its own with its sortingOrder (and sorting layer).
//
// State: the list of active canvases (canvas.cpp), in creation order.
#include <array>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

class RectTransform;
class CanvasScaler;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Renderer {
public:
    // A new object with a RectTransform and a Canvas in `mode`.
    static Canvas& Create(std::string name, RenderMode mode = RenderMode::ScreenSpaceOverlay,
                          Transform* parent = nullptr);
    // Every active and enabled canvas, in creation order.
    static std::vector<Canvas*> allCanvases();

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.f;  // world units in front of worldCamera (ScreenSpaceCamera)
    bool overrideSorting = false;  // nested canvases only
    float referencePixelsPerUnit = 100.f;  // sprite pixels per canvas unit at scale factor 1

    // Adds (or returns) the CanvasScaler on this object.
    CanvasScaler& AddScaler();

    RectTransform& rectTransform() const;
    bool isRootCanvas() const;
    Canvas& rootCanvas();
    // Canvas units to screen pixels: the scaler's factor for root screen-space canvases, else 1.
    float scaleFactor() const;
    // The camera that maps this canvas to the screen; null for overlays.
    Camera* renderCamera() const;
    // True when this canvas draws its own tree (a root, or a nested one with overrideSorting).
    bool drawsItself() const;
    // True when it draws in the overlay pass rather than with a camera.
    bool drawsAsOverlay() const;

    // Places a root screen-space canvas over the screen (size, scale, position) now; the UI system
    // does it every frame before events and drawing.
    void UpdateRect();

    // World corners of the canvas rect.
    Bounds bounds() const override;
    void Render(const RenderContext& context) override;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnTeardown() override;
};

}  // namespace engine
