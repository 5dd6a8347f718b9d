#pragma once
// UiSystem: the per-frame work of the UI, plugged into the World lazily by the first canvas:
//   before the pointer events and before the cameras draw: root canvases are fitted to the screen
//   and layout groups arrange their children;
//   pointer events: the current EventSystem handles the pointer;
//   after the cameras: screen-space overlay canvases draw, lowest sortingOrder first.
// It also answers raycasts: every graphic under a screen point, topmost first.
//
// Units: screen pixels from the lower-left corner.
#include <optional>
#include <vector>

#include "engine/math/rect.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/ui/ui_draw_context.hpp"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class RenderDevice;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the canvas that draws it
    Vector2 screenPosition;
    Vector3 worldPosition;     // the point on the graphic's plane (overlay: screen x, y)
    int depth = 0;             // draw position within its canvas (higher drew later)
    int sortingOrder = 0;
    explicit operator bool() const { return gameObject != nullptr; }
};

class UiSystem {
public:
    // Installs the UI's frame work into World::Current() (once per World).
    static void EnsureInstalled();

    // Fits root canvases and runs layout groups now.
    static void UpdateCanvases();

    // Every raycast target under the point, topmost first: overlay canvases by sortingOrder (higher
    // first), then camera and world canvases (higher sorting layer and order first, nearer first);
    // within a canvas, later siblings first. Graphics off raycastTarget, under a CanvasGroup that does
    // not block raycasts, or clipped away by a Mask are skipped.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    // One graphic of a canvas in draw order, with the mask clip (screen pixels) and group alpha.
    struct DrawEntry {
        Graphic* graphic = nullptr;
        std::optional<Rect> clip;
        float alpha = 1.f;
        bool visible = true;  // false for the graphic of a Mask that hides it
    };
    // The graphics `canvas` draws itself (nested canvases without overrideSorting included).
    static std::vector<DrawEntry> CollectGraphics(Canvas& canvas, const UiProjection& projection);
    static void DrawCanvas(Canvas& canvas, RenderDevice& device, const UiProjection& projection);
    // entries[first..] of one canvas.
    static void DrawEntries(const std::vector<DrawEntry>& entries, std::size_t first, RenderDevice& device,
                            const UiProjection& projection = {});
    // The screen-space overlay canvases, from the last graphic that covers the whole screen with
    // one opaque colour when one does (nothing before it shows); a preparing device gets them all.
    static void DrawOverlays(RenderDevice& device);
};

}  // namespace engine
