#include "engine/render/frame_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/runtime/runtime.hpp"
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
    // A scene has loaded since the last frame was drawn.
    bool preparePending = false;
    // An asynchronous load waits for its scene to be ready to show; its frames are prepared
    // without waiting, for at most this many frames (the load gives up waiting then too).
    bool holding = false;
    int heldScene = 0;  // its handle
    int framesHeld = 0;
    bool preparedAll = false;  // the last pass found everything ready
};

State& S() {
    static State state;
    return state;
}

// The draw list of one camera, kept between frames: when the same renderers are candidates again,
// last frame's order is checked with this frame's sorting keys and sorted again only if it no
// longer holds, so a still scene costs one pass instead of a sort. The cache is only a starting
// order: every key is read fresh each frame, so the list is always what a full sort would give.
struct DrawListCache {
    struct Entry {
        Renderer* renderer;
        float depth;
    };
    const Camera* camera = nullptr;
    std::vector<Renderer*> candidates;  // this frame's candidates, in creation order
    std::vector<Renderer*> lastCandidates;
    std::vector<Entry> entries;  // in last frame's draw order
    std::vector<Renderer*> list;
};

const std::vector<Renderer*>& CachedDrawList(const Camera& camera) {
    // One cache per camera that drew lately; a handful at most.
    static std::vector<std::unique_ptr<DrawListCache>> caches;
    DrawListCache* cache = nullptr;
    for (auto& c : caches) {
        if (c->camera == &camera) cache = c.get();
    }
    if (!cache) {
        constexpr std::size_t kMaxCameras = 8;
        if (caches.size() >= kMaxCameras) caches.erase(caches.begin());
        caches.push_back(std::make_unique<DrawListCache>());
        cache = caches.back().get();
        cache->camera = &camera;
    }

    std::vector<Renderer*>& candidates = cache->candidates;
    candidates.clear();
    for (Renderer* renderer : Renderer::allRenderers()) {
        if (!renderer->drawsInCameras) continue;
        const int layerBit = renderer->gameObject().layer;
        if (layerBit >= 0 && layerBit < 32 && !(camera.cullingMask & (1 << layerBit))) continue;
        candidates.push_back(renderer);
    }
    auto& entries = cache->entries;
    if (candidates != cache->lastCandidates) {
        // Another set of renderers: start from creation order.
        entries.clear();
        for (Renderer* renderer : candidates) entries.push_back({renderer, 0.f});
        std::swap(candidates, cache->lastCandidates);
    }
    // Depths are worked out once per renderer, not once per comparison.
    for (auto& e : entries) e.depth = camera.WorldToCameraSpace(e.renderer->transform().position()).z;
    auto before = [](const DrawListCache::Entry& a, const DrawListCache::Entry& b) {
        return Renderer::DrawsBefore(*a.renderer, a.depth, *b.renderer, b.depth);
    };
    // Creation order breaks every tie, so the order is total and the unsorted check is exact.
    if (!std::is_sorted(entries.begin(), entries.end(), before)) std::sort(entries.begin(), entries.end(), before);

    const float nearPlane = camera.nearClipPlane(), farPlane = camera.farClipPlane();
    std::vector<Renderer*>& list = cache->list;
    list.clear();
    for (const auto& e : entries) {
        if (e.depth < nearPlane || e.depth > farPlane) continue;
        list.push_back(e.renderer);
    }
    return list;
}

void DrawCameras(RenderDevice& device) {
    device.BeginFrame(Screen::width(), Screen::height());
    std::vector<Camera*> cameras = Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const int hidden = OverlayPass::hiddenScene();
    if (hidden != 0) {
        std::erase_if(cameras, [hidden](const Camera* c) { return c->gameObject().scene().handle() == hidden; });
    }
    // Under a pass that covers the whole screen (a fade at full strength) no camera shows.
    if (!device.preparesOnly() && OverlayPass::CoversScreen()) cameras.clear();
    if (cameras.empty()) device.Clear(Color::black());
    for (Camera* camera : cameras) {
        if (camera->clearFlags == CameraClearFlags::SolidColor) device.Clear(camera->backgroundColor);
        RenderContext context{*camera, device, RenderContext::PixelSnap(*camera)};
        for (Renderer* renderer : CachedDrawList(*camera)) renderer->Render(context);
    }
    OverlayPass::DrawAll(device);  // UI: screen-space canvases on top of the cameras
    device.EndFrame();
}

// A device that draws nothing and hands every draw on to what its target prepares.
class PreparesOnlyDevice : public RenderDevice {
public:
    explicit PreparesOnlyDevice(RenderDevice& target) : target_(target) {}
    void BeginFrame(int, int) override {}
    void Clear(Color) override {}
    bool preparesOnly() const override { return true; }
    int width() const override { return target_.width(); }
    int height() const override { return target_.height(); }
    bool canReadBack() const override { return false; }
    bool ReadPixels(std::vector<Color32>&, int&, int&) override { return false; }

protected:
    RenderDevice& target_;
};

// Hands every draw of a frame to the device's Prepare: the frame's rasters get made, nothing is
// drawn.
class PreparingDevice final : public PreparesOnlyDevice {
public:
    PreparingDevice(RenderDevice& target, bool inFrame, bool later = false)
        : PreparesOnlyDevice(target), inFrame_(inFrame), later_(later) {}
    void DrawQuad(const QuadDraw& quad) override { target_.Prepare(quad); }
    void EndFrame() override {
        if (later_) {
            readyAll_ = target_.FinishPrepareLater() && !putOff_;
        } else {
            target_.FinishPrepare(inFrame_);
        }
    }
    bool preparesLater() const override { return later_; }
    void PutOff() override { putOff_ = true; }
    bool readyAll() const { return readyAll_; }

private:
    bool inFrame_;
    bool later_;
    bool putOff_ = false;
    bool readyAll_ = true;
};

// Hands every draw of a frame to the device's PrepareAside: rasters get started, nothing is drawn.
class AsideDevice final : public PreparesOnlyDevice {
public:
    explicit AsideDevice(RenderDevice& target) : PreparesOnlyDevice(target) {}
    void DrawQuad(const QuadDraw& quad) override { target_.PrepareAside(quad); }
    void EndFrame() override {}
};

// True once for each frame after templates were copied in the current World.
bool TemplatesCopiedSinceLastFrame() {
    static World* world = nullptr;
    static long long copies = 0;
    World* current = World::Current();
    if (!current) return false;
    const bool copied = current != world || current->templateCopies() != copies;
    world = current;
    copies = current->templateCopies();
    return copied;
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
    SceneManager::SetReadyToShowCheck([] { return FrameRenderer::SceneReadyToShow(); });
    s.holding = false;
    auto token = std::make_shared<int>(0);
    s.installedIn = world;
    s.installedToken = token;
    world->AddSystem(FramePhase::Render, [token] { FrameRenderer::RenderFrame(); }, 0);
    // A keyed handler, so installing in a later World replaces it instead of adding a second one.
    Delegate<void(Scene, LoadSceneMode)> prepare("engine.FrameRenderer.PrepareOnSceneLoad",
                                                  [](Scene, LoadSceneMode) {
                                                      // A load before the frames start (the first scene) is
                                                      // prepared at once; every load again at its first draw.
                                                      World* w = World::Current();
                                                      if (!w || !w->inFrame()) FrameRenderer::PrepareFrame();
                                                      S().preparePending = true;
                                                  });
    SceneManager::sceneLoaded().Remove(prepare);
    SceneManager::sceneLoaded().Add(prepare);
}

void FrameRenderer::PrepareFrame() {
    RenderDevice& d = device();
    if (d.width() != Screen::width() || d.height() != Screen::height()) return;  // the next frame resizes it
    World* world = World::Current();
    PreparingDevice preparing(d, world && world->inFrame());
    DrawCameras(preparing);
}

void FrameRenderer::PrepareAside() {
    RenderDevice& d = device();
    if (d.width() != Screen::width() || d.height() != Screen::height()) return;  // the next frame resizes it
    AsideDevice aside(d);
    DrawCameras(aside);
}

void FrameRenderer::SetDevice(std::unique_ptr<RenderDevice> device) { S().device = std::move(device); }

RenderDevice& FrameRenderer::device() {
    State& s = S();
    if (!s.device) s.device = CreateOffscreenRenderDevice(Screen::width(), Screen::height());
    return *s.device;
}

bool FrameRenderer::SceneReadyToShow() {
    State& s = S();
    if (s.installedIn != World::Current() || s.installedToken.expired()) return true;
    if (s.preparePending) {
        // Asked right after the activation: its frames are prepared without waiting from now on.
        if (!s.holding) s.framesHeld = 0;
        s.holding = true;
        s.heldScene = SceneManager::GetActiveScene().handle();
        s.preparedAll = false;
        return false;
    }
    return !s.holding;
}

void FrameRenderer::RenderFrame() {
    State& s = S();
    // Copies of templates made since the last frame start their rasters aside, unless the whole
    // frame is prepared anyway.
    const bool aside = TemplatesCopiedSinceLastFrame() && !s.preparePending && !s.holding;
    // Prepared at the draw, not at the load: by then the new objects have started, so the texts
    // they set at their start are rasterized once, with the art, on the worker threads' time.
    const bool loaded = std::exchange(s.preparePending, false);
    if (s.holding) {
        RenderDevice& d = device();
        // A pass while the rasters asked for are still on their way would find nothing new.
        if (d.width() == Screen::width() && d.height() == Screen::height() && (loaded || !d.preparingLater())) {
            PreparingDevice preparing(d, true, true);
            DrawCameras(preparing);
            s.preparedAll = preparing.readyAll();
        }
        if (s.preparedAll || ++s.framesHeld >= SceneManager::kMaxFramesToShow) s.holding = false;
    } else if (loaded) {
        PrepareFrame();
    }
    if (aside) PrepareAside();
    // Meanwhile the frames show what covers the switch (the persistent scene's fade, the loading
    // screen), never a scene with pictures missing.
    OverlayPass::SetHiddenScene(s.holding ? s.heldScene : 0);
    DrawCameras(device());
    OverlayPass::SetHiddenScene(0);
    s.frameDrawn = true;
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
    return ReadFrameWith(*offscreen, pixels, width, height);
}

bool FrameRenderer::ReadFrameWith(RenderDevice& device, std::vector<Color32>& pixels, int& width, int& height) {
    DrawCameras(device);
    return device.ReadPixels(pixels, width, height);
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

bool FrameRenderer::Screenshot(const std::string& path, int scale) {
    if (scale <= 1) return Screenshot(path);
    Install();
    const int width = Screen::width();
    const int height = Screen::height();
    const long long scaledWidth = static_cast<long long>(width) * scale;
    const long long scaledHeight = static_cast<long long>(height) * scale;
    if (scaledWidth > 16384 || scaledHeight > 16384) {
        Log::Error("Screenshot " + path + ": " + std::to_string(scale) + " times the screen is too large");
        return false;
    }
    Screen::SetSize(static_cast<int>(scaledWidth), static_cast<int>(scaledHeight));
    auto offscreen = CreateOffscreenRenderDevice(static_cast<int>(scaledWidth), static_cast<int>(scaledHeight));
    DrawCameras(*offscreen);
    Screen::SetSize(width, height);
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    if (!offscreen->ReadPixels(pixels, w, h)) {
        Log::Error("Screenshot " + path + ": the frame could not be read");
        return false;
    }
    return SavePng(pixels, w, h, path);
}

std::vector<Renderer*> FrameRenderer::DrawList(const Camera& camera) { return CachedDrawList(camera); }

}  // namespace engine
