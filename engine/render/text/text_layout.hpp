#pragma once
// TextLayout: places the glyphs of a UTF-8 text in a box and draws them into a texture. It does not
// know about UI classes: the UI Text component and TextMesh both lay out through it.
//
//   engine::TextSettings settings;
//   settings.boxSize = {400, 100};
//   settings.alignment = engine::TextAnchor::MiddleCenter;
//   engine::TextLayout layout = engine::TextLayout::Build("Hello <b>world</b>", settings, 1.f);
//   engine::TextImage image = layout.Rasterize();
//
// Units: pixels at the given pixel scale (units * scale), x right and y DOWN from the box's top-left
// corner for lines and glyphs; the rasterized image is bottom row first like every Texture2D.
//
// What it does: rich-text tags (rich_text.hpp); characters the font lacks from the fallback fonts
// (font.hpp); right-to-left runs (Arabic, Hebrew) shaped as a whole by SDL_ttf's HarfBuzz and placed
// right to left, with neighbouring right-to-left words in right-to-left order (a paragraph whose
// first letter is right-to-left reads from the right as a whole, its Latin words and numbers kept
// left to right inside it; alignment stays as set); '\n' line breaks;
// word wrap at spaces, between CJK characters, and inside a word longer than the box; the nine
// alignments; line spacing; best fit (the largest whole size from minSize to maxSize at which every
// line fits the box without breaking a word, else minSize); vertical truncation drops the lines that
// do not fit completely; an outline drawn as four offset copies behind the text.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/render/text/text_settings.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {

struct GlyphBitmap;

struct LaidOutLine {
    std::string text;  // UTF-8 in reading order, without tags or the spaces a wrap dropped at its end
    int x = 0;         // left edge of the line, box pixels
    int y = 0;         // top of the line, box pixels (y down)
    int width = 0;     // sum of advances
};

struct LaidOutGlyph {
    std::shared_ptr<const GlyphBitmap> bitmap;
    int x = 0;  // bitmap's top-left, box pixels (y down)
    int y = 0;
    Color color;
};

// The drawn text. `offset` is the texture's lower-left corner relative to the box's lower-left
// corner, in pixels (y up); it is negative where the text or its outline reaches past the box.
struct TextImage {
    std::shared_ptr<Texture2D> texture;
    Vector2 offset;
    float pixelScale = 1.f;
};

class TextLayout {
public:
    // A scale that is not positive logs an error and uses 1.
    static TextLayout Build(std::string_view text, const TextSettings& settings, float pixelScale = 1.f);

    // The size used, in units (best fit's choice, or fontSize).
    int fontSize() const { return fontSize_; }
    // The size used, in pixels at the scale.
    int pixelFontSize() const { return pixelFontSize_; }
    float pixelScale() const { return pixelScale_; }
    // The box in pixels (the text's own size on an axis whose box size is 0).
    int boxWidth() const { return boxWidth_; }
    int boxHeight() const { return boxHeight_; }
    // The visible lines (truncated ones are gone).
    const std::vector<LaidOutLine>& lines() const { return lines_; }
    const std::vector<LaidOutGlyph>& glyphs() const { return glyphs_; }
    // True when all lines are shown inside the box and no word had to be broken.
    bool fits() const { return fits_; }
    // Pixels of the glyphs' ink (and outline), box pixels y down; empty (0 x 0) for blank text.
    Rect inkBounds() const { return inkBounds_; }
    // Height of the lines as laid (the first line's font height plus line advances), pixels.
    int blockHeight() const { return blockHeight_; }

    // Text images larger than this on a side are cut (with a logged warning) at their right and
    // bottom, so a runaway text cannot take hundreds of megabytes.
    static constexpr int kMaxImageSize = 4096;

    // The box and everything drawn outside it, as RGBA pixels with straight alpha.
    TextImage Rasterize() const;

private:
    friend class TextComposer;
    int fontSize_ = 0;
    int pixelFontSize_ = 0;
    float pixelScale_ = 1.f;
    int boxWidth_ = 0;
    int boxHeight_ = 0;
    int blockHeight_ = 0;
    bool fits_ = true;
    std::vector<LaidOutLine> lines_;
    std::vector<LaidOutGlyph> glyphs_;
    std::vector<LaidOutGlyph> outlineGlyphs_;
    Rect inkBounds_;
};

}  // namespace engine
