#pragma once
// StripRenderer: what LineRenderer and TrailRenderer share: the look of a strip (widths and colours
// along it, rounded corners and ends, an optional sprite stretched along it) and drawing its quads.
// Use one of the two subclasses; this base is not added to objects by itself.
//
// Units: widths in world units (full thickness); colours straight alpha. Along the strip, t runs
// from 0 at its start to 1 at its end by distance (see line_geometry.hpp): a width curve or a colour
// gradient with keys replaces the start/end pair.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/render/lines/line_geometry.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

class RenderDevice;
class Sprite;

class StripRenderer : public Renderer {
public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.f;
    ParticleCurve widthCurve;          // with keys: width over t (times widthMultiplier)
    Color startColor = Color::white();
    Color endColor = Color::white();
    ParticleGradient colorGradient;    // with keys: colour over t
    int numCornerVertices = 0;         // 0: mitred corners
    int numCapVertices = 0;            // 0: square ends
    std::shared_ptr<Sprite> sprite;    // stretched once along the strip; null draws solid colour

    // Draws quads given in world units through `worldToPixels` (output pixels, lower-left origin).
    void DrawQuads(RenderDevice& device, const std::vector<LineQuad>& quads,
                   const std::function<Vector2(const Vector3&)>& worldToPixels) const;

protected:
    LineStyle Style(bool loop) const;
    // World bounds of quads, or a point at the object when there are none.
    Bounds QuadBounds(const std::vector<LineQuad>& quads) const;
};

}  // namespace engine
