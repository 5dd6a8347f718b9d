#include "engine/backend/sdl/sdl_backend.hpp"

#include <SDL.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/screen.hpp"

namespace engine {
namespace {

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool Open(const WindowConfig& config) override {
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Warning(std::string("SDL video could not start: ") + SDL_GetError());
            return false;
        }
        initialised_ = true;
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (config.resizable ? SDL_WINDOW_RESIZABLE : 0);
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config.width, config.height, flags);
        if (!window_) {
            Log::Warning(std::string("SDL window could not open: ") + SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) {
            Log::Warning(std::string("No accelerated renderer, using the software one: ") + SDL_GetError());
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) {
            Log::Warning(std::string("SDL renderer could not start: ") + SDL_GetError());
            return false;
        }
        UpdateScreenSize();
        return true;
    }

    bool PumpEvents() override {
        SDL_Event event;
        bool quit = false;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT: quit = true; break;
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                    if (World* world = World::Current()) {
                        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world->SendAppFocus(true);
                        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world->SendAppFocus(false);
                        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) world->SendAppPause(true);
                        if (event.window.event == SDL_WINDOWEVENT_RESTORED) world->SendAppPause(false);
                    }
                    break;
                case SDL_KEYDOWN:
                    if (event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                    break;
                default: break;
            }
        }
        return quit;
    }

    void Present() override {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
    }

    bool isHeadless() const override { return false; }
    const char* name() const override { return "sdl"; }

private:
    void UpdateScreenSize() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (w > 0 && h > 0) Screen::SetSize(w, h);
    }

    void ToggleFullscreen() {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool initialised_ = false;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace engine
