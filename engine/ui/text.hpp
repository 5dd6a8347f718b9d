#pragma once
// Text: a UI graphic that draws a string in its rect, laid out by engine/render/text (UTF-8, fallback
// fonts for missing glyphs, right-to-left scripts, <b>/<i>/<color> tags, the nine alignments, word
// wrap, best fit). The text is rasterized at the pixel size it has on screen and cached until the
// string, the settings or that size change, so it stays sharp when the window grows.
// An Outline component on the same object draws an outline behind it.
//
//   Text& title = RectTransform::Create("Title", panel)->gameObject().AddComponent<Text>();
//   title.text = "Привет!";
//   title.fontSize = 64;
//   title.alignment = TextAnchor::MiddleCenter;
//
// Units: font sizes and outline distances in canvas units (reference pixels).
#include <string>

#include "engine/core/component.hpp"
#include "engine/render/text/text_anchor.hpp"
#include "engine/render/raster_steps.hpp"
#include "engine/render/text/text_renderer_2d.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    std::string text;
    std::string font = "Arial";  // a font name the scenes use; unknown names fall back to DejaVu Sans
    int fontSize = 40;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.f;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    void Draw(const UiDrawContext& context) override;
    Vector2 preferredSize() const override;

    // The settings the next draw uses (box, colour, outline), at the given pixels per unit.
    TextSettings BuildSettings() const;
    // The last layout (its fontSize() is best fit's choice).
    const TextLayout& layout() const { return renderer_.layout(); }

private:
    TextRenderer2D renderer_;
    ScaleChurn scaleChurn_;
};

// Draws an outline behind the Text on the same object.
class Outline : public Component {
public:
    Color effectColor = Color(0.f, 0.f, 0.f, 0.5f);
    Vector2 effectDistance = Vector2(1.f, -1.f);  // canvas units
};

}  // namespace engine
