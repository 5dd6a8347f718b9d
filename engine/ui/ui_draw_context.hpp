#pragma once
// UiDrawContext: what a Graphic draws into: the device, the graphic's own transform, how world
// points reach the screen (overlay canvases: world x, y are screen pixels; other canvases: through
// their camera), the clip rect of the masks above it and the alpha of its canvas groups.
//
// Graphics hand it convex polygons in their local units (their RectTransform's rect space); it
// projects, clips and draws them. Text and other graphics added later draw the same way.
#include <optional>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace engine {

class Camera;
class RenderDevice;
class Texture2D;
class Transform;

struct UiProjection {
    const Camera* camera = nullptr;  // null: screen-space overlay
    // Screen pixels from the lower-left corner.
    Vector2 ToScreen(const Vector3& world) const;
};

class UiDrawContext {
public:
    UiDrawContext(RenderDevice& device, const Transform& transform, UiProjection projection,
                  std::optional<Rect> clip, float alpha)
        : device_(device), transform_(transform), projection_(projection), clip_(clip), alpha_(alpha) {}

    // Canvas-group alpha to multiply into the colour (the draw calls below do it already).
    float alpha() const { return alpha_; }
    RenderDevice& device() const { return device_; }
    const std::optional<Rect>& clip() const { return clip_; }
    const UiProjection& projection() const { return projection_; }

    Vector2 ToScreen(Vector2 local) const;
    // Screen pixels per local unit along the local x and y axes.
    Vector2 PixelsPerUnit() const;

    // A null texture draws a solid colour. rasterWidth/Height: the pixel size the whole texture has
    // on screen (vector art is rasterized near it); 0 works it out from `local` and the uvs.
    void DrawPolygon(const Texture2D* texture, const UiPolygon& local, Color color, int rasterWidth = 0,
                     int rasterHeight = 0) const;

    // The white texture solid shapes are drawn with.
    static const Texture2D& WhiteTexture();

private:
    RenderDevice& device_;
    const Transform& transform_;
    UiProjection projection_;
    std::optional<Rect> clip_;
    float alpha_ = 1.f;
};

}  // namespace engine
