/*
 * Works out a sprite's rectangle in local units, trims it by the clip and fill effects, projects
 * it to the screen and passes it to the render device as textured quads. The outline goes first,
 * as shifted silhouettes, so the sprite itself lands on top. Render relies on the setters having
 * clamped the effect values. A fully transparent sprite is not drawn by an ordinary device, while
 * a device that only prepares gets it at full alpha.
 */
#include "engine/render/sprite_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/render_device.hpp"

namespace engine {
namespace {

// NaN needs its own test because std::clamp would hand it back unchanged.
float Clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

// The sprite's quad in local units and texture coordinates, after the effects.
struct LocalQuad {
    std::array<Vector3, 4> corners;  // lower left, lower right, upper right, upper left
    std::array<Vector2, 4> uvs;
};

}  // namespace

void SpriteRenderer::SetTopClip(float amount) { topClip_ = Clamp01(amount); }
void SpriteRenderer::SetHologramOpacity(float opacity) { hologramOpacity_ = Clamp01(opacity); }
void SpriteRenderer::SetEnergyFill(float fill) { energyFill_ = Clamp01(fill); }

Bounds SpriteRenderer::bounds() const {
    const Transform& t = transform();
    if (!sprite_) return Bounds(t.position(), Vector3::zero());
    Bounds local = sprite_->bounds();
    // All four corners are transformed, since under rotation any of them can become an extreme of
    // the world box. Clip and fill do not shrink it.
    Vector3 mn = local.min(), mx = local.max();
    Bounds out(t.TransformPoint(mn), Vector3::zero());
    out.Encapsulate(t.TransformPoint({mx.x, mn.y, 0.f}));
    out.Encapsulate(t.TransformPoint({mx.x, mx.y, 0.f}));
    out.Encapsulate(t.TransformPoint({mn.x, mx.y, 0.f}));
    return out;
}

void SpriteRenderer::Render(const RenderContext& context) {
    if (!sprite_ || !sprite_->texture()) return;
    if (topClip_ >= 1.f || energyFill_ <= 0.f) return;
    const Sprite& sprite = *sprite_;
    const Texture2D& texture = *sprite.texture();
    const Vector2 size = sprite.size();
    const Vector2 pivot = sprite.pivot();
    const Rect rect = sprite.rect();
    const float texW = static_cast<float>(texture.width());
    const float texH = static_cast<float>(texture.height());

    const float x0 = -pivot.x * size.x;
    const float y0 = -pivot.y * size.y;
    // Position and texture coordinate are cut by the same fraction, so the art is cropped and not
    // squeezed. A centred sprite 2 units wide with a fill of 0.25 runs from x = -1 to -0.5 and
    // shows the first quarter of its rect.
    const float x1 = x0 + size.x * energyFill_;
    const float y1 = y0 + size.y * (1.f - topClip_);
    const float u0 = rect.xMin() / texW;
    const float v0 = rect.yMin() / texH;
    const float u1 = u0 + (rect.width / texW) * energyFill_;
    const float v1 = v0 + (rect.height / texH) * (1.f - topClip_);
    // Mirroring is put into the projected unit steps, so the sprite flips about its pivot while
    // corners and texture coordinates keep their order.
    const float sx = flipX ? -1.f : 1.f;
    const float sy = flipY ? -1.f : 1.f;

    // An orthographic view of an affine transform is affine, so three projected points give every
    // corner: the local origin and the screen steps of one unit along local x and y.
    const Transform& t = transform();
    const Vector2 origin = context.ToScreen(t.TransformPoint({0.f, 0.f, 0.f}));
    const Vector2 unitX = context.ToScreen(t.TransformPoint({sx, 0.f, 0.f})) - origin;
    const Vector2 unitY = context.ToScreen(t.TransformPoint({0.f, sy, 0.f})) - origin;
    auto project = [&](float x, float y) { return origin + unitX * x + unitY * y; };

    // The whole texture's size on screen decides the raster of vector art.
    const float pxPerUnitX = std::hypot(unitX.x, unitX.y);
    const float pxPerUnitY = std::hypot(unitY.x, unitY.y);
    const float ppu = sprite.pixelsPerUnit();

    QuadDraw quad;
    quad.texture = &texture;
    // The full texture counts here even when the rect is only part of it: 200 texture pixels at
    // 100 per unit and 50 screen pixels per unit ask for a raster 100 wide. Rounding up avoids
    // losing a fraction of a pixel.
    quad.rasterWidth = static_cast<int>(std::ceil(texW / ppu * pxPerUnitX));
    quad.rasterHeight = static_cast<int>(std::ceil(texH / ppu * pxPerUnitY));
    quad.uvs = {Vector2{u0, v0}, Vector2{u1, v0}, Vector2{u1, v1}, Vector2{u0, v1}};

    Color tint = color;
    tint.a *= hologramOpacity_;
    if (tint.a <= 0.f) {
        if (!context.device.preparesOnly()) {
            quad.corners = {project(x0, y0), project(x1, y0), project(x1, y1), project(x0, y1)};
            context.device.KeepRaster(quad);
            return;
        }
        tint.a = 1.f;  // prepared as it will show
    }

    const float spreadX = material().GetFloat("_OutLineSpreadX") * size.x;
    const float spreadY = material().GetFloat("_OutLineSpreadY") * size.y;
    // The colour is looked up only for an outline that has a size.
    const Color outline = spreadX > 0.f || spreadY > 0.f ? material().GetColor("_Color") : Color::clear();
    if (outline.a > 0.f) {
        QuadDraw shape = quad;
        shape.silhouette = true;
        shape.color = outline;
        // The outline fades together with the sprite, because tint.a already holds both the
        // colour's alpha and the hologram opacity.
        shape.color.a *= tint.a;
        static constexpr std::array<std::array<float, 2>, 8> kDirections{{
            {{-1, 0}}, {{1, 0}}, {{0, -1}}, {{0, 1}}, {{-0.7071f, -0.7071f}}, {{0.7071f, -0.7071f}},
            {{0.7071f, 0.7071f}}, {{-0.7071f, 0.7071f}},
        }};
        // Each pass shifts the whole silhouette one way. The diagonals use 0.7071 so that, with
        // equal spreads, they reach as far as the straight directions: 0.1 units becomes about
        // 0.07 along each axis.
        for (const auto& d : kDirections) {
            const float ox = d[0] * spreadX;
            const float oy = d[1] * spreadY;
            shape.corners = {project(x0 + ox, y0 + oy), project(x1 + ox, y0 + oy), project(x1 + ox, y1 + oy),
                             project(x0 + ox, y1 + oy)};
            context.device.DrawQuad(shape);
        }
    }

    quad.corners = {project(x0, y0), project(x1, y0), project(x1, y1), project(x0, y1)};
    quad.color = tint;
    context.device.DrawQuad(quad);
}

}  // namespace engine
