#include "engine/ui/text.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/render/text/font.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace engine {

TextSettings Text::BuildSettings() const {
    TextSettings s;
    s.font = Font::Load(font);
    s.fontSize = fontSize;
    s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    s.color = drawColor();
    s.richText = supportRichText;
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    if (const RectTransform* rt = rectTransform()) {
        Rect r = rt->rect();
        s.boxSize = Vector2(std::fabs(r.width), std::fabs(r.height));
    }
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    if (const Outline* outline = gameObject().GetComponent<Outline>(); outline && outline->enabled()) {
        s.outlineColor = outline->effectColor;
        s.outlineDistance = Vector2(std::fabs(outline->effectDistance.x), std::fabs(outline->effectDistance.y));
    }
    return s;
}

void Text::Draw(const UiDrawContext& context) {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    // Wholly transparent (a panel fading in starts so): nothing to lay out or rasterize yet.
    if (context.alpha() * drawColor().a <= 0.f) return;
    // Rasterize at the size the text has on screen; the layout works in canvas units times this.
    // While that size animates, stepped sizes keep it from being laid out again every frame.
    const Vector2 ppu = context.PixelsPerUnit();
    const float pixelScale = scaleChurn_.Pick(std::max(0.01f, std::fabs(ppu.y)), Time::frameCount());
    const TextImage& image = renderer_.Render(text, BuildSettings(), pixelScale);
    if (!image.texture) return;
    const Rect box = rt->rect();
    const float x = box.x + image.offset.x / pixelScale;
    const float y = box.y + image.offset.y / pixelScale;
    const float w = static_cast<float>(image.texture->width()) / pixelScale;
    const float h = static_cast<float>(image.texture->height()) / pixelScale;
    // The colour is baked into the image (tags may override it); canvas-group alpha comes on top.
    context.DrawPolygon(image.texture.get(), RectPolygon(Rect(x, y, w, h), Rect(0.f, 0.f, 1.f, 1.f)), Color::white(),
                        image.texture->width(), image.texture->height());
}

Vector2 Text::preferredSize() const {
    TextSettings s = BuildSettings();
    s.boxSize = Vector2(0.f, 0.f);
    s.bestFit = false;
    TextLayout layout = TextLayout::Build(text, s, 1.f);
    return Vector2(layout.boxWidth(), layout.boxHeight());
}

}  // namespace engine
