#include "engine/ui/text.hpp"

#include "engine/render/render_device.hpp"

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

namespace {

// A share of text pixels per frame, of which the first text each frame always takes its part (so
// a large one is not put off for ever).
class PixelShare {
public:
    explicit PixelShare(long long pixelsPerFrame) : pixelsPerFrame_(pixelsPerFrame) {}

    bool Take(int frame, long long pixels) {
        if (frame_ != frame) {
            frame_ = frame;
            used_ = 0;
            count_ = 0;
        }
        if (count_ > 0 && used_ + pixels > pixelsPerFrame_) return false;
        used_ += pixels;
        ++count_;
        return true;
    }

private:
    long long pixelsPerFrame_;
    int frame_ = -1;
    long long used_ = 0;
    int count_ = 0;
};

// Texts whose only change is their size on screen (a popping panel, a zoom) draw again at the new
// size within a shared share of pixels per frame; the others show the image they have, scaled,
// until a later frame. A text whose string or settings change, or that has no image yet, always
// draws at once.
PixelShare& ResizeShare() {
    static PixelShare share(64 * 1024);
    return share;
}

// A scene not shown yet (its frames prepared pass by pass) lays out and rasterizes its texts a
// share per pass, so no one frame on its way does them all.
PixelShare& LaterShare() {
    static PixelShare share(64 * 1024);
    return share;
}

// Two steps of the stepped sizes (a quarter of a doubling).
constexpr double kChurnSlack = 1.189207115;

}  // namespace

void Text::Draw(const UiDrawContext& context) {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    // Wholly transparent (a panel fading in starts so): nothing to lay out or rasterize yet.
    if (context.alpha() * drawColor().a <= 0.f) return;
    // Rasterize at the size the text has on screen; the layout works in canvas units times this.
    // While that size animates, stepped sizes keep it from being laid out again every frame.
    const Vector2 ppu = context.PixelsPerUnit();
    const int frame = Time::frameCount();
    float pixelScale = scaleChurn_.Pick(std::max(0.01f, std::fabs(ppu.y)), frame);
    const TextSettings settings = BuildSettings();
    if (pixelScale != renderer_.pixelScale() && renderer_.Shows(text, settings) && renderer_.image().texture) {
        const Texture2D& held = *renderer_.image().texture;
        const double grow = static_cast<double>(pixelScale) / static_cast<double>(renderer_.pixelScale());
        // While the size moves, an image up to two steps off is drawn as it is.
        const bool closeEnough = scaleChurn_.changing() && grow < kChurnSlack && grow > 1.0 / kChurnSlack;
        const auto pixels = static_cast<long long>(static_cast<double>(held.width()) * held.height() * grow * grow);
        if (closeEnough || !ResizeShare().Take(frame, pixels)) pixelScale = renderer_.pixelScale();
    }
    if (context.device().preparesLater() && !(renderer_.Shows(text, settings) && pixelScale == renderer_.pixelScale())) {
        const Rect box = rt->rect();
        const auto pixels = static_cast<long long>(std::fabs(box.width * box.height) * pixelScale * pixelScale);
        if (!LaterShare().Take(frame, pixels)) {
            context.device().PutOff();
            return;
        }
    }
    const TextImage& image = renderer_.Render(text, settings, pixelScale);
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
