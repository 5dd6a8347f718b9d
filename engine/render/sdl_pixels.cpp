#include "engine/render/sdl_pixels.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <thread>
#include <vector>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {
namespace {

// The surface's pixels as RGBA rows, bottom row first; empty without memory.
std::vector<Color32> BottomUpPixels(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    std::vector<Color32> pixels(static_cast<std::size_t>(rgba->w) * rgba->h);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        const auto* src = static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch;
        std::memcpy(pixels.data() + static_cast<std::size_t>(rgba->h - 1 - row) * rgba->w, src,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return pixels;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A plain decimal number (digits with at most one point, no sign or exponent) at the front of
// `text`; the rest stays in `text`. Nothing when there is none.
std::optional<double> TakeNumber(std::string_view& text) {
    std::size_t n = 0;
    bool digits = false, point = false;
    for (; n < text.size(); ++n) {
        const char c = text[n];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    const std::string number(text.substr(0, n));
    text.remove_prefix(n);
    return std::strtod(number.c_str(), nullptr);
}

// A length that rounds up the same however the parser rounds it: a float clearly apart from the
// next whole number below it, or a whole number.
std::optional<int> CeilCertain(double value) {
    const float f = static_cast<float>(value);
    if (!(f > 0.f) || f > static_cast<float>(Texture2D::kMaxSize)) return std::nullopt;
    const float whole = std::round(f);
    if (f != whole && std::fabs(f - whole) < 1e-3f) return std::nullopt;
    return static_cast<int>(std::ceil(f));
}

// A width or height attribute: a number, alone or in px.
std::optional<int> LengthAttribute(std::string_view value) {
    std::optional<double> number = TakeNumber(value);
    if (!number || !(value.empty() || value == "px")) return std::nullopt;
    return CeilCertain(*number);
}

// Four plain numbers apart by spaces or commas (the first two may be negative).
bool ViewBoxNumbers(std::string_view value, double (&numbers)[4]) {
    for (int i = 0; i < 4; ++i) {
        while (!value.empty() && (IsSpace(value.front()) || value.front() == ',')) value.remove_prefix(1);
        const bool negative = i < 2 && !value.empty() && value.front() == '-';
        if (negative) value.remove_prefix(1);
        std::optional<double> number = TakeNumber(value);
        if (!number) return false;
        numbers[i] = negative ? -*number : *number;
    }
    while (!value.empty() && IsSpace(value.front())) value.remove_prefix(1);
    return value.empty();
}

// The viewBox's width and height.
bool ViewBoxSize(std::string_view value, std::optional<int>& width, std::optional<int>& height) {
    double numbers[4];
    if (!ViewBoxNumbers(value, numbers)) return false;
    width = CeilCertain(numbers[2]);
    height = CeilCertain(numbers[3]);
    return width && height;
}

}  // namespace

namespace {

// The root element of SVG text: where its tag lies and the size attributes it has.
struct SvgRoot {
    std::size_t begin = 0, end = 0;  // the tag from '<' to just past '>'
    std::optional<std::string_view> width, height, viewBox;
    bool otherSizing = false;  // preserveAspectRatio, or a size attribute named twice
    std::vector<std::string_view> others;  // every other attribute as written (name="value")
    bool closed = true;  // every attribute ends in its quote, before '>' or "/>"
};

// False when the first element is not one plain svg element (declarations and comments without a
// '>' inside come before it, tags end at the first '>', as the rasterizer's reader takes them).
bool FindSvgRoot(std::string_view svg, SvgRoot& root) {
    std::string_view tag;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = svg.find('<', at);
        if (open == std::string_view::npos) return false;
        const std::size_t close = svg.find('>', open);
        if (close == std::string_view::npos) return false;
        std::string_view inside = svg.substr(open + 1, close - open - 1);
        at = close + 1;
        if (inside.empty()) return false;
        if (inside.front() == '?' || inside.front() == '!') {
            if (inside.front() == '!' && inside.starts_with("!--") && !inside.ends_with("--")) return false;
            continue;
        }
        tag = inside;
        root.begin = open;
        root.end = close + 1;
        break;
    }
    if (!tag.starts_with("svg") || tag.size() < 4 || !(IsSpace(tag[3]) || tag[3] == '/')) return false;
    // One svg element only: a nested one would set the size again.
    if (svg.find("<svg", at) != std::string_view::npos) return false;
    tag.remove_prefix(3);
    while (!tag.empty()) {
        while (!tag.empty() && IsSpace(tag.front())) tag.remove_prefix(1);
        if (tag.empty()) break;
        if (tag.front() == '/') {
            root.closed = tag.size() == 1;
            break;
        }
        std::size_t nameEnd = 0;
        while (nameEnd < tag.size() && !IsSpace(tag[nameEnd]) && tag[nameEnd] != '=') ++nameEnd;
        const std::string_view name = tag.substr(0, nameEnd);
        const std::size_t quote = tag.find_first_of("\"'", nameEnd);
        if (quote == std::string_view::npos) {
            root.closed = false;
            break;
        }
        const std::size_t valueEnd = tag.find(tag[quote], quote + 1);
        if (valueEnd == std::string_view::npos) root.closed = false;
        const std::string_view value =
            tag.substr(quote + 1, (valueEnd == std::string_view::npos ? tag.size() : valueEnd) - quote - 1);
        const std::string_view whole = tag.substr(0, valueEnd == std::string_view::npos ? tag.size() : valueEnd + 1);
        tag.remove_prefix(whole.size());
        auto keep = [&root, value](std::optional<std::string_view>& slot) {
            if (slot) root.otherSizing = true;
            slot = value;
        };
        if (name == "width") {
            keep(root.width);
        } else if (name == "height") {
            keep(root.height);
        } else if (name == "viewBox") {
            keep(root.viewBox);
        } else {
            if (name == "preserveAspectRatio") root.otherSizing = true;
            root.others.push_back(whole);
        }
    }
    return true;
}

// A width or height as a plain number of pixels.
std::optional<double> PixelLength(std::string_view value) {
    std::optional<double> number = TakeNumber(value);
    if (!number || !(value.empty() || value == "px") || !(*number > 0.0)) return std::nullopt;
    return number;
}

}  // namespace

bool SvgNaturalSize(std::string_view svg, int& width, int& height) {
    SvgRoot root;
    if (!FindSvgRoot(svg, root)) return false;
    std::optional<int> viewWidth, viewHeight;
    if ((!root.width || !root.height) && !(root.viewBox && ViewBoxSize(*root.viewBox, viewWidth, viewHeight))) {
        return false;
    }
    std::optional<int> w = root.width ? LengthAttribute(*root.width) : viewWidth;
    std::optional<int> h = root.height ? LengthAttribute(*root.height) : viewHeight;
    if (!w || !h) return false;
    width = *w;
    height = *h;
    return true;
}

namespace {

constexpr long long kBandedPixels = 256 * 1024;
constexpr int kMaxBands = 4;
constexpr int kMinBandRows = 96;

// The rasterizer sizes its surface as the art's own size times one scale, rounded up in float
// arithmetic: asked for a size of the art's own shape, it can come out a pixel over in either
// direction, which would have every draw of it stretched by that pixel. The pixel holds no more
// than a sliver of an edge and is cut, so the raster is the size it was asked for.
SDL_Surface* CutRoundingPixel(SDL_Surface* surface, int width, int height) {
    if (!surface || (surface->w != width + 1 && surface->h != height + 1)) return surface;
    const int w = surface->w == width + 1 ? width : surface->w;
    const int h = surface->h == height + 1 ? height : surface->h;
    SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format);
    if (!cut) return surface;
    for (int row = 0; row < h; ++row) {
        std::memcpy(static_cast<unsigned char*>(cut->pixels) + static_cast<std::size_t>(row) * cut->pitch,
                    static_cast<const unsigned char*>(surface->pixels) + static_cast<std::size_t>(row) * surface->pitch,
                    static_cast<std::size_t>(w) * 4);
    }
    SDL_FreeSurface(surface);
    return cut;
}

SDL_Surface* RasterizeWhole(std::string_view svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = width > 0 && height > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (surface && (surface->w <= 0 || surface->h <= 0)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return width > 0 && height > 0 ? CutRoundingPixel(surface, width, height) : surface;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The text of one band: rows from `top` to `top + rows` of the picture drawn width x height. Its
// root is sized so that the rasterizer takes the whole picture's scale, and its viewBox starts at
// the band's first row. Empty when the header leaves any doubt (then the picture is drawn whole).
std::string BandText(std::string_view svg, const SvgRoot& root, int width, int height, int top, int rows) {
    if (!root.width || !root.height || root.otherSizing) return {};
    const std::optional<double> w = PixelLength(*root.width), h = PixelLength(*root.height);
    if (!w || !h) return {};
    double box[4] = {0.0, 0.0, *w, *h};
    if (root.viewBox && !ViewBoxNumbers(*root.viewBox, box)) return {};
    if (!(box[2] > 0.0 && box[3] > 0.0)) return {};
    // Only a viewBox of the picture's own shape maps without an alignment offset.
    if (std::fabs(box[2] / *w - box[3] / *h) > 1e-9 * (box[2] / *w)) return {};
    // The scale the rasterizer takes for the whole picture (in its own float arithmetic).
    const float scale = std::min(static_cast<float>(width) / static_cast<float>(*w),
                                 static_cast<float>(height) / static_cast<float>(*h));
    if (!(scale > 0.f)) return {};
    // A size of another shape gives a smaller surface, the art's own shape at that scale.
    if (static_cast<int>(std::ceil(static_cast<float>(*w) * scale)) != width ||
        static_cast<int>(std::ceil(static_cast<float>(*h) * scale)) != height) {
        return {};
    }
    const double unitsPerPixel = box[3] / *h;  // viewBox units per pixel of the file's own size
    const double bandHeight = rows / static_cast<double>(scale);
    if (!root.closed) return {};
    std::string tag = "<svg";
    for (std::string_view other : root.others) {  // namespaces, styles: as they are
        tag += ' ';
        tag.append(other);
    }
    tag.append(" width=\"" + Number(*w) + "\" height=\"" + Number(bandHeight) + "\" viewBox=\"" + Number(box[0]) + " " +
               Number(box[1] + top / static_cast<double>(scale) * unitsPerPixel) + " " + Number(box[2]) + " " +
               Number(bandHeight * unitsPerPixel) + "\"");
    tag.append(svg.substr(root.end - 2, 1) == "/" ? "/>" : ">");
    std::string text;
    text.reserve(svg.size() + 64);
    text.append(svg.substr(0, root.begin));
    text.append(tag);
    text.append(svg.substr(root.end));
    return text;
}

}  // namespace

SDL_Surface* RasterizeSvgInBands(std::string_view svg, int width, int height, int bands) {
    SvgRoot root;
    bands = std::clamp(bands, 1, std::max(1, height));
    if (bands == 1 || width <= 0 || height <= 0 || !FindSvgRoot(svg, root)) return RasterizeWhole(svg, width, height);
    std::vector<std::string> texts(static_cast<std::size_t>(bands));
    std::vector<int> tops(static_cast<std::size_t>(bands) + 1);
    for (int i = 0; i <= bands; ++i) tops[static_cast<std::size_t>(i)] = static_cast<int>(static_cast<long long>(height) * i / bands);
    for (int i = 0; i < bands; ++i) {
        const auto k = static_cast<std::size_t>(i);
        texts[k] = BandText(svg, root, width, height, tops[k], tops[k + 1] - tops[k]);
        if (texts[k].empty()) return RasterizeWhole(svg, width, height);
    }
    std::vector<SDL_Surface*> parts(static_cast<std::size_t>(bands), nullptr);
    {
        std::vector<std::thread> threads;
        for (int i = 1; i < bands; ++i) {
            const auto k = static_cast<std::size_t>(i);
            threads.emplace_back([&, k] { parts[k] = RasterizeWhole(texts[k], width, tops[k + 1] - tops[k]); });
        }
        parts[0] = RasterizeWhole(texts[0], width, tops[1]);
        for (std::thread& t : threads) t.join();
    }
    SDL_Surface* whole = nullptr;
    bool ok = true;
    for (int i = 0; i < bands; ++i) {
        const SDL_Surface* p = parts[static_cast<std::size_t>(i)];
        const int rows = tops[static_cast<std::size_t>(i) + 1] - tops[static_cast<std::size_t>(i)];
        ok = ok && p && p->w == width && p->h == rows && p->format->format == parts[0]->format->format;
    }
    if (ok) whole = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, parts[0]->format->format);
    if (whole) {
        for (int i = 0; i < bands; ++i) {
            SDL_Surface* part = parts[static_cast<std::size_t>(i)];
            const int top = tops[static_cast<std::size_t>(i)];
            for (int row = 0; row < part->h; ++row) {
                std::memcpy(static_cast<unsigned char*>(whole->pixels) + static_cast<std::size_t>(top + row) * whole->pitch,
                            static_cast<const unsigned char*>(part->pixels) + static_cast<std::size_t>(row) * part->pitch,
                            static_cast<std::size_t>(width) * 4);
            }
        }
    }
    for (SDL_Surface* part : parts)
        if (part) SDL_FreeSurface(part);
    return whole ? whole : RasterizeWhole(svg, width, height);
}

std::shared_ptr<Texture2D> RasterizeSvgTexture(std::string_view svg) {
    SDL_Surface* surface = RasterizeSvg(svg, 0, 0);
    auto texture = SurfaceToTexture(surface);
    if (surface) SDL_FreeSurface(surface);
    return texture;
}

std::vector<Color32> RasterizeSvgPixels(std::string_view svg, int width, int height, std::string_view what) {
    SDL_Surface* surface = RasterizeSvg(svg, 0, 0);
    std::vector<Color32> pixels;
    if (surface && surface->w == width && surface->h == height) pixels = BottomUpPixels(surface);
    if (pixels.empty()) {
        Log::Error("Sprite " + std::string(what) + ": the SVG did not rasterize at " + std::to_string(width) + " x " +
                   std::to_string(height) + "; its pixels stay clear");
    }
    if (surface) SDL_FreeSurface(surface);
    return pixels;
}

SDL_Surface* TextureToSurface(const Texture2D& texture) {
    const int w = texture.width();
    const int h = texture.height();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    const auto& pixels = texture.pixels32();
    SDL_LockSurface(surface);
    for (int row = 0; row < h; ++row) {
        auto* dst = static_cast<unsigned char*>(surface->pixels) + static_cast<std::size_t>(row) * surface->pitch;
        const Color32* src = pixels.data() + static_cast<std::size_t>(h - 1 - row) * w;
        std::memcpy(dst, src, static_cast<std::size_t>(w) * 4);
    }
    SDL_UnlockSurface(surface);
    return surface;
}

std::shared_ptr<Texture2D> SurfaceToTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    std::vector<Color32> pixels = BottomUpPixels(surface);
    if (pixels.empty()) return nullptr;
    auto texture = std::make_shared<Texture2D>(surface->w, surface->h);
    texture->SetPixels32(pixels);
    return texture;
}

SDL_Surface* RasterizeSvg(std::string_view svg, int width, int height) {
    // A large picture is drawn in bands on threads of their own: a band comes out as those rows of
    // the whole picture, and the rasterizer's time grows with the pixels.
    const long long pixels = static_cast<long long>(width) * height;
    if (width > 0 && height > 0 && pixels >= kBandedPixels) {
        return RasterizeSvgInBands(svg, width, height, std::min(kMaxBands, std::max(1, height / kMinBandRows)));
    }
    return RasterizeWhole(svg, width, height);
}

}  // namespace engine
