/*
 * Draws label text into a fresh texture from a constant table of hand-drawn letter and digit
 * pictures. Both public functions go through Find, a linear search by upper-cased character, so
 * the table alone decides which characters exist. Render walks the text once and stamps each
 * picture at a position taken from the character's index, then applies the finished texture. No
 * state is kept between calls, so repeated labels are built anew.
 */
#include "engine/render/ads_overlay/pixel_font.hpp"

#include <array>
#include <cctype>
#include <string>

#include "engine/render/texture2d.hpp"

namespace engine {
namespace {

struct Glyph {
    char c;
    // Render indexes seven rows of five characters without checking lengths, so a new glyph must
    // fill all of them.
    std::array<const char*, 7> rows;
};

// clang-format off
constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".####", "#....", "#....", "#....", "#....", "#....", ".####"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
};
// clang-format on

const Glyph* Find(char c) {
    // The cast matters: toupper is undefined for a negative char, which bytes above 127 are where
    // char is signed.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs) {
        if (g.c == upper) return &g;
    }
    return nullptr;
}

}  // namespace

// Also false for a space, which has no table entry; Render leaves its cell blank.
bool PixelFont::HasGlyph(char c) { return Find(c) != nullptr; }

std::shared_ptr<Texture2D> PixelFont::Render(std::string_view text) {
    // The last glyph needs no gap after it: four characters give 4 * 6 - 1 = 23 pixels. Empty text
    // still gets one column, since the formula would give -1.
    const int width = text.empty() ? 1 : static_cast<int>(text.size()) * kAdvance - 1;
    auto texture = std::make_shared<Texture2D>(width, kGlyphHeight);
    texture->name = "PixelFont:" + std::string(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = Find(text[i]);
        // A skipped character keeps its cell, because x comes from the index i and not from a
        // running pen.
        if (!glyph) continue;
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int col = 0; col < kGlyphWidth; ++col) {
                // Texture rows count from the bottom; glyph rows from the top.
                if (glyph->rows[row][col] == '#')
                    texture->SetPixel32(static_cast<int>(i) * kAdvance + col, kGlyphHeight - 1 - row, Color32(255, 255, 255, 255));
            }
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace engine
