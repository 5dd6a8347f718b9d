#include "engine/render/sdl_pixels.hpp"

#include <SDL.h>
#include <SDL_image.h>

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

// The viewBox's width and height: four plain numbers apart by spaces or commas.
bool ViewBoxSize(std::string_view value, std::optional<int>& width, std::optional<int>& height) {
    double numbers[4];
    for (int i = 0; i < 4; ++i) {
        while (!value.empty() && (IsSpace(value.front()) || value.front() == ',')) value.remove_prefix(1);
        const bool negative = i < 2 && !value.empty() && value.front() == '-';
        if (negative) value.remove_prefix(1);
        std::optional<double> number = TakeNumber(value);
        if (!number) return false;
        numbers[i] = negative ? -*number : *number;
    }
    while (!value.empty() && IsSpace(value.front())) value.remove_prefix(1);
    if (!value.empty()) return false;
    width = CeilCertain(numbers[2]);
    height = CeilCertain(numbers[3]);
    return width && height;
}

}  // namespace

bool SvgNaturalSize(std::string_view svg, int& width, int& height) {
    // The first element, past declarations and comments without a '>' inside (tags end at the
    // first '>', as the rasterizer's reader takes them).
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
        break;
    }
    if (!tag.starts_with("svg") || tag.size() < 4 || !(IsSpace(tag[3]) || tag[3] == '/')) return false;
    // One svg element only: a nested one would set the size again.
    if (svg.find("<svg", at) != std::string_view::npos) return false;
    tag.remove_prefix(3);
    std::optional<std::string_view> widthText, heightText, viewBoxText;
    while (!tag.empty()) {
        while (!tag.empty() && IsSpace(tag.front())) tag.remove_prefix(1);
        if (tag.empty() || tag.front() == '/') break;
        std::size_t nameEnd = 0;
        while (nameEnd < tag.size() && !IsSpace(tag[nameEnd]) && tag[nameEnd] != '=') ++nameEnd;
        const std::string_view name = tag.substr(0, nameEnd);
        const std::size_t quote = tag.find_first_of("\"'", nameEnd);
        if (quote == std::string_view::npos) break;
        const std::size_t valueEnd = tag.find(tag[quote], quote + 1);
        const std::string_view value =
            tag.substr(quote + 1, (valueEnd == std::string_view::npos ? tag.size() : valueEnd) - quote - 1);
        tag.remove_prefix(valueEnd == std::string_view::npos ? tag.size() : valueEnd + 1);
        if (name == "width") widthText = value;
        if (name == "height") heightText = value;
        if (name == "viewBox") viewBoxText = value;
    }
    std::optional<int> viewWidth, viewHeight;
    if ((!widthText || !heightText) && !(viewBoxText && ViewBoxSize(*viewBoxText, viewWidth, viewHeight))) return false;
    std::optional<int> w = widthText ? LengthAttribute(*widthText) : viewWidth;
    std::optional<int> h = heightText ? LengthAttribute(*heightText) : viewHeight;
    if (!w || !h) return false;
    width = *w;
    height = *h;
    return true;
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
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = width > 0 && height > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (surface && (surface->w <= 0 || surface->h <= 0)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace engine
