/*
 * Places text as glyph bitmaps at whole-pixel positions and then paints them into one texture.
 * Build flattens the rich-text spans into styled characters for a TextComposer, whose Compose
 * turns them into measured items, breaks these into lines and, when asked to draw, orders each
 * line for display and records where its bitmaps go. Best fit repeats Compose without drawing to
 * find a size before the final pass. Items stay in reading order until the lines are broken,
 * because reordering depends on which items share a line. Rasterize works from the finished layout
 * alone.
 */
#include "engine/render/text/text_layout.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/render/text/font_face.hpp"
#include "engine/render/text/rich_text.hpp"
#include "engine/render/text/utf8.hpp"

namespace engine {
namespace {

bool SameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool SameVector(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}

// Itemize asks this before BreaksFreely, whose first range also holds 0x3000, so the full-width
// space becomes a Space item and can be dropped at a wrap.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Scripts written right to left.
const char* RightToLeftScript(char32_t c) {
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) {
        return "Arab";
    }
    if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F)) return "Hebr";
    return nullptr;
}

// Characters a line may break before and after without a space (CJK ideographs, kana, hangul,
// full-width forms).
bool BreaksFreely(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Dropping '\r' makes "\r\n" a single line break. The range below 0x20 covers '\n' too, so Itemize
// has to test for a newline before it asks this.
bool IsInvisibleControl(char32_t c) {
    return c == U'\r' || c == 0x200B || c == 0xFEFF || (c < 0x20 && c != U'\t');
}

struct StyledChar {
    char32_t codepoint;
    Color color;
    int style;  // FontFace::Style bits
};

// The unit of measuring and breaking. Lines are split only between items, so a shaped run, being
// one item, is not cut inside. Advances are in pixels, and a glyph's advance includes the kerning
// towards the next glyph.
struct Item {
    enum class Kind { Glyph, Shaped, Space, Newline };
    Kind kind = Kind::Glyph;
    int advance = 0;
    // Null for spaces and newlines, which have no bitmap to draw.
    std::shared_ptr<FontFace> face;
    bool placeholder = false;  // draws the face's box
    std::u32string text;       // one character, or the shaped run
    const char* script = nullptr;
    Color color;
    bool freeBreak = false;
};

Item MakeItem(Item::Kind kind) {
    Item item;
    item.kind = kind;
    return item;
}

// Items are in reading order until Compose reorders them for drawing. Newline items are not
// stored. After BreakLines the width leaves out trailing spaces, though the items may still hold
// them.
struct Line {
    std::vector<Item> items;
    int width = 0;
    bool rightToLeft = false;  // its paragraph starts with a right-to-left letter
};

// A paragraph reads right to left when its first letter does.
bool ParagraphIsRightToLeft(const std::vector<Item>& items, std::size_t from) {
    for (std::size_t i = from; i < items.size() && items[i].kind != Item::Kind::Newline; ++i) {
        // Shaped items come only from right-to-left characters. Spaces are passed over, while a
        // Glyph item, be it a digit or a punctuation mark, settles the paragraph as left to right.
        if (items[i].kind == Item::Kind::Shaped) return true;
        if (items[i].kind == Item::Kind::Glyph) return false;
    }
    return false;
}

// Non-finite sizes read as 0 and huge ones are capped, so bad settings cannot overflow.
int RoundToInt(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -1e7f, 1e7f)));
}

float FiniteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

// Floats are compared exactly, so settings holding a NaN are not even equal to themselves. A field
// added to TextSettings has to be compared here too, or two settings that differ only in it count
// as the same.
bool SameTextSettings(const TextSettings& a, const TextSettings& b) {
    return a.font == b.font && a.fontSize == b.fontSize && a.bold == b.bold && a.italic == b.italic &&
           SameColor(a.color, b.color) && a.richText == b.richText && a.alignment == b.alignment &&
           a.lineSpacing == b.lineSpacing && SameVector(a.boxSize, b.boxSize) &&
           a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
           a.bestFit == b.bestFit && a.minSize == b.minSize && a.maxSize == b.maxSize &&
           SameColor(a.outlineColor, b.outlineColor) && SameVector(a.outlineDistance, b.outlineDistance);
}

// Lays one text out at one size; TextLayout::Build tries sizes with it for best fit.
class TextComposer {
public:
    // The settings are kept by reference and have to outlive the composer. The characters are
    // moved in and only read afterwards, which lets Compose run many times on them.
    TextComposer(std::vector<StyledChar> chars, const TextSettings& settings, float scale)
        : chars_(std::move(chars)), settings_(settings), scale_(scale) {
        font_ = settings.font ? settings.font : Font::Default();
    }

    // Lays the text out at one size, given in text units. With `draw` false it stops after
    // measuring, which is all a best-fit trial needs: the sizes and the fit are set, but no lines,
    // glyphs or ink bounds.
    TextLayout Compose(int unitSize, bool draw) {
        TextLayout layout;
        layout.fontSize_ = unitSize;
        layout.pixelScale_ = scale_;
        // Size 14 at scale 2 opens faces at 28 pixels. FontFace::Get clamps to the same range, so
        // clamping here keeps the reported pixel size equal to the one in use.
        const int pixelSize = std::clamp(RoundToInt(static_cast<float>(unitSize) * scale_),
                                         FontFace::kMinSize, FontFace::kMaxSize);
        layout.pixelFontSize_ = pixelSize;
        // Line height, spacing and baseline come from this regular face alone, so a bold word or a
        // fallback font does not shift its line.
        primary_ = Face(FontFace::kRegular, pixelSize);

        const int boxW = std::max(0, RoundToInt(settings_.boxSize.x * scale_));
        const int boxH = std::max(0, RoundToInt(settings_.boxSize.y * scale_));
        // A box width of zero or less means no limit: nothing wraps, and the block later takes the
        // width of its widest line.
        const bool wrap = settings_.horizontalOverflow == HorizontalWrapMode::Wrap && boxW > 0;

        std::vector<Item> items = Itemize(pixelSize);
        bool brokeWord = false;
        std::vector<Line> lines = BreakLines(items, wrap ? boxW : std::numeric_limits<int>::max(), brokeWord);

        const int fontHeight = primary_->height();
        // Negative spacing ends as 0, which puts all lines at the same height instead of running
        // them upwards.
        const int lineAdvance = std::max(
            0, RoundToInt(static_cast<float>(primary_->lineSkip()) * FiniteOr(settings_.lineSpacing, 1.f)));
        auto blockHeightOf = [&](std::size_t count) {
            // The last line counts with its full height, not with an advance: at height 20 and
            // advance 24, three lines take 20 + 2 * 24 = 68.
            return count == 0 ? 0 : fontHeight + static_cast<int>(count - 1) * lineAdvance;
        };
        int widest = 0;
        for (const Line& line : lines) widest = std::max(widest, line.width);

        // A cut word fails the size even when every line is narrow enough, so best fit goes on to
        // a smaller size. The verdict is reached on all lines, before truncation drops some;
        // otherwise truncated text would seem to fit.
        bool fits = !brokeWord;
        if (boxW > 0 && widest > boxW) fits = false;
        if (boxH > 0 && blockHeightOf(lines.size()) > boxH) {
            fits = false;
            if (settings_.verticalOverflow == VerticalWrapMode::Truncate) {
                // Keeps the lines that fit whole: at height 20 and advance 24 a box of 70 keeps
                // three (68), as a fourth needs 92. A box lower than one line keeps none.
                std::size_t keep = 0;
                while (keep < lines.size() && blockHeightOf(keep + 1) <= boxH) ++keep;
                lines.resize(keep);
            }
        }
        layout.fits_ = fits;
        layout.boxWidth_ = boxW > 0 ? boxW : widest;
        // Measured again because truncation may have removed lines, and the alignment below has to
        // place only what is left.
        const int blockHeight = blockHeightOf(lines.size());
        layout.blockHeight_ = blockHeight;
        layout.boxHeight_ = boxH > 0 ? boxH : blockHeight;
        if (!draw) return layout;

        const float hf = HorizontalFraction(settings_.alignment);
        const float vf = VerticalFraction(settings_.alignment);
        // Negative when the block is taller than its box, so the excess falls on the side away
        // from the anchor: a block of 68 in a box of 40 starts at -14 when centred and at -28 when
        // anchored to the bottom.
        const int blockTop = RoundToInt(static_cast<float>(layout.boxHeight_ - blockHeight) * vf);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Line& line = lines[i];
            // Its text is collected before the items are reordered, so it stays in reading order
            // whichever way the line is drawn.
            LaidOutLine out;
            for (const Item& item : line.items) {
                if (item.kind != Item::Kind::Newline) out.text += EncodeUtf8(item.text);
            }
            if (line.rightToLeft) {
                // Trailing spaces take no room (the width leaves them out), also once reversed.
                while (!line.items.empty() && line.items.back().kind == Item::Kind::Space)
                    line.items.pop_back();
                OrderRightToLeftLine(line.items);
            } else {
                OrderRightToLeftRuns(line.items);
            }
            // The line width leaves out trailing spaces, so they do not push the text off centre:
            // 60 pixels in a box of 100 start at 20.
            out.x = RoundToInt(static_cast<float>(layout.boxWidth_ - line.width) * hf);
            out.y = blockTop + static_cast<int>(i) * lineAdvance;
            out.width = line.width;
            const int baseline = out.y + primary_->ascent();
            int pen = out.x;
            for (const Item& item : line.items) {
                std::shared_ptr<const GlyphBitmap> bitmap;
                // Tested before the kind, because a placeholder is a Glyph item too and would
                // otherwise be looked up as a character in a face that lacks it.
                if (item.placeholder) {
                    bitmap = item.face->PlaceholderBox();
                } else if (item.kind == Item::Kind::Glyph) {
                    bitmap = item.face->Glyph(item.text[0]);
                } else if (item.kind == Item::Kind::Shaped) {
                    bitmap = item.face->ShapeRightToLeft(item.text, item.script).bitmap;
                }
                if (bitmap)
                    layout.glyphs_.push_back(
                        {bitmap, pen + bitmap->left, baseline + bitmap->top, item.color});
                // The pen moves even when there is no bitmap, which is how spaces make room.
                pen += item.advance;
            }
            layout.lines_.push_back(std::move(out));
        }
        AddOutlineAndBounds(layout);
        return layout;
    }

private:
    std::shared_ptr<FontFace> Face(int style, int pixelSize) const {
        if (font_->isMissing()) return FontFace::Get(std::string(), pixelSize, FontFace::kRegular);
        // A separate bold file is opened without the bold bit, so strokes that are already bold
        // are not thickened again; the italic bit is passed on. When both paths are equal the bit
        // stays and the face thickens the strokes itself.
        if ((style & FontFace::kBold) && font_->boldPath() != font_->path()) {
            return FontFace::Get(font_->boldPath(), pixelSize, style & ~FontFace::kBold);
        }
        return FontFace::Get(font_->path(), pixelSize, style);
    }

    // The face that draws a character: the font's own, else the first fallback that has it, else
    // none (a placeholder box in the font's face).
    std::shared_ptr<FontFace> FaceFor(char32_t c, int style, int pixelSize, bool& placeholder) {
        placeholder = false;
        std::shared_ptr<FontFace> own = Face(style, pixelSize);
        if (font_->isMissing()) {
            placeholder = true;
            return own;
        }
        if (own->Provides(c)) return own;
        for (const std::string& path : Font::FallbackPaths()) {
            if (path == font_->path()) continue;
            // Fallbacks are opened with all style bits, so bold text in them is thickened rather
            // than taken from a bold file.
            std::shared_ptr<FontFace> fallback = FontFace::Get(path, pixelSize, style);
            if (fallback->Provides(c)) return fallback;
        }
        placeholder = true;
        return own;
    }

    std::vector<Item> Itemize(int pixelSize) {
        std::vector<Item> items;
        for (std::size_t i = 0; i < chars_.size(); ++i) {
            const StyledChar& sc = chars_[i];
            const char32_t c = sc.codepoint;
            if (c == U'\n') {
                items.push_back(MakeItem(Item::Kind::Newline));
                continue;
            }
            if (IsInvisibleControl(c)) continue;
            if (IsSpace(c)) {
                Item space = MakeItem(Item::Kind::Space);
                std::shared_ptr<FontFace> face = Face(sc.style, pixelSize);
                const int spaceAdvance =
                    face->isMissing() ? face->placeholderAdvance() / 2 : face->Metrics(U' ').advance;
                // A tab is worth four spaces wherever it stands, with no tab stops. The full-width
                // space is as wide as the font size.
                space.advance = c == U'\t' ? spaceAdvance * 4 : (c == 0x3000 ? pixelSize : spaceAdvance);
                space.text = std::u32string(1, c == U'\t' ? U' ' : c);
                space.color = sc.color;
                items.push_back(std::move(space));
                continue;
            }
            bool placeholder = false;
            std::shared_ptr<FontFace> face = FaceFor(c, sc.style, pixelSize, placeholder);
            const char* script = RightToLeftScript(c);
            if (script && !placeholder) {
                // A right-to-left word (same face and colour) is shaped as a whole.
                Item run = MakeItem(Item::Kind::Shaped);
                run.face = face;
                run.script = script;
                run.color = sc.color;
                std::size_t j = i;
                // The scan starts at i, which passes its own tests, so the run holds at least one
                // character and j - 1 below cannot fall before i.
                while (j < chars_.size() && RightToLeftScript(chars_[j].codepoint) &&
                       chars_[j].style == sc.style && SameColor(chars_[j].color, sc.color)) {
                    bool otherPlaceholder = false;
                    // Faces are shared per file, size and style, so comparing pointers is enough
                    // to tell whether the next character is drawn by the same one.
                    if (FaceFor(chars_[j].codepoint, sc.style, pixelSize, otherPlaceholder) != face) break;
                    run.text.push_back(chars_[j].codepoint);
                    ++j;
                }
                run.advance = face->ShapeRightToLeft(run.text, script).width;
                items.push_back(std::move(run));
                i = j - 1;
                continue;
            }
            Item glyph = MakeItem(Item::Kind::Glyph);
            glyph.face = face;
            glyph.placeholder = placeholder;
            glyph.text = std::u32string(1, c);
            glyph.color = sc.color;
            glyph.freeBreak = BreaksFreely(c);
            glyph.advance = placeholder ? face->placeholderAdvance() : face->Metrics(c).advance;
            if (!items.empty()) {
                Item& previous = items.back();
                if (previous.kind == Item::Kind::Glyph && !previous.placeholder && !placeholder &&
                    previous.face == face) {
                    // The kerning is known only when the second glyph arrives, so it goes into the
                    // advance of the first: a 12 pixel "A" followed by a "V" with kerning -1
                    // becomes 11. A space between them is then the last item, and no pair is
                    // kerned.
                    previous.advance += face->Kerning(previous.text[0], c);
                }
            }
            items.push_back(std::move(glyph));
        }
        return items;
    }

    static int WidthWithoutTrailingSpaces(const Line& line) {
        int width = line.width;
        for (auto it = line.items.rbegin(); it != line.items.rend() && it->kind == Item::Kind::Space; ++it) {
            width -= it->advance;
        }
        return width;
    }

    // Stores the line and leaves a fresh one with the same direction, since the rest of a wrapped
    // paragraph reads the same way; after a newline BreakLines works the direction out anew.
    // Spaces are dropped at a wrap but kept at a newline, where only the final width ignores them.
    static void FinishLine(std::vector<Line>& lines, Line& line, bool dropTrailingSpaces) {
        if (dropTrailingSpaces) {
            while (!line.items.empty() && line.items.back().kind == Item::Kind::Space) {
                line.width -= line.items.back().advance;
                line.items.pop_back();
            }
        }
        const bool rightToLeft = line.rightToLeft;
        lines.push_back(std::move(line));
        line = Line{};
        line.rightToLeft = rightToLeft;
    }

    // Greedy breaking: a word goes to the next line when it does not fit after what the line holds;
    // a word wider than the whole box is cut where it reaches the edge.
    static std::vector<Line> BreakLines(const std::vector<Item>& items, int maxWidth, bool& brokeWord) {
        std::vector<Line> lines;
        Line line;
        line.rightToLeft = ParagraphIsRightToLeft(items, 0);
        bool wrappedHere = false;  // the current line began at a wrap, so leading spaces are dropped
        std::size_t i = 0;
        while (i < items.size()) {
            const Item& item = items[i];
            if (item.kind == Item::Kind::Newline) {
                FinishLine(lines, line, false);
                line.rightToLeft = ParagraphIsRightToLeft(items, i + 1);
                wrappedHere = false;
                ++i;
                continue;
            }
            if (item.kind == Item::Kind::Space) {
                // Spaces are added without a check against maxWidth, so they may hang over the
                // edge until the next word wraps and they are dropped. Those at the start of a
                // paragraph are kept as an indent.
                if (!(wrappedHere && line.items.empty())) {
                    line.width += item.advance;
                    line.items.push_back(item);
                }
                ++i;
                continue;
            }
            // The word: up to the next space or newline, or one character that breaks freely.
            std::size_t end = i + 1;
            // Two Latin letters followed by an ideograph make two words, so the line may end
            // between them. Glyph and Shaped items with no space between them belong to one word.
            if (!item.freeBreak) {
                while (end < items.size() &&
                       (items[end].kind == Item::Kind::Glyph || items[end].kind == Item::Kind::Shaped) &&
                       !items[end].freeBreak) {
                    ++end;
                }
            }
            int wordWidth = 0;
            for (std::size_t k = i; k < end; ++k) wordWidth += items[k].advance;
            const bool lineHasWords = std::any_of(line.items.begin(), line.items.end(), [](const Item& it) {
                return it.kind != Item::Kind::Space;
            });
            // With a limit of 100 and a line holding 60 plus a space of 5, a word of 50 would
            // reach 115: it starts the next line, and the finished one is 60 wide. Spaces alone do
            // not count as words, so this test does not leave an indent on a line by itself.
            if (lineHasWords && line.width + wordWidth > maxWidth) {
                FinishLine(lines, line, true);
                wrappedHere = true;
            }
            if (wordWidth > maxWidth - line.width) {
                // Too wide even on a line of its own: cut it, at least one character per line.
                for (std::size_t k = i; k < end; ++k) {
                    // An empty line accepts an item however wide, so the loop moves on. With a
                    // limit of 25 and letters of 10, two share a line and the third starts the
                    // next. One item wider than the box sets no brokeWord by itself; Compose
                    // notices it by the line's width.
                    if (!line.items.empty() && line.width + items[k].advance > maxWidth) {
                        FinishLine(lines, line, true);
                        wrappedHere = true;
                        brokeWord = true;
                    }
                    line.width += items[k].advance;
                    line.items.push_back(items[k]);
                }
            } else {
                for (std::size_t k = i; k < end; ++k) {
                    line.width += items[k].advance;
                    line.items.push_back(items[k]);
                }
            }
            i = end;
        }
        // No items give no lines, while any item gives at least one. A text that ends in a newline
        // gets an empty last line.
        if (!line.items.empty() || !lines.empty() || !items.empty()) FinishLine(lines, line, false);
        // Trailing spaces count for nothing when aligning.
        for (Line& l : lines) l.width = WidthWithoutTrailingSpaces(l);
        return lines;
    }

    // Reverses each stretch of items of one kind, together with the spaces between them.
    static void ReverseStretches(std::vector<Item>& items, Item::Kind kind) {
        std::size_t i = 0;
        while (i < items.size()) {
            if (items[i].kind != kind) {
                ++i;
                continue;
            }
            std::size_t last = i;
            // `last` stays on the latest item of the wanted kind, so spaces after it are left out
            // of the reversal and keep their place.
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                if (items[j].kind == kind) {
                    last = j;
                } else if (items[j].kind != Item::Kind::Space) {
                    break;
                }
            }
            std::reverse(items.begin() + static_cast<std::ptrdiff_t>(i),
                         items.begin() + static_cast<std::ptrdiff_t>(last) + 1);
            i = last + 1;
        }
    }

    // In a right-to-left paragraph the whole line reads from the right; left-to-right stretches
    // inside it (Latin words, numbers, with the spaces between them) keep their own order.
    static void OrderRightToLeftLine(std::vector<Item>& items) {
        // Shaped A, glyphs x y and shaped B first become B, y, x, A; turning the glyph stretch
        // back gives B, x, y, A. Shaped runs need no such repair, as their bitmaps are already
        // laid out right to left inside.
        std::reverse(items.begin(), items.end());
        ReverseStretches(items, Item::Kind::Glyph);
    }

    // Neighbouring right-to-left words read right to left: reverse each stretch of shaped runs and
    // the spaces between them.
    static void OrderRightToLeftRuns(std::vector<Item>& items) { ReverseStretches(items, Item::Kind::Shaped); }

    void AddOutlineAndBounds(TextLayout& layout) const {
        const int dx = OutlinePixels(settings_.outlineDistance.x);
        const int dy = OutlinePixels(settings_.outlineDistance.y);
        const bool outline = settings_.outlineColor.a > 0.f && (dx != 0 || dy != 0);
        // The bounds start inside out so that the first glyph sets all four edges. Without glyphs
        // these extremes are never used, as the result is then a default Rect.
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (const LaidOutGlyph& g : layout.glyphs_) {
            x0 = std::min(x0, static_cast<float>(g.x - dx));
            y0 = std::min(y0, static_cast<float>(g.y - dy));
            x1 = std::max(x1, static_cast<float>(g.x + g.bitmap->width + dx));
            y1 = std::max(y1, static_cast<float>(g.y + g.bitmap->height + dy));
            if (!outline) continue;
            for (const auto& [sx, sy] :
                 {std::pair{1, 1}, std::pair{1, -1}, std::pair{-1, 1}, std::pair{-1, -1}}) {
                Color color = settings_.outlineColor;
                // The outline fades with its glyph: an outline alpha of 0.5 around text of alpha
                // 0.5 gives copies of 0.25.
                color.a *= g.color.a;
                layout.outlineGlyphs_.push_back({g.bitmap, g.x + sx * dx, g.y + sy * dy, color});
            }
        }
        layout.inkBounds_ = layout.glyphs_.empty() ? Rect() : Rect::MinMaxRect(x0, y0, x1, y1);
    }

    int OutlinePixels(float units) const {
        if (units == 0.f) return 0;
        const int pixels = RoundToInt(std::fabs(units) * scale_);
        // The sign was dropped because the copies go both ways. A distance other than zero gives
        // at least one pixel, so 0.3 at scale 1 does not round away to nothing.
        return std::max(1, pixels);
    }

    std::vector<StyledChar> chars_;
    const TextSettings& settings_;
    float scale_;
    std::shared_ptr<Font> font_;
    std::shared_ptr<FontFace> primary_;
};

TextLayout TextLayout::Build(std::string_view text, const TextSettings& settings, float pixelScale) {
    if (!(pixelScale > 0.f) || !std::isfinite(pixelScale)) {
        Log::Error("TextLayout: pixel scale " + std::to_string(pixelScale) + " is not positive; using 1");
        pixelScale = 1.f;
    }
    std::vector<StyledChar> chars;
    // Tags add to this base style and cannot take it away: italic settings stay italic inside a
    // bold tag.
    const int baseStyle = (settings.bold ? FontFace::kBold : 0) | (settings.italic ? FontFace::kItalic : 0);
    for (const TextSpan& span : ParseRichText(text, settings.color, settings.richText)) {
        const int style =
            baseStyle | (span.bold ? FontFace::kBold : 0) | (span.italic ? FontFace::kItalic : 0);
        for (char32_t c : span.text) chars.push_back({c, span.color, style});
    }
    TextComposer composer(std::move(chars), settings, pixelScale);
    if (!settings.bestFit) return composer.Compose(std::max(1, settings.fontSize), true);

    // Limits given the wrong way round are put in order, and values below 1 are raised to 1.
    int low = std::max(1, std::min(settings.minSize, settings.maxSize));
    int high = std::max(1, std::max(settings.minSize, settings.maxSize));
    // Most texts fit at the largest size: one trial then, at the size the drawing uses anyway.
    if (composer.Compose(high, false).fits()) return composer.Compose(high, true);
    // Fitting grows harder with size, so the largest fitting size is found by halving the range.
    int best = low;
    // The top size has just failed, so the search leaves it out. With 10..40 and 22 the largest
    // that fits, the trials are 24 (no), 16, 20, 22 (yes) and 23 (no), leaving 22. If nothing
    // fits, the smallest size is drawn all the same.
    --high;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        if (composer.Compose(mid, false).fits()) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return composer.Compose(best, true);
}

TextImage TextLayout::Rasterize() const {
    // The box plus whatever is drawn outside it.
    int left = 0, top = 0, right = std::max(1, boxWidth_), bottom = std::max(1, boxHeight_);
    if (inkBounds_.width > 0.f && inkBounds_.height > 0.f) {
        left = std::min(left, static_cast<int>(std::floor(inkBounds_.xMin())));
        top = std::min(top, static_cast<int>(std::floor(inkBounds_.yMin())));
        right = std::max(right, static_cast<int>(std::ceil(inkBounds_.xMax())));
        bottom = std::max(bottom, static_cast<int>(std::ceil(inkBounds_.yMax())));
    }
    // Positions are measured from `left` and `top`, so a cut loses pixels at the right and bottom
    // edges.
    const int width = std::min(right - left, kMaxImageSize);
    const int height = std::min(bottom - top, kMaxImageSize);
    if (width < right - left || height < bottom - top) {
        Log::Warning("TextLayout: the text image " + std::to_string(right - left) + " x " +
                     std::to_string(bottom - top) + " px is cut to " + std::to_string(width) + " x " +
                     std::to_string(height));
    }

    // Premultiplied 8-bit pixels while compositing ("over" is one multiply-add per channel), top
    // row first; the buffer is no bigger than the texture it becomes.
    std::vector<Color32> premultiplied(static_cast<std::size_t>(width) * height, Color32(0, 0, 0, 0));
    // Rounded to the nearest level; inline, as the library's lround is a call per channel.
    auto channel = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    auto draw = [&](const LaidOutGlyph& g) {
        const GlyphBitmap& b = *g.bitmap;
        for (int y = 0; y < b.height; ++y) {
            const int py = g.y + y - top;
            // Skips rows that a cut image no longer has; the test on px does the same for columns.
            if (py < 0 || py >= height) continue;
            for (int x = 0; x < b.width; ++x) {
                const int px = g.x + x - left;
                if (px < 0 || px >= width) continue;
                const float a = static_cast<float>(b.coverage[static_cast<std::size_t>(y) * b.width + x]) /
                                255.f * g.color.a;
                if (a <= 0.f) continue;
                Color32& dst = premultiplied[static_cast<std::size_t>(py) * width + px];
                // Includes the 1/255 that brings the stored bytes back to 0..1. White with a = 0.5
                // over an empty pixel stores 128 in all four channels.
                const float keep = (1.f - a) / 255.f;
                dst = Color32(channel(g.color.r * a + dst.r * keep), channel(g.color.g * a + dst.g * keep),
                              channel(g.color.b * a + dst.b * keep), channel(a + dst.a * keep));
            }
        }
    };
    // All outlines are painted before any glyph, so the outline of one letter cannot cover its
    // neighbour.
    for (const LaidOutGlyph& g : outlineGlyphs_) draw(g);
    for (const LaidOutGlyph& g : glyphs_) draw(g);

    auto texture = std::make_shared<Texture2D>(width, height);
    texture->name = "Text";
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * height, Color32(0, 0, 0, 0));
    for (int row = 0; row < height; ++row) {
        // Texture rows go up; layout rows go down.
        const int layoutRow = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            const Color32 src = premultiplied[static_cast<std::size_t>(layoutRow) * width + x];
            // Clear pixels stay zero, and skipping them avoids the division by zero below.
            if (src.a == 0) continue;
            const float unmultiply = 1.f / static_cast<float>(src.a);
            // Dividing by alpha restores the full colour: the half-covered white stored as 128
            // gives 128 / 128 = 1, so it is written as 255 with alpha 128.
            pixels[static_cast<std::size_t>(row) * width + x] = Color32(
                channel(src.r * unmultiply), channel(src.g * unmultiply), channel(src.b * unmultiply), src.a);
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply();

    TextImage image;
    image.texture = std::move(texture);
    // Measured with y up from the bottom of the box, unlike the layout: ink reaching down to 46 in
    // a box 40 high gives -6.
    image.offset = Vector2(static_cast<float>(left), static_cast<float>(boxHeight_ - bottom));
    image.pixelScale = pixelScale_;
    return image;
}

}  // namespace engine
