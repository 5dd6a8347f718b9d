/*
 * Draws one texture as many squares into a memory surface through a software renderer. The
 * constructor builds surface, renderer and texture in that order, each needing the one before, and
 * DrawFrame reuses them. If a step fails, its pointer stays null and DrawFrame does nothing.
 */
#include "engine/render/sdl_baseline_loop.hpp"

#include <SDL.h>

#include "engine/render/sdl_pixels.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {

SdlBaselineLoop::SdlBaselineLoop(int width, int height, const Texture2D& texture) : height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return;
    if (SDL_Surface* pixels = TextureToSurface(texture)) {
        texture_ = SDL_CreateTextureFromSurface(renderer_, pixels);
        // SDL has copied the pixels into the texture, so the surface can go.
        SDL_FreeSurface(pixels);
    }
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
}

SdlBaselineLoop::~SdlBaselineLoop() {
    // Released in reverse order, since the texture belongs to the renderer and the renderer draws
    // into the surface.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlBaselineLoop::DrawFrame(const std::vector<Vector2>& centres, float sizePixels, const std::vector<float>& angles) {
    if (!renderer_ || !texture_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const Vector2 c = centres[i];
        // SDL wants the top-left corner with y down: height 600, centre y 100 and size 20 give a
        // top of 490.
        SDL_FRect dst{c.x - sizePixels * 0.5f, static_cast<float>(height_) - c.y - sizePixels * 0.5f, sizePixels,
                      sizePixels};
        const float angle = i < angles.size() ? angles[i] : 0.f;
        if (angle == 0.f) {
            SDL_RenderCopyF(renderer_, texture_, nullptr, &dst);
        } else {
            // SDL turns clockwise on its y-down screen; ours is counter-clockwise with y up.
            SDL_RenderCopyExF(renderer_, texture_, nullptr, &dst, -angle, nullptr, SDL_FLIP_NONE);
        }
    }
}

}  // namespace engine
