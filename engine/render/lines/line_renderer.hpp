#pragma once
// LineRenderer: draws a polyline through its positions as a strip of quads, in the renderer's
// sorting layer and order (the look: widths, colours, corners, ends, sprite, in strip_renderer.hpp).
//
//   auto& line = go.AddComponent<engine::LineRenderer>();
//   line.SetPositions({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}});
//   line.startWidth = 0.2f;
//   line.endWidth = 0.05f;
//   line.startColor = engine::Color::red();
//   line.endColor = engine::Color::yellow();
//
// Positions are world units when useWorldSpace is on (the default), otherwise points in the object's
// local space that move, turn and scale with it (widths stay in world units either way). With loop on
// the last point joins back to the first. Fewer than two distinct points draw nothing.
#include <vector>

#include "engine/math/vector3.hpp"
#include "engine/render/lines/strip_renderer.hpp"

namespace engine {

class LineRenderer : public StripRenderer {
public:
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing adds points at the origin; shrinking drops the last ones. Negative counts as 0.
    void SetPositionCount(int count);
    // An index outside 0..positionCount()-1 logs an error and is ignored (reads give the origin).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions);
    const std::vector<Vector3>& positions() const { return positions_; }

    // The positions in world units.
    std::vector<Vector3> WorldPositions() const;
    // Segments drawn (repeated points merged; a loop adds the closing one).
    int segmentCount() const;
    // What Render draws, in world units.
    std::vector<LineQuad> BuildQuads() const;

    Bounds bounds() const override;
    void Render(const RenderContext& context) override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
