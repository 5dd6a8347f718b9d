/*
 * Draws a world-space text as one textured quad. Render projects the object's local axes to the
 * screen to find how many screen pixels a font pixel covers, rounds that to a raster scale, takes
 * the image from cache_ and places its corners through the same transform. Bounds use a second
 * cache, measure_, kept at scale 1, so asking for them does not replace the image drawn at the
 * camera's scale. Both paths size the block with LocalBlock, which needs the layout of the cache
 * that has just rendered.
 */
#include "engine/render/text/text_mesh.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/render/render_device.hpp"

namespace engine {
namespace {

float Length(Vector2 a, Vector2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Quarter steps of a doubling, between 1/16 and 64 image pixels per font pixel.
float QuantizedScale(float scale) {
    // The negated comparison also catches NaN, which falls back to 1 like zero and negative
    // scales.
    if (!(scale > 0.f) || !std::isfinite(scale)) return 1.f;
    // For a scale of 3, log2 is 1.585, times 4 is 6.34, which rounds to 6; that is 1.5 doublings,
    // so the result is about 2.83.
    const float steps = std::round(std::log2(scale) * 4.f) / 4.f;
    return std::exp2(std::clamp(steps, -4.f, 6.f));
}

}  // namespace

TextSettings TextMesh::settings() const {
    TextSettings s;
    s.font = font_;
    s.fontSize = fontSize > 0 ? fontSize : kDefaultFontSize;
    s.bold = bold;
    s.italic = italic;
    s.color = color;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment == TextAlignment::Left     ? TextAnchor::UpperLeft
                  : alignment == TextAlignment::Center ? TextAnchor::UpperCenter
                                                       : TextAnchor::UpperRight;
    // boxSize stays 0, so the box takes the text's own size and alignment only shifts shorter
    // lines against the widest one.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return s;
}

void TextMesh::LocalBlock(const TextLayout& layout, Vector2& lowerLeft, Vector2& size) const {
    // Layout sizes are pixels at the layout's scale, so dividing by it gives font pixels again: at
    // characterSize 1 and scale 2, a box 80 wide is 80 * 0.1 / 2 = 4 units.
    const float unit = unitsPerPixel() / layout.pixelScale();
    size = {static_cast<float>(layout.boxWidth()) * unit, static_cast<float>(layout.boxHeight()) * unit};
    // Upper anchors hang the block below the position, lower ones stand it on it.
    lowerLeft = {-HorizontalFraction(anchor) * size.x, -(1.f - VerticalFraction(anchor)) * size.y};
}

Bounds TextMesh::bounds() const {
    const Transform& t = transform();
    measure_.Render(text, settings(), 1.f);
    Vector2 lowerLeft, size;
    LocalBlock(measure_.layout(), lowerLeft, size);
    Bounds out(t.TransformPoint({lowerLeft.x, lowerLeft.y, 0.f}), Vector3::zero());
    // Under a rotation any corner can be the outermost, so all four are taken in.
    out.Encapsulate(t.TransformPoint({lowerLeft.x + size.x, lowerLeft.y, 0.f}));
    out.Encapsulate(t.TransformPoint({lowerLeft.x + size.x, lowerLeft.y + size.y, 0.f}));
    out.Encapsulate(t.TransformPoint({lowerLeft.x, lowerLeft.y + size.y, 0.f}));
    return out;
}

void TextMesh::Render(const RenderContext& context) {
    if (text.empty() || characterSize <= 0.f) return;
    const Transform& t = transform();
    auto project = [&](float x, float y) { return context.ToScreen(t.TransformPoint({x, y, 0.f})); };

    // Screen pixels per font pixel along the text's own axes decide how finely to rasterize.
    const float unit = unitsPerPixel();
    const Vector2 origin = project(0.f, 0.f);
    // The longer projected axis decides, so a text stretched along one axis is rasterized finely
    // enough for that axis.
    const float pxPerUnit = std::max(Length(origin, project(1.f, 0.f)), Length(origin, project(0.f, 1.f)));
    const float scale = QuantizedScale(pxPerUnit * unit);

    const TextImage& image = cache_.Render(text, settings(), scale);
    if (!image.texture) return;
    Vector2 lowerLeft, size;
    LocalBlock(cache_.layout(), lowerLeft, size);
    // Dividing by the scale cancels the raster resolution: a finer image has more pixels but
    // covers the same local area.
    const float imageUnit = unit / scale;
    const float x0 = lowerLeft.x + image.offset.x * imageUnit;
    const float y0 = lowerLeft.y + image.offset.y * imageUnit;
    const float x1 = x0 + static_cast<float>(image.texture->width()) * imageUnit;
    const float y1 = y0 + static_cast<float>(image.texture->height()) * imageUnit;

    QuadDraw quad;
    quad.texture = image.texture.get();
    quad.corners = {project(x0, y0), project(x1, y0), project(x1, y1), project(x0, y1)};
    quad.uvs = {Vector2{0.f, 0.f}, Vector2{1.f, 0.f}, Vector2{1.f, 1.f}, Vector2{0.f, 1.f}};
    quad.rasterWidth = image.texture->width();
    quad.rasterHeight = image.texture->height();
    context.device.DrawQuad(quad);
}

}  // namespace engine
