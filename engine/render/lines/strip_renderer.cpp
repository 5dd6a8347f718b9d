/*
 * Carries the look of a strip to the line builder and its quads to the device. Style copies the
 * public fields into a LineStyle, and a subclass passes the resulting quads back to be measured or
 * drawn. Drawing takes two passes: the first projects the corners and adds up the strip's pixel
 * size, which must be complete before the second submits any quad.
 */
#include "engine/render/lines/strip_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/render/render_device.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {

LineStyle StripRenderer::Style(bool loop) const {
    LineStyle style;
    style.startWidth = startWidth;
    style.endWidth = endWidth;
    style.widthMultiplier = widthMultiplier;
    style.widthCurve = widthCurve;
    style.startColor = startColor;
    style.endColor = endColor;
    style.colorGradient = colorGradient;
    style.loop = loop;
    style.numCornerVertices = numCornerVertices;
    style.numCapVertices = numCapVertices;
    return style;
}

Bounds StripRenderer::QuadBounds(const std::vector<LineQuad>& quads) const {
    if (quads.empty()) return Bounds(transform().position(), Vector3::zero());
    // Starts at a real corner, since a box begun at the world origin would always include it.
    Bounds out(quads.front().corners[0], Vector3::zero());
    for (const LineQuad& q : quads) {
        for (const Vector3& c : q.corners) out.Encapsulate(c);
    }
    return out;
}

void StripRenderer::DrawQuads(RenderDevice& device, const std::vector<LineQuad>& quads,
                              const std::function<Vector2(const Vector3&)>& worldToPixels) const {
    if (quads.empty()) return;
    const Texture2D* texture = &LineWhiteTexture();
    Rect uvRect(0.f, 0.f, 1.f, 1.f);
    if (sprite && sprite->texture()) {
        texture = sprite->texture().get();
        // Strip coordinates are squeezed into the sprite's part of its texture. A rect at x = 32,
        // 64 wide, in a texture 128 wide gives x = 0.25 and width 0.5, so u = 0.5 on the strip
        // reads 0.5 in the texture.
        const Rect r = sprite->rect();
        const float tw = static_cast<float>(std::max(texture->width(), 1));
        const float th = static_cast<float>(std::max(texture->height(), 1));
        uvRect = Rect(r.x / tw, r.y / th, r.width / tw, r.height / th);
    }

    QuadDraw draw;
    draw.texture = texture;
    std::vector<std::array<Vector2, 4>> screen(quads.size());
    float lengthPx = 0.f, thicknessPx = 0.f;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        for (std::size_t k = 0; k < 4; ++k) screen[i][k] = worldToPixels(quads[i].corners[k]);
        // Corner fans and caps are projected but not measured, as they would inflate the strip's
        // length.
        if (quads[i].kind != LineQuadKind::Segment) continue;
        lengthPx += Vector2::Distance(screen[i][0], screen[i][1]);
        thicknessPx = std::max(thicknessPx, Vector2::Distance(screen[i][0], screen[i][3]));
    }
    // The whole texture's pixel size as stretched along the strip, so vector art rasterizes sharp.
    draw.rasterWidth = static_cast<int>(std::ceil(lengthPx / std::max(uvRect.width, 1e-6f)));
    // A strip 10 pixels thick that shows a quarter of the texture's height asks for 40. The small
    // floor keeps an empty sprite rect from dividing by zero.
    draw.rasterHeight = static_cast<int>(std::ceil(thicknessPx / std::max(uvRect.height, 1e-6f)));

    for (std::size_t i = 0; i < quads.size(); ++i) {
        const LineQuad& q = quads[i];
        if (q.color.a <= 0.f) continue;
        // The same draw record is reused, so texture and raster size stay equal for the whole
        // strip.
        draw.corners = screen[i];
        for (std::size_t k = 0; k < 4; ++k) {
            draw.uvs[k] = {uvRect.x + q.uvs[k].x * uvRect.width, uvRect.y + q.uvs[k].y * uvRect.height};
        }
        draw.color = q.color;
        device.DrawQuad(draw);
    }
}

}  // namespace engine
