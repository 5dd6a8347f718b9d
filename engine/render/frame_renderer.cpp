#include "engine/render/frame_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/overlay_pass.hpp"  // UI: screen-space canvases on top of the cameras
#include "engine/render/renderer.hpp"
#include "engine/render/sdl_pixels.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {
namespace {

struct State {
    std::unique_ptr<RenderDevice> device;
    World* installedIn = nullptr;
    // Lives inside the installed system, so it expires with that World even if a later World
    // reuses its address.
    std::weak_ptr<int> installedToken;
    bool frameDrawn = false;
    bool writerSet = false;
};

State& S() {
    static State state;
    return state;
}

void DrawCameras(RenderDevice& device) {
    device.BeginFrame(Screen::width(), Screen::height());
    std::vector<Camera*> cameras = Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    if (cameras.empty()) device.Clear(Color::black());
    for (Camera* camera : cameras) {
        if (camera->clearFlags == CameraClearFlags::SolidColor) device.Clear(camera->backgroundColor);
        RenderContext context{*camera, device};
        for (Renderer* renderer : FrameRenderer::DrawList(*camera)) renderer->Render(context);
    }
    OverlayPass::DrawAll(device);  // UI: screen-space canvases on top of the cameras
    device.EndFrame();
}

bool SavePng(const std::vector<Color32>& pixels, int width, int height, const std::string& path) {
    Texture2D texture(width, height);
    texture.SetPixels32(pixels);
    SDL_Surface* surface = TextureToSurface(texture);
    if (!surface) {
        Log::Error("Screenshot " + path + ": no memory for the picture");
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) Log::Error("Screenshot " + path + " could not be written: " + IMG_GetError());
    return ok;
}

}  // namespace

void FrameRenderer::Install() {
    State& s = S();
    if (!s.writerSet) {
        Runtime::SetScreenshotWriter([](const std::string& path) { return FrameRenderer::Screenshot(path); });
        Screen::SetClearNowHandler([](const Color& color) { FrameRenderer::ClearNow(color); });
        s.writerSet = true;
    }
    World* world = World::Current();
    if (!world || (world == s.installedIn && !s.installedToken.expired())) return;
    auto token = std::make_shared<int>(0);
    s.installedIn = world;
    s.installedToken = token;
    world->AddSystem(FramePhase::Render, [token] { FrameRenderer::RenderFrame(); }, 0);
}

void FrameRenderer::SetDevice(std::unique_ptr<RenderDevice> device) { S().device = std::move(device); }

RenderDevice& FrameRenderer::device() {
    State& s = S();
    if (!s.device) s.device = CreateOffscreenRenderDevice(Screen::width(), Screen::height());
    return *s.device;
}

void FrameRenderer::RenderFrame() {
    DrawCameras(device());
    S().frameDrawn = true;
}

void FrameRenderer::ClearNow(Color color) {
    RenderDevice& d = device();
    d.BeginFrame(Screen::width(), Screen::height());
    d.Clear(color);
    d.EndFrame();
    S().frameDrawn = true;
}

bool FrameRenderer::TakeFrameDrawn() {
    bool drawn = S().frameDrawn;
    S().frameDrawn = false;
    return drawn;
}

bool FrameRenderer::ReadLastFrame(std::vector<Color32>& pixels, int& width, int& height) {
    Install();
    RenderDevice& d = device();
    if (d.canReadBack()) {
        // A run whose render slot never ran yet (no frame stepped) still gets a true picture.
        if (d.width() != Screen::width() || d.height() != Screen::height()) RenderFrame();
        return d.ReadPixels(pixels, width, height);
    }
    auto offscreen = CreateOffscreenRenderDevice(Screen::width(), Screen::height());
    DrawCameras(*offscreen);
    return offscreen->ReadPixels(pixels, width, height);
}

bool FrameRenderer::Screenshot(const std::string& path) {
    std::vector<Color32> pixels;
    int width = 0, height = 0;
    if (!ReadLastFrame(pixels, width, height)) {
        Log::Error("Screenshot " + path + ": the frame could not be read");
        return false;
    }
    return SavePng(pixels, width, height, path);
}

std::vector<Renderer*> FrameRenderer::DrawList(const Camera& camera) {
    // Depths are worked out once per renderer, not once per comparison.
    struct Entry {
        Renderer* renderer;
        float depth;
    };
    std::vector<Entry> entries;
    for (Renderer* renderer : Renderer::allRenderers()) {
        if (!renderer->drawsInCameras) continue;
        const int layerBit = renderer->gameObject().layer;
        if (layerBit >= 0 && layerBit < 32 && !(camera.cullingMask & (1 << layerBit))) continue;
        const float depth = camera.WorldToCameraSpace(renderer->transform().position()).z;
        if (depth < camera.nearClipPlane() || depth > camera.farClipPlane()) continue;
        entries.push_back({renderer, depth});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return Renderer::DrawsBefore(*a.renderer, a.depth, *b.renderer, b.depth);
    });
    std::vector<Renderer*> list;
    list.reserve(entries.size());
    for (const Entry& e : entries) list.push_back(e.renderer);
    return list;
}

}  // namespace engine
