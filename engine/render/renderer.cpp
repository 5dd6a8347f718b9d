/*
 * Turns world points into output pixels for one camera, ranks renderers for drawing and tracks
 * which are active. Activation puts a renderer into one shared list, and deactivation or teardown
 * takes it out. Ranking reads only the two renderers and their depths, not the list.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/render/sorting_layers.hpp"

namespace engine {
namespace {

// Built on the first call, so it is ready whatever order static objects start in. No lock guards
// it.
std::vector<Renderer*>& Active() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

// Does nothing when the renderer is absent, so teardown may follow deactivation.
void Remove(Renderer* renderer) {
    auto& list = Active();
    list.erase(std::remove(list.begin(), list.end(), renderer), list.end());
}

}  // namespace

Vector2 RenderContext::ToScreen(const Vector3& world) const {
    Vector3 p = camera.WorldToScreenPoint(world);
    return {p.x + snap.x, p.y + snap.y};
}

Vector2 RenderContext::PixelSnap(const Camera& camera) {
    const Vector3 origin = camera.WorldToScreenPoint(Vector3(0.f, 0.f, 0.f));
    // A degenerate view gives no snap rather than spreading NaN to every point. Otherwise an
    // origin at (400.3, 299.6) gives (-0.3, 0.4).
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return {};
    return {std::round(origin.x) - origin.x, std::round(origin.y) - origin.y};
}

// Returns a copy: a loop over it survives list changes, but its pointers do not keep renderers
// alive.
std::vector<Renderer*> Renderer::allRenderers() { return Active(); }

bool Renderer::DrawsBefore(const Renderer& a, const Renderer& b, const Camera& camera) {
    return DrawsBefore(a, camera.WorldToCameraSpace(a.transform().position()).z, b,
                       camera.WorldToCameraSpace(b.transform().position()).z);
}

bool Renderer::DrawsBefore(const Renderer& a, float depthA, const Renderer& b, float depthB) {
    if (a.layer_ != b.layer_) return a.layer_ < b.layer_;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (depthA != depthB) return depthA > depthB;
    // The serial settles full ties, so equal renderers keep a steady order between frames.
    return a.creationSerial() < b.creationSerial();
}

const std::string& Renderer::sortingLayerName() const {
    const auto& names = SortingLayers::names();
    return names[static_cast<std::size_t>(layer_) < names.size() ? layer_ : 0];
}

void Renderer::SetSortingLayerName(std::string_view name) {
    int index = SortingLayers::IndexOf(name);
    if (index < 0) {
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(std::string(name)).second) {
            Log::Error("Sorting layer \"" + std::string(name) + "\" does not exist; using \"Default\"");
        }
        index = 0;
    }
    layer_ = index;
}

void Renderer::OnCreate() { FrameRenderer::Install(); }

void Renderer::OnActivate() {
    auto& list = Active();
    if (std::find(list.begin(), list.end(), this) != list.end()) return;
    // The binary search relies on the list being sorted already: serial 6 joining 1, 4, 9 lands
    // before 9.
    auto at = std::upper_bound(list.begin(), list.end(), this, [](const Renderer* a, const Renderer* b) {
        return a->creationSerial() < b->creationSerial();
    });
    list.insert(at, this);
}

void Renderer::OnDeactivate() { Remove(this); }

void Renderer::OnTeardown() { Remove(this); }

}  // namespace engine
