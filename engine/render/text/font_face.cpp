/*
 * Opens font files through SDL_ttf at a given size and style and supplies metrics, kerning and
 * cropped coverage bitmaps from them. Get shares one face per key, and each face remembers what it
 * has already measured or rendered. Glyph asks Provides, which goes through Metrics, before it
 * renders; both it and ShapeRightToLeft pass their surface to BitmapFromSurface. A face whose file
 * did not open still answers, with estimated line measures, no provided characters and a
 * placeholder box.
 */
#include "engine/render/text/font_face.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "engine/core/log.hpp"
#include "engine/render/text/utf8.hpp"

namespace engine {
namespace {

// Opened faces by (file, size, style). Cleared whole when it grows past the limit: laid-out texts
// keep the faces they use alive through their own shared pointers.
using FaceKey = std::tuple<std::string, int, int>;
constexpr std::size_t kMaxOpenFaces = 96;

std::map<FaceKey, std::shared_ptr<FontFace>>& Faces() {
    static std::map<FaceKey, std::shared_ptr<FontFace>> faces;
    return faces;
}

bool EnsureTtf() {
    // Start-up is tried once and the outcome kept, so after a failure every later face takes the
    // missing-font path without another message.
    static bool ready = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error(std::string("Font: SDL_ttf could not start: ") + TTF_GetError());
        return false;
    }();
    return ready;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Get(const std::string& path, int size, int style) {
    // Clamping comes before the key is made, so sizes beyond a limit share the face at that limit.
    size = std::clamp(size, kMinSize, kMaxSize);
    auto& faces = Faces();
    const FaceKey key{path, size, style};
    if (auto it = faces.find(key); it != faces.end()) return it->second;
    // The map is emptied before the new face goes in, so the face being returned is also the one
    // that stays cached.
    if (faces.size() >= kMaxOpenFaces) faces.clear();
    std::shared_ptr<FontFace> face(new FontFace(path, size, style));
    faces.emplace(key, face);
    return face;
}

FontFace::FontFace(const std::string& path, int size, int style) : size_(size) {
    if (!path.empty() && EnsureTtf()) {
        font_ = TTF_OpenFont(path.c_str(), size);
        // The set is shared by all faces, so a bad file is reported once however many sizes and
        // styles ask for it.
        static std::set<std::string> reported;
        if (!font_ && reported.insert(path).second) {
            Log::Error("Font: cannot read " + path + " (" + TTF_GetError() +
                       "); its text draws as placeholder boxes");
        }
    }
    if (font_) {
        int ttfStyle = TTF_STYLE_NORMAL;
        if (style & kBold) ttfStyle |= TTF_STYLE_BOLD;
        if (style & kItalic) ttfStyle |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(font_, ttfStyle);
        TTF_SetFontKerning(font_, 1);
        ascent_ = TTF_FontAscent(font_);
        height_ = TTF_FontHeight(font_);
        lineSkip_ = TTF_FontLineSkip(font_);
    } else {
        // DejaVu's proportions, so a missing font lays out like the usual one.
        ascent_ = (size * 19 + 10) / 20;
        height_ = std::max(1, (size * 47 + 20) / 40);
        lineSkip_ = height_;
    }
}

FontFace::~FontFace() {
    // A face in the static map can outlive SDL_ttf, and a font must not be closed after the
    // library has shut down.
    if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

bool FontFace::Provides(char32_t codepoint) {
    return Metrics(codepoint).provided;
}

GlyphMetrics FontFace::Metrics(char32_t codepoint) {
    if (auto it = metrics_.find(codepoint); it != metrics_.end()) return it->second;
    GlyphMetrics metrics;
    if (font_ && TTF_GlyphIsProvided32(font_, codepoint)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0) {
            metrics.advance = advance;
            metrics.provided = true;
        }
    }
    // Characters the font lacks are stored too, with default metrics, so the file is asked only
    // once about each.
    metrics_.emplace(codepoint, metrics);
    return metrics;
}

int FontFace::Kerning(char32_t previous, char32_t codepoint) {
    if (!font_) return 0;
    const int kerning = TTF_GetFontKerningSizeGlyphs32(font_, previous, codepoint);
    // At size 20 a kerning of -3 is kept, while -25 is beyond a whole em and counts as none.
    return kerning < -size_ ? 0 : kerning;  // -1 is also SDL_ttf's error value; a real pair is small
}

// Takes ownership of the surface and frees it on every path. `left` is the position of the
// surface's left edge relative to the pen; the result is null when there is no surface or no ink.
std::shared_ptr<const GlyphBitmap> FontFace::BitmapFromSurface(void* rawSurface, int left) const {
    auto* rendered = static_cast<SDL_Surface*>(rawSurface);
    if (!rendered) return nullptr;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return nullptr;
    // Crop to the ink so drawing and bounds only touch covered pixels.
    int x0 = surface->w, x1 = -1, y0 = surface->h, y1 = -1;
    SDL_LockSurface(surface);
    auto alphaAt = [&](int x, int y) {
        // RGBA32 puts alpha in the fourth byte on either byte order. Rows are stepped by pitch
        // because they may be padded.
        return static_cast<const std::uint8_t*>(surface->pixels)[y * surface->pitch + x * 4 + 3];
    };
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (alphaAt(x, y) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    std::shared_ptr<GlyphBitmap> bitmap;
    if (x1 >= x0) {
        bitmap = std::make_shared<GlyphBitmap>();
        bitmap->width = x1 - x0 + 1;
        bitmap->height = y1 - y0 + 1;
        bitmap->left = left + x0;
        // Measured from the baseline with y growing downwards: ink starting in row 5 under an
        // ascent of 19 gets a top of -14.
        bitmap->top = y0 - ascent_;
        bitmap->coverage.resize(static_cast<std::size_t>(bitmap->width) * bitmap->height);
        for (int y = 0; y < bitmap->height; ++y) {
            for (int x = 0; x < bitmap->width; ++x) {
                bitmap->coverage[static_cast<std::size_t>(y) * bitmap->width + x] = alphaAt(x0 + x, y0 + y);
            }
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return bitmap;
}

std::shared_ptr<const GlyphBitmap> FontFace::Glyph(char32_t codepoint) {
    // A stored null is a valid answer here, meaning that there is nothing to draw.
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    std::shared_ptr<const GlyphBitmap> bitmap;
    if (Provides(codepoint)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance);
        // SDL_ttf's glyph surface starts at the pen, or at the ink when the ink reaches left of it;
        // its top row is the line's top (ascent above the baseline).
        SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
        // With minx at -2 the surface begins 2 pixels left of the pen. With minx at 3 it begins at
        // the pen, and the crop adds the 3 empty columns.
        bitmap = BitmapFromSurface(surface, std::min(0, minx));
    }
    glyphs_.emplace(codepoint, bitmap);
    return bitmap;
}

const FontFace::ShapedRun& FontFace::ShapeRightToLeft(const std::u32string& run, const char* script) {
    if (auto it = shaped_.find(run); it != shaped_.end()) return it->second;
    ShapedRun shaped;
    if (font_) {
        const std::string utf8 = EncodeUtf8(run);
        // Direction and script are settings of the open font, not of one call. They are set before
        // measuring and rendering, then put back so that later single glyphs are not handled as
        // right-to-left text.
        TTF_SetFontDirection(font_, TTF_DIRECTION_RTL);
        TTF_SetFontScriptName(font_, script);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) == 0) shaped.width = w;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        shaped.bitmap = BitmapFromSurface(surface, 0);
        TTF_SetFontDirection(font_, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font_, "Zyyy");
    }
    return shaped_.emplace(run, std::move(shaped)).first->second;
}

int FontFace::placeholderAdvance() const {
    // Three fifths of the size, rounded: size 20 gives 62 / 5 = 12.
    return std::max(2, (size_ * 3 + 2) / 5);
}

std::shared_ptr<const GlyphBitmap> FontFace::PlaceholderBox() {
    if (placeholder_) return placeholder_;
    auto box = std::make_shared<GlyphBitmap>();
    const int advance = placeholderAdvance();
    // At size 20 the advance of 12 leaves a margin of 1 on each side and a box 10 wide and 14
    // high. Its top of -14 makes it stand on the baseline.
    const int margin = std::max(1, advance / 8);
    box->width = std::max(1, advance - 2 * margin);
    box->height = std::max(1, (size_ * 7 + 5) / 10);
    box->left = margin;
    box->top = -box->height;
    const int stroke = std::max(1, size_ / 16);
    box->coverage.assign(static_cast<std::size_t>(box->width) * box->height, 0);
    for (int y = 0; y < box->height; ++y) {
        for (int x = 0; x < box->width; ++x) {
            // A box no wider or no higher than two strokes has only edge pixels, so at very small
            // sizes it comes out solid.
            const bool edge =
                x < stroke || y < stroke || x >= box->width - stroke || y >= box->height - stroke;
            if (edge) box->coverage[static_cast<std::size_t>(y) * box->width + x] = 255;
        }
    }
    placeholder_ = box;
    return placeholder_;
}

}  // namespace engine
