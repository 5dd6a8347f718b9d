#include "engine/render/sdl_pixels.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/render/texture2d.hpp"

namespace engine {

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
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    auto texture = std::make_shared<Texture2D>(rgba->w, rgba->h);
    std::vector<Color32> pixels(static_cast<std::size_t>(rgba->w) * rgba->h);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        const auto* src = static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch;
        std::memcpy(pixels.data() + static_cast<std::size_t>(rgba->h - 1 - row) * rgba->w, src,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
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
