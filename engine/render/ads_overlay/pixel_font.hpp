#pragma once
// A tiny 5 x 7 pixel font for the labels of the test ads, so they read without a font file.
// It covers A-Z letters used by the labels, digits and space; other characters draw as blanks.
// Glyph rows run from the top; each row is 5 pixels, 1 pixel apart from the next glyph.
#include <memory>
#include <string_view>

namespace engine {

class Texture2D;

class PixelFont {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphHeight = 7;
    static constexpr int kAdvance = 6;

    // White text on a transparent texture, kGlyphHeight pixels tall; upper case is used.
    static std::shared_ptr<Texture2D> Render(std::string_view text);
    // Whether the font has a picture for this character (in upper case).
    static bool HasGlyph(char c);
};

}  // namespace engine
