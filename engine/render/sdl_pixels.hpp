#pragma once
// Conversions between Texture2D pixels and SDL surfaces, for the render module's own .cpp files
// (sprite loading, the SDL render device, screenshots). Surfaces are top row first; Texture2D is
// bottom row first, so every conversion flips rows.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/color32.hpp"

struct SDL_Surface;

namespace engine {

class Texture2D;

// A new RGBA surface with the texture's pixels; the caller frees it with SDL_FreeSurface.
SDL_Surface* TextureToSurface(const Texture2D& texture);
// A texture with the surface's pixels (any format); null when the surface is null.
std::shared_ptr<Texture2D> SurfaceToTexture(SDL_Surface* surface);
// Rasterizes SVG text at a size in pixels (0, 0: the file's own size); null on damaged input.
// Large pictures are drawn in horizontal bands on several threads.
SDL_Surface* RasterizeSvg(std::string_view svg, int width, int height);
// RasterizeSvg in `bands` horizontal bands, each on a thread; drawn whole when the root element
// leaves any doubt about how a band maps (other units, preserveAspectRatio, a viewBox of another
// shape).
SDL_Surface* RasterizeSvgInBands(std::string_view svg, int width, int height, int bands);
// RasterizeSvg(svg, 0, 0) as a texture (without its vector source); null on damaged input.
std::shared_ptr<Texture2D> RasterizeSvgTexture(std::string_view svg);
// The size RasterizeSvg(svg, 0, 0) gives, read from the root element alone (width and height in
// pixels or without units, else the viewBox's; fractions round up). False when the header does not
// tell it for certain (other units, percentages, no size, a nested svg...): rasterize to know.
bool SvgNaturalSize(std::string_view svg, int& width, int& height);
// RasterizeSvg(svg, 0, 0) as texture pixels (bottom row first), which must be width x height;
// empty, with an error naming `what`, when the picture fails or comes out another size.
std::vector<Color32> RasterizeSvgPixels(std::string_view svg, int width, int height, std::string_view what);

}  // namespace engine
