/*
 * Draws a skeleton's slot quads as canvas polygons, scaled from skeleton units to canvas units.
 * Every lifecycle hook and Draw go through Bind, which caches the skeleton and takes it out of
 * camera drawing until OnTeardown hands it back.
 */
#include "engine/ui/ui_skeleton_graphic.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/render/animation/skeleton_animation.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

SkeletonAnimation* UISkeletonGraphic::Bind() const {
    if (SkeletonAnimation* current = bound_.get(); current && !current->isMarkedForDestroy()) return current;
    SkeletonAnimation* found = gameObject().GetComponent<SkeletonAnimation>();
    bound_ = found;
    if (found) found->drawsInCameras = false;
    return found;
}

SkeletonAnimation* UISkeletonGraphic::skeleton() const { return Bind(); }

float UISkeletonGraphic::effectiveMeshScale() const {
    // Zero, negative, infinite and NaN scales all fall through to the canvas value, or to 100 when
    // there is no canvas.
    if (meshScale > 0.f && std::isfinite(meshScale)) return meshScale;
    const Canvas* c = canvas();
    return c ? c->referencePixelsPerUnit : 100.f;
}

void UISkeletonGraphic::OnCreate() {
    Graphic::OnCreate();
    Bind();
}

void UISkeletonGraphic::OnActivate() { Bind(); }

void UISkeletonGraphic::Tick() { Bind(); }

void UISkeletonGraphic::OnTeardown() {
    // Only a skeleton that is still alive gets its camera drawing back; no new lookup is made
    // here.
    if (SkeletonAnimation* s = bound_.get(); s && !s->isMarkedForDestroy()) s->drawsInCameras = true;
    bound_ = nullptr;
}

void UISkeletonGraphic::Draw(const UiDrawContext& context) {
    SkeletonAnimation* s = Bind();
    if (!s || !s->enabled()) return;
    const Color tint = drawColor();
    if (tint.a <= 0.f) return;
    const float k = effectiveMeshScale();
    const Vector2 ppu = context.PixelsPerUnit();
    for (const SlotQuad& q : s->SlotQuads()) {
        UiPolygon polygon(4);
        for (std::size_t i = 0; i < 4; ++i) polygon[i] = {q.corners[i] * k, q.uvs[i]};
        // The whole texture's pixel size at the drawn scale, so vector art rasterizes sharp.
        const float du = std::max(std::fabs(q.uvs[1].x - q.uvs[0].x), 1e-6f);
        // The floor keeps the divisions below finite when a quad's uvs coincide.
        const float dv = std::max(std::fabs(q.uvs[3].y - q.uvs[0].y), 1e-6f);
        const float widthLocal = Vector2::Distance(polygon[0].position, polygon[1].position);
        const float heightLocal = Vector2::Distance(polygon[0].position, polygon[3].position);
        // A quad 50 units wide that shows a quarter of the texture (du 0.25) at 2 pixels per unit
        // asks for 50 * 2 / 0.25 = 400 pixels.
        const int rasterW = static_cast<int>(std::ceil(widthLocal * ppu.x / du));
        const int rasterH = static_cast<int>(std::ceil(heightLocal * ppu.y / dv));
        context.DrawPolygon(q.texture, polygon, q.color * tint, rasterW, rasterH);
    }
}

}  // namespace engine
