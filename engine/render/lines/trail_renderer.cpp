/*
 * Records where the object has been as a queue of stamped points, oldest at the front. LateTick
 * advances the trail's clock, drops expired points from the front and then may add one at the
 * back. Drawing reads the queue backwards, with the object's current position ahead of it, so the
 * head comes first for the line builder.
 */
#include "engine/render/lines/trail_renderer.hpp"

#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {
constexpr float kHeadMergeDistance = 1e-5f;
}

void TrailRenderer::Clear() { points_.clear(); }

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("TrailRenderer::GetPosition: index " + std::to_string(index) + " is outside 0.." +
                   std::to_string(positionCount() - 1) + " on " + gameObject().name);
        return Vector3::zero();
    }
    return points_[static_cast<std::size_t>(index)].position;
}

std::vector<Vector3> TrailRenderer::DrawnPoints() const {
    std::vector<Vector3> out;
    if (points_.empty()) return out;
    out.reserve(points_.size() + 1);
    const Vector3 head = transform().position();
    // The live head is added only while emitting, so a trail switched off stays behind as the
    // object moves on. It is left out when it sits on the newest point.
    if (emitting && Vector3::Distance(head, points_.back().position) > kHeadMergeDistance) out.push_back(head);
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) out.push_back(it->position);
    return out;
}

std::vector<LineQuad> TrailRenderer::BuildQuads() const { return BuildLineQuads(DrawnPoints(), Style(false)); }

Bounds TrailRenderer::bounds() const { return QuadBounds(BuildQuads()); }

void TrailRenderer::Render(const RenderContext& context) {
    DrawQuads(context.device, BuildQuads(), [&context](const Vector3& world) { return context.ToScreen(world); });
}

void TrailRenderer::LateTick() {
    clock_ += static_cast<double>(Time::deltaTime());
    // A point born at clock 2 with a time of 5 goes once the clock passes 7. A NaN or infinite
    // time counts as 0.
    const double life = std::isfinite(time) ? static_cast<double>(time) : 0.0;
    while (!points_.empty() && clock_ - points_.front().birth > life) points_.pop_front();
    // Ageing is done before this return, so a stopped trail still empties.
    if (!emitting) return;
    const Vector3 here = transform().position();
    if (points_.empty() || Vector3::Distance(here, points_.back().position) >= minVertexDistance) {
        points_.push_back({here, clock_});
    }
}

}  // namespace engine
