/*
 * Holds the points of a line and turns them into quads afresh on each request. Drawing and bounds
 * both go from the stored points through the world positions to the shared line builder, and
 * nothing is cached, so a changed field or a moved object shows at the next call. The price is
 * that each query repeats the whole build.
 */
#include "engine/render/lines/line_renderer.hpp"

#include <algorithm>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace engine {

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer::SetPosition: index " + std::to_string(index) + " is outside 0.." +
                   std::to_string(positionCount() - 1) + " on " + gameObject().name);
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer::GetPosition: index " + std::to_string(index) + " is outside 0.." +
                   std::to_string(positionCount() - 1) + " on " + gameObject().name);
        return Vector3::zero();
    }
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    const Transform& t = transform();
    for (const Vector3& p : positions_) out.push_back(t.TransformPoint(p));
    return out;
}

// Counted on world positions because points merge by world distance: an object scaled to almost
// nothing can have fewer segments than its stored points suggest.
int LineRenderer::segmentCount() const { return LineSegmentCount(WorldPositions(), loop); }

std::vector<LineQuad> LineRenderer::BuildQuads() const { return BuildLineQuads(WorldPositions(), Style(loop)); }

// Measured on the finished quads, so line width, mitre tips and caps are included.
Bounds LineRenderer::bounds() const { return QuadBounds(BuildQuads()); }

void LineRenderer::Render(const RenderContext& context) {
    // The lambda holds the context by reference, which works because DrawQuads calls it before
    // returning and does not keep it.
    DrawQuads(context.device, BuildQuads(), [&context](const Vector3& world) { return context.ToScreen(world); });
}

}  // namespace engine
