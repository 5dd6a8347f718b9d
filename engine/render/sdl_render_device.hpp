#pragma once
// The SDL render device over a window's SDL renderer, for the SDL backend. The backend keeps
// owning the renderer; the device only draws with it and must be dropped before the renderer is.
#include <memory>

#include "engine/render/render_device.hpp"

struct SDL_Renderer;

namespace engine {

std::unique_ptr<RenderDevice> CreateWindowRenderDevice(SDL_Renderer* renderer);

}  // namespace engine
