#pragma once
// FontFace: one font file opened at one pixel size and style, with its glyph cache. Internal to the
// text module (TextLayout measures and draws through it); game code uses Font and TextLayout.
//
// Units: pixels, y down from the top of a line; the baseline is `ascent()` below the line's top.
// Glyph bitmaps are coverage (0..255), top row first.
//
// Faces are shared and cached per (file, size, style) for the process (font_face.cpp), so a laid-out
// text can keep the faces it needs for drawing later. A face whose file cannot be opened is
// "missing": it provides no characters and its metrics come from the size alone.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace engine {

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    // Offset of the bitmap's top-left from the pen position on the baseline (y down).
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

struct GlyphMetrics {
    int advance = 0;
    bool provided = false;
};

class FontFace {
public:
    enum Style : int { kRegular = 0, kBold = 1, kItalic = 2 };
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 1024;

    // Never null; `size` is clamped to kMinSize..kMaxSize. Style bits are drawn synthetically
    // (thickened or slanted strokes); Font picks a family's real bold file before asking here.
    static std::shared_ptr<FontFace> Get(const std::string& path, int size, int style);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool isMissing() const { return font_ == nullptr; }
    int size() const { return size_; }
    int ascent() const { return ascent_; }
    // Ascent plus descent.
    int height() const { return height_; }
    int lineSkip() const { return lineSkip_; }

    bool Provides(char32_t codepoint);
    GlyphMetrics Metrics(char32_t codepoint);
    // Extra advance between two characters of this face (usually negative or 0).
    int Kerning(char32_t previous, char32_t codepoint);
    // Null for characters without ink (spaces).
    std::shared_ptr<const GlyphBitmap> Glyph(char32_t codepoint);

    // A right-to-left run shaped as a whole (joined Arabic letters), laid out right to left.
    struct ShapedRun {
        int width = 0;
        std::shared_ptr<const GlyphBitmap> bitmap;
    };
    // `script` is an ISO 15924 tag ("Arab", "Hebr").
    const ShapedRun& ShapeRightToLeft(const std::u32string& run, const char* script);

    // An outlined box the size of a capital letter: what a character no font has draws as.
    std::shared_ptr<const GlyphBitmap> PlaceholderBox();
    int placeholderAdvance() const;

private:
    FontFace(const std::string& path, int size, int style);
    std::shared_ptr<const GlyphBitmap> BitmapFromSurface(void* surface, int left) const;

    _TTF_Font* font_ = nullptr;
    int size_ = 0;
    int ascent_ = 0;
    int height_ = 0;
    int lineSkip_ = 0;
    std::unordered_map<char32_t, GlyphMetrics> metrics_;
    std::unordered_map<char32_t, std::shared_ptr<const GlyphBitmap>> glyphs_;
    std::unordered_map<std::u32string, ShapedRun> shaped_;
    std::shared_ptr<const GlyphBitmap> placeholder_;
};

}  // namespace engine
