#pragma once
// Conversions between Texture2D pixels and SDL surfaces, for the render module's own .cpp files
// (sprite loading, the SDL render device, screenshots). Surfaces are top row first; Texture2D is
// bottom row first, so every conversion flips rows.
#include <memory>
#include <string_view>

struct SDL_Surface;

namespace engine {

class Texture2D;

// A new RGBA surface with the texture's pixels; the caller frees it with SDL_FreeSurface.
SDL_Surface* TextureToSurface(const Texture2D& texture);
// A texture with the surface's pixels (any format); null when the surface is null.
std::shared_ptr<Texture2D> SurfaceToTexture(SDL_Surface* surface);
// Rasterizes SVG text at a size in pixels (0, 0: the file's own size); null on damaged input.
SDL_Surface* RasterizeSvg(std::string_view svg, int width, int height);

}  // namespace engine
