#include "engine/render/sdl_render_device.hpp"

#include <SDL.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <pixman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <future>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <chrono>

#include "engine/core/log.hpp"
#include "engine/render/sdl_pixels.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {
namespace {

constexpr int kMaxRaster = 4096;
// Uploaded textures unused for this many frames are released.
constexpr int kEvictAfterFrames = 120;
// What rasters and textures may hold unless the owner says otherwise: several full screens.
constexpr std::size_t kDefaultRasterBudget = std::size_t{128} << 20;
// A source that needed rasters of new sizes on two of this many earlier frames, or on the frame
// before, is changing size (an animated scale, a camera zoom): it is rasterized at stepped sizes and
// drawn scaled until it settles.
constexpr long long kChurnFrames = 30;
// Pixels of new rasters and scaled copies a frame makes beyond its first one. A camera zoom changes
// the size of every picture at once: while a picture's size keeps changing it is drawn from a raster
// it already has, and once it settles the new rasters are made a share per frame. Vector art costs
// some hundred instructions a pixel to rasterize, so a share is about a millisecond of it; a picture
// larger than that with a raster at another size is rasterized on a worker.
constexpr long long kRasterPixelsPerFrame = 1 << 14;
// A larger raster is made on a worker thread, due a frame later and then one more per share of
// its pixels (at most kMaxRasterDelay), and at most kInstallPixelsPerFrame of them are put in place
// a frame. A worker makes about a share in a frame's time, after reading the picture's source,
// which takes some part of a frame: a headless run draws its frames back to back, and a raster due
// before it is done holds the frame up.
constexpr long long kWorkerPixelsPerFrame = 1 << 14;
constexpr long long kWorkerStartFrames = 1;
constexpr long long kMaxRasterDelay = 60;
constexpr long long kInstallPixelsPerFrame = 1 << 20;
// A small raster of a settled size, made on a worker while another size stands in, is due no
// sooner than this many frames later.
constexpr long long kSettledRasterDelay = 3;
// The rate per pool thread a scene not shown yet gets its rasters at (FinishPrepareLater), all of
// them queued at once, so the frames on the way (which draw little: the screen is covered) seldom
// wait for one; a window's frames take each raster as soon as it is made.
constexpr long long kLaterPixelsPerFrame = 1 << 15;
// ... and at most this many frames after it is asked for.
constexpr long long kMaxLaterDelay = 60;
// A turned picture asked for the same way this many draws in a row is turned once and kept.
constexpr int kTurnedDrawsBeforeCopy = 3;
// Pixels of turned copies a frame makes again for pictures whose size changed, beyond its first:
// SDL's turned copy costs a few hundred instructions a pixel.
constexpr long long kTurnedPixelsPerFrame = 1 << 14;

int ClampRaster(int size) { return std::clamp(size, 1, kMaxRaster); }

// The sizes a changing raster snaps to: eight steps per doubling, so a growing sprite is rasterized
// again about once per 9 % of growth and is never drawn more than that scaled down.
int SteppedRaster(int size) {
    size = ClampRaster(size);
    if (size <= 8) return size;
    const double step = std::ceil(std::log2(static_cast<double>(size)) * 8.0 - 1e-9);
    return std::min(kMaxRaster, std::max(size, static_cast<int>(std::ceil(std::exp2(step / 8.0) - 1e-9))));
}

SDL_Color ToSdl(Color c) {
    Color32 c32(c);
    return SDL_Color{c32.r, c32.g, c32.b, c32.a};
}

// A texel under a modulation, as SDL's modulated copy works it out.
SDL_Color Modulated(SDL_Color texel, SDL_Color mod) {
    auto times = [](Uint8 a, Uint8 b) { return static_cast<Uint8>(a * b / 255); };
    return SDL_Color{times(texel.r, mod.r), times(texel.g, mod.g), times(texel.b, mod.b), times(texel.a, mod.a)};
}

// An upright quad as whole output pixels (y down) and the texture rectangle it shows.
struct Upright {
    int left = 0, top = 0, right = 0, bottom = 0;
    float uMin = 0.f, uMax = 1.f, vMin = 0.f, vMax = 1.f;
    int flip = SDL_FLIP_NONE;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool wholeTexture() const {
        constexpr float kEpsilon = 1e-4f;
        return std::fabs(uMin) < kEpsilon && std::fabs(vMin) < kEpsilon && std::fabs(uMax - 1.f) < kEpsilon &&
               std::fabs(vMax - 1.f) < kEpsilon;
    }
};

// True when the quad's texture coordinates form an upright rectangle in corner order; anything
// else is a mapping a copy cannot express.
bool UprightUvs(const QuadDraw& quad) {
    const auto& uv = quad.uvs;
    constexpr float kUvEpsilon = 1e-6f;
    return std::fabs(uv[0].y - uv[1].y) <= kUvEpsilon && std::fabs(uv[2].y - uv[3].y) <= kUvEpsilon &&
           std::fabs(uv[0].x - uv[3].x) <= kUvEpsilon && std::fabs(uv[1].x - uv[2].x) <= kUvEpsilon;
}

// The quad as an upright rectangle on an output `height` pixels tall; false when it is turned,
// sheared or maps its texture in a way a copy cannot.
bool AsUpright(const QuadDraw& quad, int height, Upright& out) {
    const auto& c = quad.corners;
    const auto& uv = quad.uvs;
    constexpr float kEpsilon = 0.01f;
    auto same = [](float a, float b) { return std::fabs(a - b) < kEpsilon; };
    if (!UprightUvs(quad)) return false;
    if (!(same(c[0].y, c[1].y) && same(c[2].y, c[3].y) && same(c[0].x, c[3].x) && same(c[1].x, c[2].x))) return false;
    out.uMin = std::min(uv[0].x, uv[1].x);
    out.uMax = std::max(uv[0].x, uv[1].x);
    out.vMin = std::min(uv[0].y, uv[3].y);
    out.vMax = std::max(uv[0].y, uv[3].y);
    const float xMin = std::min(c[0].x, c[1].x), xMax = std::max(c[0].x, c[1].x);
    const float yMin = std::min(c[0].y, c[3].y), yMax = std::max(c[0].y, c[3].y);
    // Edges snap to whole pixels, each on its own, so quads that share an edge (the slices of a
    // 9-patch, tiles) meet without a gap or an overlap.
    out.left = static_cast<int>(std::lround(xMin));
    out.right = static_cast<int>(std::lround(xMax));
    out.top = static_cast<int>(std::lround(static_cast<float>(height) - yMax));
    out.bottom = static_cast<int>(std::lround(static_cast<float>(height) - yMin));
    out.flip = SDL_FLIP_NONE;
    if ((c[1].x - c[0].x) * (uv[1].x - uv[0].x) < 0.f) out.flip |= SDL_FLIP_HORIZONTAL;
    if ((c[3].y - c[0].y) * (uv[3].y - uv[0].y) < 0.f) out.flip |= SDL_FLIP_VERTICAL;
    return true;
}

// A raster on the CPU in the output's own format (a same-format copy takes SDL's fastest blitter),
// checked for being one colour all over (drawn as a fill then).
struct Raster {
    SDL_Surface* surface = nullptr;
    bool uniform = false;
    SDL_Color texel{};
    pixman_image_t* premultiplied = nullptr;  // made beforehand by a worker, or null
};

// A surface of RGBA bytes (ABGR8888, as the SVG rasterizer gives it) in ARGB8888: red and blue
// change places, the rest stays. Several times faster than SDL's general conversion.
SDL_Surface* RedBlueSwapped(SDL_Surface* in) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, in->w, in->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_LockSurface(in);
    SDL_LockSurface(out);
    for (int y = 0; y < in->h; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(in->pixels) +
                                                                  static_cast<std::size_t>(y) * in->pitch);
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                    static_cast<std::size_t>(y) * out->pitch);
        for (int x = 0; x < in->w; ++x) {
            const std::uint32_t p = from[x];
            to[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
    }
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(in);
    return out;
}

Raster FinishRaster(SDL_Surface* surface, bool silhouette) {
    Raster out;
    if (!surface) return out;
    const Uint32 format = surface->format->format;
    SDL_Surface* argb = format == SDL_PIXELFORMAT_ARGB8888   ? surface
                        : format == SDL_PIXELFORMAT_ABGR8888 ? RedBlueSwapped(surface)
                                                             : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb != surface) SDL_FreeSurface(surface);
    if (!argb) return out;
    SDL_LockSurface(argb);
    const auto pixel = [argb](int x, int y) -> std::uint32_t& {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb->pixels) +
                                                static_cast<std::size_t>(y) * argb->pitch)[x];
    };
    if (silhouette) {
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x) pixel(x, y) |= 0x00FFFFFFu;
    }
    const std::uint32_t first = pixel(0, 0);
    bool uniform = true;
    for (int y = 0; y < argb->h && uniform; ++y)
        for (int x = 0; x < argb->w; ++x) {
            if (pixel(x, y) != first) {
                uniform = false;
                break;
            }
        }
    SDL_UnlockSurface(argb);
    out.surface = argb;
    out.uniform = uniform;
    out.texel = SDL_Color{static_cast<Uint8>(first >> 16), static_cast<Uint8>(first >> 8), static_cast<Uint8>(first),
                          static_cast<Uint8>(first >> 24)};
    return out;
}

// One ARGB pixel with its colour times its alpha, each channel rounded ((c * a + 127) / 255). Red
// and blue are worked out together in one word, green alone; opaque and clear pixels, most of a
// picture, skip the arithmetic.
inline std::uint32_t PremultipliedPixel(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    // x / 255 rounded is (t + (t >> 8)) >> 8 with t = x + 128, exactly for x up to 255 * 255.
    auto divide = [](std::uint32_t t) { return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu; };
    const std::uint32_t redBlue = divide((p & 0x00FF00FFu) * a + 0x00800080u);
    const std::uint32_t green = divide(((p >> 8) & 0xFFu) * a + 0x80u);
    return (a << 24) | redBlue | (green << 8);
}

// The surface's pixels with premultiplied alpha, as pixman blends them; null without memory.
pixman_image_t* Premultiplied(SDL_Surface* pixels) {
    if (!pixels) return nullptr;
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, pixels->w, pixels->h, nullptr, 0);
    if (!image) return nullptr;
    auto* out = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(image));
    const int stride = pixman_image_get_stride(image);
    SDL_LockSurface(pixels);
    for (int y = 0; y < pixels->h; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels->pixels) +
                                                                static_cast<std::size_t>(y) * pixels->pitch);
        auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < pixels->w; ++x) row[x] = PremultipliedPixel(in[x]);
    }
    SDL_UnlockSurface(pixels);
    return image;
}

Raster MakeRaster(const Texture2D* source, const std::string* vector, int width, int height, bool silhouette) {
    SDL_Surface* surface = nullptr;
    if (vector) surface = RasterizeSvg(*vector, width, height);
    if (!surface && source) surface = TextureToSurface(*source);
    return FinishRaster(surface, silhouette);
}

// A part of a raster scaled to w x h and tinted (straight alpha, as SDL modulates), checked for
// being one colour. Reads `base` only; blits from one base must not run on two threads at once
// (SDL keeps its blit state on the source surface).
Raster MakeDerived(SDL_Surface* base, SDL_Rect src, int w, int h, SDL_Color tint) {
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (made) {
        const int failed = src.w == w && src.h == h ? SDL_BlitSurface(base, &src, made, nullptr)
                                                    : SDL_BlitScaled(base, &src, made, nullptr);
        if (failed != 0) {
            SDL_FreeSurface(made);
            made = nullptr;
        }
    }
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    if (made && !white) {
        SDL_LockSurface(made);
        for (int y = 0; y < made->h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(made->pixels) +
                                                         static_cast<std::size_t>(y) * made->pitch);
            for (int x = 0; x < made->w; ++x) {
                const std::uint32_t p = row[x];
                const SDL_Color c = Modulated(SDL_Color{static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8),
                                                        static_cast<Uint8>(p), static_cast<Uint8>(p >> 24)},
                                              tint);
                row[x] = (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
            }
        }
        SDL_UnlockSurface(made);
    }
    // The middle of a 9-patch is often one colour: a fill then.
    return FinishRaster(made, false);
}

// Worker threads for a scene's pixel work at most: enough for the rasters of a load, few enough to
// leave a busy machine its other cores.
constexpr unsigned kMaxWorkers = 4;

// Runs work(0) .. work(count - 1) on the calling thread and worker threads, each index once.
void RunOnWorkers(std::size_t count, const std::function<void(std::size_t)>& work) {
    const unsigned workers =
        std::max(1u, std::min({kMaxWorkers, std::thread::hardware_concurrency(), static_cast<unsigned>(count)}));
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i) threads.emplace_back(run);
    run();
    for (std::thread& t : threads) t.join();
}

// The threads that make rasters while frames go on (RasterizeLater): a few, so a scene's worth of
// pictures on their way never crowds the main thread off its core. Jobs left at exit are dropped.
class RasterPool {
public:
    static RasterPool& Get() {
        static RasterPool pool;
        return pool;
    }

    std::future<Raster> Run(std::function<Raster()> job) {
        auto task = std::make_shared<std::packaged_task<Raster()>>(std::move(job));
        std::future<Raster> done = task->get_future();
        {
            std::lock_guard lock(mutex_);
            if (threads_.empty()) {
                for (unsigned i = 0; i < threadCount(); ++i) threads_.emplace_back([this] { Work(); });
            }
            queue_.push_back([task] { (*task)(); });
        }
        wake_.notify_one();
        return done;
    }

    static unsigned threadCount() { return std::clamp(std::thread::hardware_concurrency() / 2, 1u, 3u); }

    ~RasterPool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

class SdlRenderDevice final : public RenderDevice {
public:
    SdlRenderDevice(SDL_Renderer* renderer, bool offscreen) : renderer_(renderer), offscreen_(offscreen) {}

    static std::unique_ptr<SdlRenderDevice> Offscreen(int width, int height, OffscreenPath path) {
        auto device = std::make_unique<SdlRenderDevice>(nullptr, true);
        device->plain_ = path == OffscreenPath::Plain;
        device->ResizeOffscreen(width, height);
        return device;
    }

    ~SdlRenderDevice() override {
        for (Pending& p : pending_) {
            // A job the pool dropped at exit never made its raster.
            Raster r;
            try {
                r = p.raster.get();
            } catch (const std::future_error&) {
                continue;
            }
            if (r.surface) SDL_FreeSurface(r.surface);
            if (r.premultiplied) pixman_image_unref(r.premultiplied);
        }
        pending_.clear();
        DropDeferred();
        ReleaseTextures();
        if (compositor_) pixman_image_unref(compositor_);
        if (offscreen_) {
            if (renderer_) SDL_DestroyRenderer(renderer_);
            if (surface_) SDL_FreeSurface(surface_);
        }
    }

    void BeginFrame(int width, int height) override {
        ++frame_;
        rasterPixels_ = 0;
        laterPixels_ = 0;
        turnedPixels_ = 0;
        InstallFinished();
        FitOutput(width, height);
        EvictUnused();
    }

    void BeginOverlay(int width, int height) override { FitOutput(width, height); }

    void FitOutput(int width, int height) {
        if (offscreen_ && (!surface_ || surface_->w != width || surface_->h != height)) ResizeOffscreen(width, height);
        if (!offscreen_ && renderer_) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer_, &w, &h);
            width_ = w;
            height_ = h;
        }
    }

    void Clear(Color color) override {
        if (!renderer_) return;
        Flush();
        SDL_Color c = ToSdl(color);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer_);
    }

    void DrawQuad(const QuadDraw& quad) override {
        if (!renderer_ || !quad.texture) return;
        if (DeferredUnseen(quad)) return;
        // Nothing to see: no raster either (a panel fading in starts at alpha 0).
        if (ToSdl(quad.color).a == 0) return;
        Upright upright;
        const bool isUpright = AsUpright(quad, height_, upright);
        CachedTexture* entry = TextureFor(quad, isUpright ? &upright : nullptr);
        if (!entry) return;
        if (isUpright) {
            DrawUpright(*entry, quad, upright);
            return;
        }
        // SDL's software renderer turns the whole picture before it clips, so a turned picture off
        // the target costs as much as one in view. Its raster is kept (above) for when it comes in.
        if (OffTarget(quad)) return;
        // The software renderer copies turned rectangles far faster than it fills triangles, so
        // only sheared or foreshortened quads go to the triangle batch.
        if (DrawTurned(*entry, quad)) return;
        if (entry != batchEntry_) {
            Flush();
            batchEntry_ = entry;
        }
        const SDL_Color color = ToSdl(quad.color);
        const int base = static_cast<int>(vertices_.size());
        for (int i = 0; i < 4; ++i) {
            SDL_Vertex v;
            v.position = SDL_FPoint{quad.corners[i].x, static_cast<float>(height_) - quad.corners[i].y};
            v.color = color;
            v.tex_coord = SDL_FPoint{quad.uvs[i].x, 1.f - quad.uvs[i].y};
            vertices_.push_back(v);
        }
        for (int index : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + index);
    }

    void EndFrame() override { Flush(); }

    void KeepRaster(const QuadDraw& quad) override {
        if (!renderer_ || !quad.texture) return;
        Upright upright;
        const bool isUpright = AsUpright(quad, height_, upright);
        const Key key = BaseKey(quad, isUpright ? &upright : nullptr);
        auto it = cache_.find(key);
        CachedTexture* entry = it != cache_.end() && Made(it->second) && it->second.version == quad.texture->version()
                                   ? &it->second
                                   : StandIn(key, quad.texture->version());
        if (entry) entry->lastUsed = frame_;
    }

    void Prepare(const QuadDraw& quad) override {
        // A picture beyond the target waits for its first draw (see DeferredUnseen).
        if (renderer_ && quad.texture && !OffTarget(quad)) prepared_.push_back(quad);
    }

    void FinishPrepare(bool inFrame) override {
        std::vector<QuadDraw> quads;
        std::swap(quads, prepared_);
        if (!renderer_) return;
        preparing_ = true;
        const bool premultiply = compositor_ && !plain_;
        // The pixel work (vector rasters, bitmap conversions, scaled and tinted copies) runs on
        // worker threads; textures are made here.
        struct BaseJob {
            Key key;
            const Texture2D* source;
            Raster raster;
        };
        std::vector<BaseJob> bases;
        std::vector<Key> leftToDraw;
        for (const QuadDraw& quad : quads) {
            Upright upright;
            const bool isUpright = AsUpright(quad, height_, upright);
            const Key key = BaseKey(quad, isUpright ? &upright : nullptr);
            auto it = cache_.find(key);
            if (it != cache_.end() && Made(it->second) && it->second.version == quad.texture->version()) continue;
            // Moved by a fraction of a pixel since the load, a picture covers a pixel more or less.
            if (inFrame && !plain_ && quad.texture->isVector() && StandIn(key, quad.texture->version())) {
                if (it != cache_.end() && !Made(it->second)) cache_.erase(it);
                leftToDraw.push_back(key);
                continue;
            }
            if (std::none_of(bases.begin(), bases.end(), [&key](const BaseJob& j) { return j.key == key; })) {
                bases.push_back(BaseJob{key, quad.texture, {}});
            }
        }
        RunOnWorkers(bases.size(), [&bases, premultiply](std::size_t i) {
            const Key& k = bases[i].key;
            const Texture2D* source = bases[i].source;
            Raster& r = bases[i].raster;
            r = MakeRaster(source, source->isVector() ? &source->vectorSource() : nullptr, std::get<1>(k), std::get<2>(k),
                           std::get<3>(k));
            if (premultiply && r.surface && !r.uniform) r.premultiplied = Premultiplied(r.surface);
        });
        for (BaseJob& job : bases) {
            CachedTexture& entry = cache_[job.key];
            entry.lastUsed = frame_;
            Install(entry, job.raster, job.source->version());
        }

        struct DerivedJob {
            Key key;
            CachedTexture* base;
            SDL_Rect src;
            int width, height;
            SDL_Color tint;
            Raster raster;
        };
        std::vector<DerivedJob> derived;
        for (const QuadDraw& quad : quads) {
            Upright upright;
            const bool isUpright = AsUpright(quad, height_, upright);
            if (std::find(leftToDraw.begin(), leftToDraw.end(), BaseKey(quad, isUpright ? &upright : nullptr)) !=
                leftToDraw.end()) {
                continue;
            }
            CachedTexture* entry = TextureFor(quad, isUpright ? &upright : nullptr);
            if (!entry || !isUpright || entry->uniform) continue;
            const SDL_Rect src = SourceRect(*entry, upright);
            const SDL_Color tint = BakedTint(quad);
            if (!NeedsDerived(*entry, quad, src, upright, tint)) {
                if (!entry->premultiplied && entry->pixels && premultiply) MakePremultiplied(*entry);
                continue;
            }
            const Key key = DerivedKey(quad, src, upright, tint);
            auto it = cache_.find(key);
            if (it != cache_.end() && Made(it->second) && it->second.version == entry->version) {
                it->second.lastUsed = frame_;
                continue;
            }
            if (std::none_of(derived.begin(), derived.end(), [&key](const DerivedJob& j) { return j.key == key; })) {
                derived.push_back(DerivedJob{key, entry, src, upright.width(), upright.height(), tint, {}});
            }
        }
        // One worker per base raster: SDL keeps blit state on the source surface.
        std::stable_sort(derived.begin(), derived.end(), [](const DerivedJob& a, const DerivedJob& b) {
            return std::less<const CachedTexture*>()(a.base, b.base);
        });
        std::vector<std::pair<std::size_t, std::size_t>> groups;
        for (std::size_t i = 0; i < derived.size(); ++i) {
            if (groups.empty() || derived[groups.back().first].base != derived[i].base) groups.push_back({i, i});
            groups.back().second = i + 1;
        }
        RunOnWorkers(groups.size(), [&derived, &groups, premultiply](std::size_t g) {
            for (std::size_t i = groups[g].first; i < groups[g].second; ++i) {
                DerivedJob& job = derived[i];
                job.raster = MakeDerived(job.base->pixels, job.src, job.width, job.height, job.tint);
                if (premultiply && job.raster.surface && !job.raster.uniform) {
                    job.raster.premultiplied = Premultiplied(job.raster.surface);
                }
            }
        });
        for (DerivedJob& job : derived) {
            CachedTexture& entry = cache_[job.key];
            entry.lastUsed = frame_;
            if (!Install(entry, job.raster, job.base->version)) cache_.erase(job.key);
        }
        lastEntry_ = nullptr;
        EnforceBudget();
        preparing_ = false;
    }

    bool preparingLater() const override { return !pending_.empty(); }

    bool FinishPrepareLater() override {
        if (!renderer_) {
            prepared_.clear();
            return true;
        }
        std::vector<std::pair<Key, const Texture2D*>> missing;
        for (const QuadDraw& quad : prepared_) {
            if (!quad.texture->isVector() || plain_) continue;
            Upright upright;
            const Key key = BaseKey(quad, AsUpright(quad, height_, upright) ? &upright : nullptr);
            auto it = cache_.find(key);
            if (it != cache_.end() && Made(it->second) && it->second.version == quad.texture->version()) continue;
            // One at another size is drawn meanwhile, as in any frame (a picture whose size animates).
            if (StandIn(key, quad.texture->version())) continue;
            missing.emplace_back(key, quad.texture);
        }
        // The largest first: it takes longest, and the small ones fill the other threads meanwhile.
        auto pixelsOf = [](const Key& k) { return static_cast<long long>(std::get<1>(k)) * std::get<2>(k); };
        std::stable_sort(missing.begin(), missing.end(),
                         [&](const auto& a, const auto& b) { return pixelsOf(a.first) > pixelsOf(b.first); });
        for (const auto& [key, texture] : missing) RasterizeLater(key, *texture, pixelsOf(key), kLaterPixelsPerFrame, true);
        if (!missing.empty()) {
            prepared_.clear();
            return false;
        }
        // Every vector raster is in: the rest (bitmaps, copies) is made now.
        FinishPrepare(true);
        return true;
    }

    void SetRasterBudget(std::size_t bytes) override {
        budget_ = bytes;
        EnforceBudget();
    }
    std::size_t rasterBytes() const override { return bytes_; }
    int rasterCount() const override {
        int count = 0;
        for (const auto& [key, entry] : cache_) count += Made(entry) ? 1 : 0;
        return count;
    }
    long long rastersMade() const override { return made_; }

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool canReadBack() const override { return offscreen_; }

    bool ReadPixels(std::vector<Color32>& pixels, int& width, int& height) override {
        if (!offscreen_ || !renderer_) return false;
        Flush();
        width = width_;
        height = height_;
        std::vector<Color32> topDown(static_cast<std::size_t>(width_) * height_);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, topDown.data(), width_ * 4) != 0) {
            Log::Error(std::string("Reading the frame back failed: ") + SDL_GetError());
            return false;
        }
        pixels.resize(topDown.size());
        for (int row = 0; row < height_; ++row) {
            std::memcpy(pixels.data() + static_cast<std::size_t>(height_ - 1 - row) * width_,
                        topDown.data() + static_cast<std::size_t>(row) * width_, static_cast<std::size_t>(width_) * 4);
        }
        return true;
    }

private:
    // A turned copy of a part of a raster: which part, at which size, turned how, and the picture
    // SDL made of it with premultiplied alpha, placed at (x, y) from the copy's rectangle.
    struct TurnedCopy {
        SDL_Rect src{};
        int width = 0;
        int height = 0;
        double angle = 0.0;
        bool mirrored = false;
        int x = 0;
        int y = 0;
        int draws = 0;  // draws in a row asking for this copy
        pixman_image_t* image = nullptr;
        // A size the kept copy is drawn scaled to (its turn unchanged), and the draws in a row at it.
        int scaledWidth = 0;
        int scaledHeight = 0;
        int scaledDraws = 0;
        bool Same(const SDL_Rect& s, int w, int h, double a, bool m) const {
            return SameTurn(s, a, m) && width == w && height == h;
        }
        bool SameTurn(const SDL_Rect& s, double a, bool m) const {
            // A turn computed afresh each frame from a moving camera differs in its last digits.
            constexpr double kSameTurnDegrees = 1e-3;
            return src.x == s.x && src.y == s.y && src.w == s.w && src.h == s.h && std::fabs(angle - a) < kSameTurnDegrees &&
                   mirrored == m;
        }
    };

    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        // The raster on the CPU, kept by the offscreen device to make scaled copies from, and the
        // same premultiplied for pixman (made when first composited).
        SDL_Surface* pixels = nullptr;
        pixman_image_t* premultiplied = nullptr;
        std::uint32_t version = 0;
        long long lastUsed = 0;
        int width = 0;
        int height = 0;
        std::size_t bytes = 0;
        // One colour all over: drawn as a fill of that colour.
        bool uniform = false;
        SDL_Color texel{};
        // The modulation last sent to SDL, so unchanged tints cost no call (a software texture
        // rebuilds its blitter whenever its modulation changes).
        SDL_Color mod{255, 255, 255, 255};
        // The turned copy last asked for (DrawTurnedCopy) and, once asked for twice running, the
        // picture SDL turned for it.
        TurnedCopy turned;
    };
    // Source, raster size, silhouette; then, for a copy of a part of that raster made for one way of
    // drawing it, the part (x, y, w, h), the size it is scaled to (all 0 for the raster itself)
    // and the tint baked into it (0 for none).
    using Key = std::tuple<std::uint64_t, int, int, bool, int, int, int, int, int, int, std::uint32_t>;

    // The sizes a source got new rasters at on its latest frames (newest first).
    struct Churn {
        std::array<long long, 3> frames{-1, -1, -1};
        bool stepped = false;  // drawn from a stepped raster lately
        // The size last asked for: asking again for the same one (drawn meanwhile from another) is no change.
        int wantedW = -1;
        int wantedH = -1;
    };

    // Made: the entry holds a raster (offscreen its pixels; the SDL texture comes with its first
    // SDL copy, as most rasters are only ever blended by pixman).
    static bool Made(const CachedTexture& entry) { return entry.texture || entry.pixels; }

    // The entry's SDL texture, made from its pixels when first asked for; null on failure.
    SDL_Texture* Tex(CachedTexture& entry) {
        if (entry.texture || !entry.pixels) return entry.texture;
        entry.texture = SDL_CreateTextureFromSurface(renderer_, entry.pixels);
        if (!entry.texture) {
            Log::Error(std::string("Texture upload failed: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.mod = SDL_Color{255, 255, 255, 255};
        const std::size_t bytes = static_cast<std::size_t>(entry.width) * entry.height * 4;
        entry.bytes += bytes;
        bytes_ += bytes;
        return entry.texture;
    }

    void SetModulation(CachedTexture& entry, SDL_Color color) {
        if (!Tex(entry)) return;
        SDL_Color& mod = entry.mod;
        if (mod.r != color.r || mod.g != color.g || mod.b != color.b) {
            SDL_SetTextureColorMod(entry.texture, color.r, color.g, color.b);
            mod.r = color.r;
            mod.g = color.g;
            mod.b = color.b;
        }
        if (mod.a != color.a) {
            SDL_SetTextureAlphaMod(entry.texture, color.a);
            mod.a = color.a;
        }
    }

    // True while the source keeps needing rasters of new sizes (see kChurnFrames).
    bool Changing(std::uint64_t id) const {
        auto it = churn_.find(id);
        if (it == churn_.end()) return false;
        int earlier = 0;
        bool lastFrame = false;
        for (long long f : it->second.frames) {
            earlier += f >= 0 && f < frame_ && frame_ - f <= kChurnFrames ? 1 : 0;
            lastFrame = lastFrame || f == frame_ - 1;
        }
        return earlier >= 2 || lastFrame;
    }

    void NoteNewSize(std::uint64_t id, int width = -1, int height = -1) {
        if (preparing_) return;
        Churn& churn = churn_[id];
        if (width >= 0) {
            if (churn.wantedW == width && churn.wantedH == height) return;
            churn.wantedW = width;
            churn.wantedH = height;
        }
        auto& frames = churn.frames;
        if (frames[0] == frame_) return;
        frames = {frame_, frames[0], frames[1]};
    }

    // The raster a quad draws from: a vector source drawn whole and upright is rasterized at exactly
    // the pixels it covers, other vector draws at the size the drawer asked; bitmaps as they are.
    Key BaseKey(const QuadDraw& quad, const Upright* upright) const {
        const Texture2D& source = *quad.texture;
        int rw = source.width();
        int rh = source.height();
        if (source.isVector()) {
            if (!plain_ && upright && upright->wholeTexture() && upright->width() > 0 && upright->height() > 0) {
                rw = upright->width();
                rh = upright->height();
            } else if (quad.rasterWidth > 0 && quad.rasterHeight > 0) {
                rw = quad.rasterWidth;
                rh = quad.rasterHeight;
            }
            if (Changing(source.id())) {
                rw = SteppedRaster(rw);
                rh = SteppedRaster(rh);
            } else {
                rw = ClampRaster(rw);
                rh = ClampRaster(rh);
            }
        }
        return Key{source.id(), rw, rh, quad.silhouette, 0, 0, 0, 0, 0, 0, 0};
    }

    CachedTexture* TextureFor(const QuadDraw& quad, const Upright* upright) {
        standIn_ = false;
        const Texture2D& source = *quad.texture;
        if (auto it = churn_.find(source.id()); it != churn_.end() && !preparing_) {
            // A size that stopped changing starts afresh: its exact raster is not a change.
            if (!Changing(source.id()) && it->second.stepped) {
                churn_.erase(it);
            } else if (source.isVector() && Changing(source.id())) {
                it->second.stepped = true;
            }
        }
        const Key key = BaseKey(quad, upright);
        // Runs of draws with one texture are the common case; they skip the map.
        CachedTexture* entry = lastEntry_ && lastKey_ == key ? lastEntry_ : &cache_[key];
        lastKey_ = key;
        lastEntry_ = entry;
        entry->lastUsed = frame_;
        if (Made(*entry) && entry->version == source.version()) return entry;
        if (!Made(*entry) && !deferred_.empty() && TakeDeferred(key, source.version(), true) && Made(*entry)) {
            return entry;
        }
        const bool resized = !Made(*entry);
        const long long pixels = static_cast<long long>(std::get<1>(key)) * std::get<2>(key);
        if (resized && source.isVector() && !preparing_ && !plain_) {
            const bool changing = Changing(source.id());
            const bool large = pixels > kRasterPixelsPerFrame;
            const bool over = OverFrameBudget(pixels) || large;
            const bool sizable = pixels > kRasterPixelsPerFrame / 16;
            CachedTexture* other = changing || over || sizable ? StandIn(key, source.version()) : nullptr;
            auto magnified = [&](int num, int den) {
                return other->width * num < std::get<1>(key) * den || other->height * num < std::get<2>(key) * den;
            };
            // While the other size stands in, a raster is made on a worker (small ones a share of
            // pixels a frame): a settled picture larger than a frame's share; one of more than a
            // sixteenth of it unless the other size is magnified by more than half again; the next
            // step of a changing size magnified by more than a quarter (it would blur), which
            // stretches a little further meanwhile.
            const bool later =
                other && (changing ? magnified(5, 4) && !magnified(3, 2) && !OverWorkerShare(pixels)
                                   : large || (sizable && !magnified(3, 2) && !OverWorkerShare(pixels)));
            if (later && large) {
                RasterizeLater(key, source, pixels);
            } else if (later) {
                // A settled size is in no hurry; a zoom's next step is wanted soon.
                laterPixels_ += pixels;
                RasterizeBehind(key, source, pixels, changing ? 1 : kSettledRasterDelay);
            } else if (other && !over && (!changing || magnified(5, 4))) {
                // Otherwise it is made now, unless the frame's share is spent.
                other = nullptr;
            }
            NoteNewSize(source.id(), std::get<1>(key), std::get<2>(key));
            if (other) {
                cache_.erase(key);
                lastEntry_ = nullptr;
                other->lastUsed = frame_;
                standIn_ = true;
                return other;
            }
        }
        if (!preparing_) rasterPixels_ += pixels;
        Raster raster = MakeRaster(&source, source.isVector() ? &source.vectorSource() : nullptr, std::get<1>(key),
                                   std::get<2>(key), quad.silhouette);
        if (!Install(*entry, raster, source.version())) return nullptr;
        if (resized && source.isVector()) NoteNewSize(source.id(), std::get<1>(key), std::get<2>(key));
        EnforceBudget();
        return entry;
    }

    // A vector picture that shows nothing, wholly beyond the target or at alpha 0, draws nothing.
    // One with no raster at any size yet (a panel waiting below the screen to slide in, or about
    // to fade in) gets it made on a worker thread, so neither the frame it first shows in nor a
    // scene's preparation makes it; once it shows, the raster is taken (waited for if need be).
    // True when the draw is left out.
    bool DeferredUnseen(const QuadDraw& quad) {
        const Texture2D& source = *quad.texture;
        if (!source.isVector() || plain_ || !offscreen_ || (ToSdl(quad.color).a != 0 && !OffTarget(quad))) return false;
        Upright upright;
        const bool isUpright = AsUpright(quad, height_, upright);
        const Key key = BaseKey(quad, isUpright ? &upright : nullptr);
        TakeDeferred(key, source.version(), false);
        // Kept while it shows nothing: the raster of its size, else one of another size.
        if (CachedTexture* raster = RasterOrStandIn(key, source.version())) {
            raster->lastUsed = frame_;
            return true;
        }
        RasterAside(key, source);
        return true;
    }

    // The raster of `key`, else one of the same picture at another size; null when it has none.
    CachedTexture* RasterOrStandIn(const Key& key, std::uint32_t version) {
        auto it = cache_.find(key);
        if (it != cache_.end() && Made(it->second) && it->second.version == version) return &it->second;
        return StandIn(key, version);
    }

    void PrepareAside(const QuadDraw& quad) override {
        if (!renderer_ || !quad.texture || !quad.texture->isVector() || plain_ || !offscreen_) return;
        const Texture2D& source = *quad.texture;
        Upright upright;
        const bool isUpright = AsUpright(quad, height_, upright);
        const Key key = BaseKey(quad, isUpright ? &upright : nullptr);
        // One of another size already drawn: the draw makes this one within its share.
        if (!RasterOrStandIn(key, source.version())) RasterAside(key, source);
    }

    // Starts the raster of `key` on a worker thread unless one of the same source is on the way.
    void RasterAside(const Key& key, const Texture2D& source) {
        for (const Deferred& d : deferred_)
            if (std::get<0>(d.key) == std::get<0>(key) && std::get<3>(d.key) == std::get<3>(key)) return;
        const bool premultiply = compositor_ && !plain_;
        deferred_.push_back(Deferred{key, source.version(),
                                     std::async(std::launch::async, [svg = source.vectorSource(), key, premultiply] {
                                         Raster r = MakeRaster(nullptr, &svg, std::get<1>(key), std::get<2>(key),
                                                               std::get<3>(key));
                                         if (premultiply && r.surface && !r.uniform) r.premultiplied = Premultiplied(r.surface);
                                         return r;
                                     })});
    }

    // Puts in place the rasters made aside for the source of `key` (same silhouette):
    // those done, or with `wait` all of them (a picture coming into view). A raster made now would
    // hold the same pixels. True when any was put in place.
    bool TakeDeferred(const Key& key, std::uint32_t version, bool wait) {
        bool took = false;
        for (auto it = deferred_.begin(); it != deferred_.end();) {
            if (std::get<0>(it->key) != std::get<0>(key) || std::get<3>(it->key) != std::get<3>(key) ||
                (!wait && it->raster.wait_for(std::chrono::seconds(0)) != std::future_status::ready)) {
                ++it;
                continue;
            }
            Raster raster = it->raster.get();
            auto found = cache_.find(it->key);
            const bool fresh = it->version == version && (found == cache_.end() || !Made(found->second));
            CachedTexture* entry = fresh ? &cache_[it->key] : nullptr;
            if (entry) entry->lastUsed = frame_;
            if (!entry || !Install(*entry, raster, version)) {
                if (raster.surface) SDL_FreeSurface(raster.surface);
                if (raster.premultiplied) pixman_image_unref(raster.premultiplied);
            }
            took = took || entry;
            it = deferred_.erase(it);
        }
        if (took) {
            lastEntry_ = nullptr;
            EnforceBudget();
        }
        return took;
    }

    void DropDeferred() {
        for (Deferred& d : deferred_) {
            Raster r = d.raster.get();
            if (r.surface) SDL_FreeSurface(r.surface);
            if (r.premultiplied) pixman_image_unref(r.premultiplied);
        }
        deferred_.clear();
    }

    // A raster made on a worker thread, due on a fixed frame (so frames stay the same run to run).
    struct Pending {
        Key key;
        std::uint32_t version;
        long long dueFrame;
        std::future<Raster> raster;
    };

    // Due after the frames a worker takes for it at `pixelsPerFrame`; with `queued`, after those the
    // pool takes for it and every raster still on its way before it (many asked for at once).
    void RasterizeLater(const Key& key, const Texture2D& source, long long pixels,
                        long long pixelsPerFrame = kWorkerPixelsPerFrame, bool queued = false) {
        RasterizeLater(key, source, pixels, pixelsPerFrame, queued, false, 1);
    }

    // A raster a picture's other size stands in for meanwhile: due after every raster still on
    // its way before it as if one worker made them all, and not before `minFrames`, so that a
    // headless frame seldom waits for it.
    void RasterizeBehind(const Key& key, const Texture2D& source, long long pixels, long long minFrames) {
        RasterizeLater(key, source, pixels, kWorkerPixelsPerFrame, false, true, minFrames);
    }

    void RasterizeLater(const Key& key, const Texture2D& source, long long pixels, long long pixelsPerFrame,
                        bool queued, bool behind, long long minFrames) {
        long long work = pixels;
        for (const Pending& p : pending_) {
            if (p.key == key) return;
            if (queued || behind) work += static_cast<long long>(std::get<1>(p.key)) * std::get<2>(p.key);
        }
        long long frames = std::max(minFrames, kWorkerStartFrames + work / pixelsPerFrame);
        if (queued) {
            // The pool's threads share the queue; one large picture is drawn in bands, on about
            // twice a thread's share a frame.
            frames = std::max(work / (pixelsPerFrame * RasterPool::threadCount()), pixels / (2 * pixelsPerFrame));
        }
        const bool premultiply = compositor_ && !plain_;
        pending_.push_back(Pending{
            key, source.version(), frame_ + std::clamp<long long>(frames, 1, queued ? kMaxLaterDelay : kMaxRasterDelay),
            RasterPool::Get().Run([svg = source.vectorSource(), key, premultiply] {
                Raster r = MakeRaster(nullptr, &svg, std::get<1>(key), std::get<2>(key), std::get<3>(key));
                if (premultiply && r.surface && !r.uniform) r.premultiplied = Premultiplied(r.surface);
                return r;
            })});
    }

    void InstallFinished() {
        long long installed = 0;
        for (auto it = pending_.begin(); it != pending_.end();) {
            const long long pixels = static_cast<long long>(std::get<1>(it->key)) * std::get<2>(it->key);
            // Headless frames take a raster on its due frame, so runs repeat exactly; a window's
            // frames follow the clock anyway and take it as soon as it is made.
            const bool due = it->dueFrame <= frame_ ||
                             (!offscreen_ && it->raster.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
            if (!due || (installed > 0 && installed + pixels > kInstallPixelsPerFrame)) {
                ++it;
                continue;
            }
            installed += pixels;
            Raster raster = it->raster.get();
            CachedTexture& entry = cache_[it->key];
            entry.lastUsed = frame_;
            if (!Made(entry) && Install(entry, raster, it->version)) {
                EnforceBudget();
            } else {
                if (raster.surface) SDL_FreeSurface(raster.surface);
                if (raster.premultiplied) pixman_image_unref(raster.premultiplied);
                if (!Made(entry)) cache_.erase(it->key);
            }
            lastEntry_ = nullptr;
            it = pending_.erase(it);
        }
    }

    // True when handing `pixels` more to the workers would pass this frame's share for them (the
    // frame's first is always handed on).
    bool OverWorkerShare(long long pixels) const {
        return laterPixels_ > 0 && laterPixels_ + pixels > kWorkerPixelsPerFrame;
    }

    // True when making `pixels` more would pass this frame's share (the frame's first one is always
    // made; preparing a scene and the plain path have no share).
    bool OverFrameBudget(long long pixels) const {
        return !preparing_ && !plain_ && rasterPixels_ > 0 && rasterPixels_ + pixels > kRasterPixelsPerFrame;
    }

    // A raster of the same picture at another size to draw from meanwhile: the smallest at least
    // as large as `wanted`, else the largest. Null when the picture has none.
    CachedTexture* StandIn(const Key& wanted, std::uint32_t version) {
        const std::uint64_t id = std::get<0>(wanted);
        CachedTexture* best = nullptr;
        int bestW = 0, bestH = 0;
        bool bestCovers = false;
        for (auto it = cache_.lower_bound(Key{id, 0, 0, false, 0, 0, 0, 0, 0, 0, 0});
             it != cache_.end() && std::get<0>(it->first) == id; ++it) {
            const Key& k = it->first;
            const bool whole = std::get<4>(k) == 0 && std::get<5>(k) == 0 && std::get<6>(k) == 0 &&
                               std::get<7>(k) == 0 && std::get<8>(k) == 0 && std::get<9>(k) == 0 && std::get<10>(k) == 0;
            if (!whole || std::get<3>(k) != std::get<3>(wanted) || !Made(it->second) || it->second.version != version)
                continue;
            const int w = std::get<1>(k), h = std::get<2>(k);
            const bool covers = w >= std::get<1>(wanted) && h >= std::get<2>(wanted);
            const bool better = !best || (covers && (!bestCovers || w * h < bestW * bestH)) ||
                                (!covers && !bestCovers && w * h > bestW * bestH);
            if (better) {
                best = &it->second;
                bestW = w;
                bestH = h;
                bestCovers = covers;
            }
        }
        return best;
    }

    // Puts a raster into a cache entry as a texture (the entry's old one goes); false on failure.
    bool Install(CachedTexture& entry, Raster& raster, std::uint32_t version) {
        Drop(entry);
        pixman_image_t* premultiplied = std::exchange(raster.premultiplied, nullptr);
        if (!raster.surface || !offscreen_) {
            if (premultiplied) pixman_image_unref(premultiplied);
            premultiplied = nullptr;
        }
        if (!raster.surface) return false;
        entry.width = raster.surface->w;
        entry.height = raster.surface->h;
        entry.bytes = static_cast<std::size_t>(entry.width) * entry.height * 4;
        if (offscreen_) {
            // Kept on the CPU: pixman blends it, copies are made from it (blitted as they are,
            // never blended); its SDL texture waits for a copy SDL must make (Tex).
            SDL_SetSurfaceBlendMode(raster.surface, SDL_BLENDMODE_NONE);
            entry.pixels = raster.surface;
        } else {
            entry.texture = SDL_CreateTextureFromSurface(renderer_, raster.surface);
            SDL_FreeSurface(raster.surface);
            if (!entry.texture) {
                Log::Error(std::string("Texture upload failed: ") + SDL_GetError());
                raster.surface = nullptr;
                if (premultiplied) pixman_image_unref(premultiplied);
                return false;
            }
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        }
        raster.surface = nullptr;
        entry.uniform = raster.uniform;
        entry.texel = raster.texel;
        entry.mod = SDL_Color{255, 255, 255, 255};
        entry.version = version;
        bytes_ += entry.bytes;
        if (premultiplied) Attach(entry, premultiplied);
        ++made_;
        return true;
    }

    void Drop(CachedTexture& entry) {
        if (entry.texture) {
            Flush();
            SDL_DestroyTexture(entry.texture);
        }
        if (entry.pixels) SDL_FreeSurface(entry.pixels);
        if (entry.premultiplied) pixman_image_unref(entry.premultiplied);
        if (entry.turned.image) pixman_image_unref(entry.turned.image);
        entry.turned = TurnedCopy{};
        bytes_ -= std::min(bytes_, entry.bytes);
        entry.texture = nullptr;
        entry.pixels = nullptr;
        entry.premultiplied = nullptr;
        entry.bytes = 0;
    }

    static SDL_Rect SourceRect(const CachedTexture& entry, const Upright& u) {
        const int texW = entry.width, texH = entry.height;
        return SDL_Rect{static_cast<int>(std::lround(u.uMin * texW)), static_cast<int>(std::lround((1.f - u.vMax) * texH)),
                        static_cast<int>(std::lround((u.uMax - u.uMin) * texW)),
                        static_cast<int>(std::lround((u.vMax - u.vMin) * texH))};
    }

    // The colour baked into a derived copy: the tint without its alpha, which stays a modulation
    // so a fading picture keeps its copy.
    static SDL_Color BakedTint(const QuadDraw& quad) {
        SDL_Color tint = ToSdl(quad.color);
        tint.a = 255;
        return tint;
    }

    // True when an upright draw is better made from a derived copy: scaled or tinted, on the
    // offscreen fast path, from a source whose size is not changing.
    bool NeedsDerived(const CachedTexture& base, const QuadDraw& quad, const SDL_Rect& src, const Upright& u,
                      SDL_Color tint) const {
        if (!offscreen_ || plain_ || !base.pixels || Changing(quad.texture->id())) return false;
        if (src.w <= 0 || src.h <= 0 || u.width() <= 0 || u.height() <= 0) return false;
        const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
        return src.w != u.width() || src.h != u.height() || !white;
    }

    Key DerivedKey(const QuadDraw& quad, const SDL_Rect& src, const Upright& u, SDL_Color tint) const {
        const Key baseKey = BaseKey(quad, &u);
        const std::uint32_t packed = (std::uint32_t{tint.r} << 24) | (std::uint32_t{tint.g} << 16) |
                                     (std::uint32_t{tint.b} << 8) | tint.a;
        return Key{quad.texture->id(), std::get<1>(baseKey), std::get<2>(baseKey), quad.silhouette, src.x, src.y,
                   src.w, src.h, u.width(), u.height(), packed};
    }

    // A part of a raster scaled once to the size it is drawn at and tinted once with its colour, so
    // each frame takes the plain unscaled copy (SDL's modulated copy is several times slower). None
    // while the source changes size (it would be made again every frame).
    CachedTexture* DerivedFor(CachedTexture& base, const QuadDraw& quad, const SDL_Rect& src, const Upright& u, SDL_Color tint) {
        if (standIn_ || !NeedsDerived(base, quad, src, u, tint)) return nullptr;
        const Key key = DerivedKey(quad, src, u, tint);
        auto found = cache_.find(key);
        if (found != cache_.end() && Made(found->second) && found->second.version == base.version) {
            found->second.lastUsed = frame_;
            return &found->second;
        }
        // Over the frame's share the picture is drawn scaled and tinted as it is, and copied later.
        const long long pixels = static_cast<long long>(u.width()) * u.height();
        if ((found == cache_.end() || !Made(found->second)) && (OverFrameBudget(pixels) || pixels > kRasterPixelsPerFrame))
            return nullptr;
        if (!preparing_) rasterPixels_ += pixels;
        CachedTexture& entry = cache_[key];
        entry.lastUsed = frame_;
        const bool fresh = !Made(entry);
        Raster raster = MakeDerived(base.pixels, src, u.width(), u.height(), tint);
        if (!Install(entry, raster, base.version)) {
            cache_.erase(key);
            lastEntry_ = nullptr;
            return nullptr;
        }
        if (fresh) NoteNewSize(quad.texture->id());
        EnforceBudget();
        // The budget may have let the base go; the copy itself was drawn this frame and stays.
        auto it = cache_.find(key);
        return it == cache_.end() ? nullptr : &it->second;
    }

    // True when the part `src` of the entry's CPU raster is one colour all over (then in `texel`).
    static bool UniformPart(const CachedTexture& entry, const SDL_Rect& src, SDL_Color& texel) {
        SDL_Surface* pixels = entry.pixels;
        if (!pixels || src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > pixels->w ||
            src.y + src.h > pixels->h) {
            return false;
        }
        SDL_LockSurface(pixels);
        const auto row = [pixels, &src](int y) {
            return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels->pixels) +
                                                          static_cast<std::size_t>(src.y + y) * pixels->pitch) +
                   src.x;
        };
        const std::uint32_t first = row(0)[0];
        bool uniform = true;
        for (int y = 0; y < src.h && uniform; ++y) {
            const std::uint32_t* r = row(y);
            uniform = std::all_of(r, r + src.w, [first](std::uint32_t p) { return p == first; });
        }
        SDL_UnlockSurface(pixels);
        texel = SDL_Color{static_cast<Uint8>(first >> 16), static_cast<Uint8>(first >> 8), static_cast<Uint8>(first),
                          static_cast<Uint8>(first >> 24)};
        return uniform;
    }

    void DrawUpright(CachedTexture& entry, const QuadDraw& quad, const Upright& u) {
        if (u.width() <= 0 || u.height() <= 0) return;
        SDL_Rect src = SourceRect(entry, u);
        if (src.w <= 0 || src.h <= 0) return;
        const SDL_Color color = ToSdl(quad.color);
        if (entry.uniform && !plain_) {
            Fill(u, Modulated(entry.texel, color));
            return;
        }
        CachedTexture* use = &entry;
        SDL_Color mod = color;
        {
            if (CachedTexture* derived = DerivedFor(entry, quad, src, u, BakedTint(quad))) {
                if (derived->uniform) {
                    Fill(u, Modulated(derived->texel, SDL_Color{255, 255, 255, color.a}));
                    return;
                }
                use = derived;
                src = SDL_Rect{0, 0, u.width(), u.height()};
                mod = SDL_Color{255, 255, 255, color.a};
            }
        }
        // A part of one colour drawn scaled (the middle of a 9-patch while its size animates) is a
        // fill, as its scaled copy would be.
        SDL_Color texel{};
        if (use == &entry && !plain_ && (src.w != u.width() || src.h != u.height()) && UniformPart(entry, src, texel)) {
            Fill(u, Modulated(texel, mod));
            return;
        }
        Flush();
        if (Composite(*use, src, u, mod)) return;
        if (!Tex(*use)) return;
        SetModulation(*use, mod);
        const SDL_Rect dst{u.left, u.top, u.width(), u.height()};
        // The plain copy skips the software renderer's rotate-and-flip path, which is much slower.
        if (u.flip == SDL_FLIP_NONE) {
            SDL_RenderCopy(renderer_, use->texture, &src, &dst);
        } else {
            SDL_RenderCopyEx(renderer_, use->texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(u.flip));
        }
    }

    // An unflipped copy blended over the offscreen surface by pixman (SIMD rows; SDL's blended copy
    // works pixel by pixel). A scaled one (a picture whose size is animating, drawn from its stepped
    // raster) samples the nearest texel, as SDL's scaled copy does. A tinted one (a particle changing
    // colour and size) is blended by BlendTinted. False when the draw is not of that kind; the caller
    // copies with SDL then.
    bool Composite(CachedTexture& entry, const SDL_Rect& src, const Upright& u, SDL_Color mod) {
        if (!compositor_ || plain_ || u.flip != SDL_FLIP_NONE || u.width() <= 0 || u.height() <= 0) return false;
        if (!entry.pixels) return false;
        if (mod.a == 0) return true;
        if (!entry.premultiplied && !MakePremultiplied(entry)) return false;
        if (mod.r != 255 || mod.g != 255 || mod.b != 255) {
            SDL_RenderFlush(renderer_);
            BlendTinted(entry, src, u, mod);
            return true;
        }
        pixman_image_t* mask = AlphaMask(mod.a);
        SDL_RenderFlush(renderer_);
        const bool scaled = src.w != u.width() || src.h != u.height();
        if (scaled) {
            // Destination pixel (i, j) of the rectangle samples source (src.x + i * sx, src.y + j * sy).
            pixman_transform_t transform;
            pixman_transform_init_identity(&transform);
            transform.matrix[0][0] = pixman_double_to_fixed(static_cast<double>(src.w) / u.width());
            transform.matrix[1][1] = pixman_double_to_fixed(static_cast<double>(src.h) / u.height());
            transform.matrix[0][2] = pixman_int_to_fixed(src.x);
            transform.matrix[1][2] = pixman_int_to_fixed(src.y);
            pixman_image_set_transform(entry.premultiplied, &transform);
            pixman_image_set_filter(entry.premultiplied, PIXMAN_FILTER_NEAREST, nullptr, 0);
            pixman_image_composite32(PIXMAN_OP_OVER, entry.premultiplied, mask, compositor_, 0, 0, 0, 0, u.left, u.top,
                                     u.width(), u.height());
            pixman_image_set_transform(entry.premultiplied, nullptr);
        } else {
            pixman_image_composite32(PIXMAN_OP_OVER, entry.premultiplied, mask, compositor_, src.x, src.y, 0, 0, u.left,
                                     u.top, src.w, src.h);
        }
        if (mask) pixman_image_unref(mask);
        return true;
    }

    // A copy under a colour modulation, scaled or not, blended straight into the offscreen surface:
    // each pixel takes the nearest texel of `src`, its premultiplied colour times the tint (and its
    // alpha), over what lies beneath. The pictures tinted this way are small (particles), where
    // pixman's general path and SDL's modulated copy cost more per draw than per pixel.
    void BlendTinted(const CachedTexture& entry, const SDL_Rect& src, const Upright& u, SDL_Color mod) {
        const int left = std::max(u.left, 0), right = std::min(u.right, width_);
        const int top = std::max(u.top, 0), bottom = std::min(u.bottom, height_);
        if (left >= right || top >= bottom || !surface_) return;
        const auto* texels = reinterpret_cast<const std::uint8_t*>(pixman_image_get_data(entry.premultiplied));
        const int texStride = pixman_image_get_stride(entry.premultiplied);
        const int texW = pixman_image_get_width(entry.premultiplied);
        const int texH = pixman_image_get_height(entry.premultiplied);
        const long long w = u.width(), h = u.height();
        // Texel column of each destination column: the one under the pixel's centre.
        columns_.resize(static_cast<std::size_t>(right - left));
        for (int x = left; x < right; ++x) {
            const long long i = x - u.left;
            columns_[static_cast<std::size_t>(x - left)] =
                std::clamp(src.x + static_cast<int>((2 * i + 1) * src.w / (2 * w)), 0, texW - 1);
        }
        const TintProducts tint(mod, static_cast<long long>(right - left) * (bottom - top));
        auto* out = static_cast<std::uint8_t*>(surface_->pixels);
        for (int y = top; y < bottom; ++y) {
            const long long j = y - u.top;
            const int row = std::clamp(src.y + static_cast<int>((2 * j + 1) * src.h / (2 * h)), 0, texH - 1);
            const auto* in = reinterpret_cast<const std::uint32_t*>(texels + static_cast<std::size_t>(row) * texStride);
            auto* dst = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * surface_->pitch);
            for (int x = left; x < right; ++x) {
                const std::uint32_t p = in[columns_[static_cast<std::size_t>(x - left)]];
                const std::uint32_t a = tint.Alpha(p >> 24);
                if (a == 0) continue;
                const std::uint32_t over = a << 24 | tint.Colours(p);
                dst[x] = a == 255 ? over : OverKept(over, dst[x], 255 - a);
            }
        }
    }

    // A texel times a tint: its alpha times the tint's, its colours times the tint's colour and
    // alpha (out of 255 * 255), rounded. A draw of many pixels looks the products up in tables it
    // makes once; a small one (a spark) works them out.
    struct TintProducts {
        static constexpr long long kTabulatedPixels = 512;
        std::uint32_t tr, tg, tb, ta;
        bool tabulated;
        std::array<std::uint32_t, 256> alphaOf, redOf, greenOf, blueOf;

        TintProducts(SDL_Color mod, long long pixels)
            : tr(std::uint32_t{mod.r} * mod.a), tg(std::uint32_t{mod.g} * mod.a), tb(std::uint32_t{mod.b} * mod.a),
              ta(mod.a), tabulated(pixels >= kTabulatedPixels) {
            if (!tabulated) return;
            for (std::uint32_t v = 0; v < 256; ++v) {
                alphaOf[v] = Of(v, ta);
                redOf[v] = Colour(v, tr) << 16;
                greenOf[v] = Colour(v, tg) << 8;
                blueOf[v] = Colour(v, tb);
            }
        }
        static std::uint32_t Of(std::uint32_t v, std::uint32_t t) { return (v * t + 127) / 255; }
        static std::uint32_t Colour(std::uint32_t v, std::uint32_t t) { return (v * t + 32512) / 65025; }
        std::uint32_t Alpha(std::uint32_t v) const { return tabulated ? alphaOf[v] : Of(v, ta); }
        // The colour channels of `texel`, in place.
        std::uint32_t Colours(std::uint32_t texel) const {
            const std::uint32_t r = (texel >> 16) & 0xFF, g = (texel >> 8) & 0xFF, b = texel & 0xFF;
            if (tabulated) return redOf[r] | greenOf[g] | blueOf[b];
            return Colour(r, tr) << 16 | Colour(g, tg) << 8 | Colour(b, tb);
        }
    };

    // `over` plus each channel of `under` times keep / 255 (rounded down from half a level under),
    // at most 255.
    static std::uint32_t OverKept(std::uint32_t over, std::uint32_t under, std::uint32_t keep) {
#if defined(__SSE2__)
        // Four channels at once in 16 bits: x / 255 is (x * 0x8081) >> 23 for every x under 65536.
        const __m128i zero = _mm_setzero_si128();
        __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(under)), zero);
        d = _mm_add_epi16(_mm_mullo_epi16(d, _mm_set1_epi16(static_cast<short>(keep))), _mm_set1_epi16(127));
        d = _mm_srli_epi16(_mm_mulhi_epu16(d, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
        d = _mm_add_epi16(d, _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(over)), zero));
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(d, d)));
#else
        std::uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t top = (over >> shift) & 0xFF, below = (under >> shift) & 0xFF;
            result |= std::min<std::uint32_t>(255, top + (below * keep + 127) / 255) << shift;
        }
        return result;
#endif
    }

    // The entry's raster with premultiplied alpha, as pixman blends it.
    bool MakePremultiplied(CachedTexture& entry) {
        pixman_image_t* image = Premultiplied(entry.pixels);
        if (!image) return false;
        Attach(entry, image);
        EnforceBudget();
        return true;
    }

    void Attach(CachedTexture& entry, pixman_image_t* premultiplied) {
        entry.premultiplied = premultiplied;
        const std::size_t bytes = static_cast<std::size_t>(pixman_image_get_stride(premultiplied)) *
                                  static_cast<std::size_t>(pixman_image_get_height(premultiplied));
        entry.bytes += bytes;
        bytes_ += bytes;
    }

    // A rectangle of one colour (straight alpha): opaque ones overwrite, others blend over. The
    // offscreen surface takes it through pixman's compositor, which fills and blends whole rows
    // with SIMD; a window's renderer fills with its own call.
    void Fill(const Upright& u, SDL_Color c) {
        if (c.a == 0) return;
        Flush();
        const int left = std::clamp(u.left, 0, width_), right = std::clamp(u.right, 0, width_);
        const int top = std::clamp(u.top, 0, height_), bottom = std::clamp(u.bottom, 0, height_);
        if (right <= left || bottom <= top) return;
        if (compositor_) {
            SDL_RenderFlush(renderer_);
            auto premultiplied = [&c](Uint8 v) { return static_cast<std::uint16_t>(v * c.a / 255 * 257); };
            const pixman_color_t color{premultiplied(c.r), premultiplied(c.g), premultiplied(c.b),
                                       static_cast<std::uint16_t>(c.a * 257)};
            const pixman_rectangle16_t rect{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                                            static_cast<std::uint16_t>(right - left), static_cast<std::uint16_t>(bottom - top)};
            pixman_image_fill_rectangles(c.a == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, compositor_, &color, 1, &rect);
            return;
        }
        SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        const SDL_Rect rect{left, top, right - left, bottom - top};
        SDL_RenderFillRect(renderer_, &rect);
    }

    // True when the quad lies wholly beyond one edge of the target.
    bool OffTarget(const QuadDraw& quad) const {
        const auto& c = quad.corners;
        auto all = [&c](auto beyond) { return std::all_of(c.begin(), c.end(), beyond); };
        const float w = static_cast<float>(width_), h = static_cast<float>(height_);
        return all([](const Vector2& p) { return p.x <= 0.f; }) || all([w](const Vector2& p) { return p.x >= w; }) ||
               all([](const Vector2& p) { return p.y <= 0.f; }) || all([h](const Vector2& p) { return p.y >= h; });
    }

    // A turned rectangle (a rotation about the view axis, any scale, possibly mirrored) as one
    // rotated copy. False when the quad needs triangles.
    bool DrawTurned(CachedTexture& entry, const QuadDraw& quad) {
        const auto& c = quad.corners;
        const auto& uv = quad.uvs;
        constexpr float kEpsilon = 0.01f;
        auto same = [](float a, float b) { return std::fabs(a - b) < kEpsilon; };
        if (!UprightUvs(quad)) return false;
        const float uMin = std::min(uv[0].x, uv[1].x), uMax = std::max(uv[0].x, uv[1].x);
        const float vMin = std::min(uv[0].y, uv[3].y), vMax = std::max(uv[0].y, uv[3].y);
        const int texW = entry.width, texH = entry.height;
        SDL_Rect src{static_cast<int>(std::lround(uMin * texW)), static_cast<int>(std::lround((1.f - vMax) * texH)),
                     static_cast<int>(std::lround((uMax - uMin) * texW)),
                     static_cast<int>(std::lround((vMax - vMin) * texH))};

        // The edges from the first corner must be perpendicular and the far corner must close the
        // rectangle; a tilt or a shear breaks one of the two.
        const Vector2 edgeU{c[1].x - c[0].x, c[1].y - c[0].y};
        const Vector2 edgeV{c[3].x - c[0].x, c[3].y - c[0].y};
        const float lengthU = std::hypot(edgeU.x, edgeU.y);
        const float lengthV = std::hypot(edgeV.x, edgeV.y);
        if (lengthU < kEpsilon || lengthV < kEpsilon) return true;  // nothing visible
        constexpr float kCosineTolerance = 1e-4f;
        if (std::fabs(edgeU.x * edgeV.x + edgeU.y * edgeV.y) > kCosineTolerance * lengthU * lengthV) return false;
        if (!same(c[2].x, c[1].x + edgeV.x) || !same(c[2].y, c[1].y + edgeV.y)) return false;
        if (src.w <= 0 || src.h <= 0) return true;

        // Screen directions in which the texture's x and y grow; when they turn clockwise from one
        // to the other the picture is mirrored, drawn as a horizontal flip of the turned copy.
        const float signU = uv[1].x >= uv[0].x ? 1.f : -1.f;
        const float signV = uv[3].y >= uv[0].y ? 1.f : -1.f;
        const Vector2 texX{edgeU.x * signU, edgeU.y * signU};
        const Vector2 texY{edgeV.x * signV, edgeV.y * signV};
        const bool mirrored = texX.x * texY.y - texX.y * texY.x < 0.f;
        const Vector2 axis = mirrored ? Vector2{-texX.x, -texX.y} : texX;
        // SDL turns clockwise on its y-down screen, which is our counter-clockwise with y up.
        const double angle = -std::atan2(static_cast<double>(axis.y), static_cast<double>(axis.x)) * 180.0 / 3.14159265358979323846;
        const float centreX = (c[0].x + c[2].x) * 0.5f;
        const float centreY = static_cast<float>(height_) - (c[0].y + c[2].y) * 0.5f;
        // The software renderer truncates a turned copy's rectangle to whole pixels; rounding it here
        // instead keeps a 64.0001 px sprite at 64 px, unscaled (a scaled copy costs a resample).
        const float w = std::max(1.f, std::round(lengthU)), h = std::max(1.f, std::round(lengthV));
        SDL_FRect dst{std::round(centreX - w * 0.5f), std::round(centreY - h * 0.5f), w, h};
        Flush();
        if (DrawTurnedCopy(entry, *quad.texture, quad.silhouette, src, dst, angle, mirrored, ToSdl(quad.color))) return true;
        if (!Tex(entry)) return true;
        SetModulation(entry, ToSdl(quad.color));
        SDL_RenderCopyExF(renderer_, entry.texture, &src, &dst, angle, nullptr,
                          mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return true;
    }

    // A turned picture that keeps its turn over a few frames (a rocket lying on its side) is turned
    // once: SDL's own turned copy, made into a picture of its own over a clear background, holds the
    // texels times their alpha, which is that copy premultiplied, and pixman blends it while it
    // lasts. SDL's software renderer turns a whole new surface for every turned copy. While the
    // picture's size changes (a camera zoom) the copy is drawn scaled (DrawTurnedScaled). A turn
    // unlike the one before it (a spinning picture) is left to SDL. Untinted copies only (a fade is
    // a mask). True when drawn.
    bool DrawTurnedCopy(CachedTexture& entry, const Texture2D& source, bool silhouette, const SDL_Rect& src,
                        const SDL_FRect& dst, double angle, bool mirrored, SDL_Color mod) {
        if (!compositor_ || plain_ || mod.r != 255 || mod.g != 255 || mod.b != 255) return false;
        const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
        TurnedCopy& turned = entry.turned;
        if (!turned.SameTurn(src, angle, mirrored)) {
            DropTurnedCopy(entry);
            turned = TurnedCopy{src, w, h, angle, mirrored};
            turned.draws = 1;
            if (!AdoptTurnedCopy(entry, source, silhouette)) return false;
        }
        if (!turned.image) {
            // A turn that changes every other frame is not worth a copy.
            turned.width = w;
            turned.height = h;
            if (++turned.draws < kTurnedDrawsBeforeCopy || !MakeTurnedCopy(entry, turned, dst)) return false;
        } else if (w != turned.width || h != turned.height) {
            // A size that keeps changing is drawn from the copy scaled; one that holds, or strays by
            // more than a quarter, gets a copy of its own, as far as the frame's share allows (while
            // it is spent, the copy stretches up to half again).
            const bool held = HeldScaledSize(turned, w, h);
            const bool mayMake = turnedPixels_ == 0 || turnedPixels_ + static_cast<long long>(w) * h <= kTurnedPixelsPerFrame;
            if ((!held && ScaledWithin(turned, w, h, 5, 4)) || (!mayMake && ScaledWithin(turned, w, h, 3, 2))) {
                DrawTurnedScaled(turned, dst, mod.a);
                return true;
            }
            DropTurnedCopy(entry);
            turned.width = w;
            turned.height = h;
            turned.scaledDraws = 0;
            if (!MakeTurnedCopy(entry, turned, dst)) return false;
        }
        if (mod.a == 0) return true;
        pixman_image_t* mask = AlphaMask(mod.a);
        SDL_RenderFlush(renderer_);
        pixman_image_composite32(PIXMAN_OP_OVER, turned.image, mask, compositor_, 0, 0, 0, 0,
                                 static_cast<int>(dst.x) + turned.x, static_cast<int>(dst.y) + turned.y,
                                 pixman_image_get_width(turned.image), pixman_image_get_height(turned.image));
        if (mask) pixman_image_unref(mask);
        return true;
    }

    // A picture drawn whole from a raster of a new size (a camera zoom stepping its raster) takes
    // over the turned copy of the same picture, at the same turn, that another of its rasters holds.
    bool AdoptTurnedCopy(CachedTexture& entry, const Texture2D& source, bool silhouette) {
        TurnedCopy& turned = entry.turned;
        auto whole = [](const SDL_Rect& r, const CachedTexture& e) {
            return r.x == 0 && r.y == 0 && r.w == e.width && r.h == e.height;
        };
        if (!whole(turned.src, entry)) return false;
        const std::uint64_t id = source.id();
        for (auto it = cache_.lower_bound(Key{id, 0, 0, false, 0, 0, 0, 0, 0, 0, 0});
             it != cache_.end() && std::get<0>(it->first) == id; ++it) {
            CachedTexture& other = it->second;
            TurnedCopy& kept = other.turned;
            if (&other == &entry || !kept.image || std::get<3>(it->first) != silhouette ||
                other.version != source.version() || !whole(kept.src, other) ||
                !kept.SameTurn(kept.src, turned.angle, turned.mirrored)) {
                continue;
            }
            const std::size_t bytes = TurnedBytes(kept.image);
            other.bytes -= std::min(other.bytes, bytes);
            entry.bytes += bytes;
            const SDL_Rect src = turned.src;
            turned = std::exchange(kept, TurnedCopy{});
            turned.src = src;
            return true;
        }
        return false;
    }

    void DropTurnedCopy(CachedTexture& entry) {
        pixman_image_t*& image = entry.turned.image;
        if (!image) return;
        const std::size_t bytes = TurnedBytes(image);
        entry.bytes -= std::min(entry.bytes, bytes);
        bytes_ -= std::min(bytes_, bytes);
        pixman_image_unref(image);
        image = nullptr;
    }

    // Counts the draws in a row at a size the kept copy is drawn scaled to; true once it has held
    // for a few draws.
    static bool HeldScaledSize(TurnedCopy& turned, int w, int h) {
        if (turned.scaledWidth == w && turned.scaledHeight == h) return ++turned.scaledDraws >= kTurnedDrawsBeforeCopy;
        turned.scaledWidth = w;
        turned.scaledHeight = h;
        turned.scaledDraws = 1;
        return false;
    }

    // True when w x h is within num/den of the kept copy's size either way.
    static bool ScaledWithin(const TurnedCopy& turned, int w, int h, int num, int den) {
        return w * den <= turned.width * num && w * num >= turned.width * den && h * den <= turned.height * num &&
               h * num >= turned.height * den;
    }

    // The kept copy drawn scaled to a size near its own, as a picture whose size is animating (a
    // camera zoom) is drawn from a raster of a nearby size: SDL would turn a whole new surface for
    // every frame of it.
    void DrawTurnedScaled(const TurnedCopy& turned, const SDL_FRect& dst, Uint8 alpha) {
        const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
        if (alpha == 0) return;
        // The turned rectangle's bounds at either size give the scale along the screen's axes.
        const double radians = turned.angle * 3.14159265358979323846 / 180.0;
        const double cosine = std::fabs(std::cos(radians)), sine = std::fabs(std::sin(radians));
        const double scaleX = (cosine * w + sine * h) / (cosine * turned.width + sine * turned.height);
        const double scaleY = (sine * w + cosine * h) / (sine * turned.width + cosine * turned.height);
        const int imageW = pixman_image_get_width(turned.image), imageH = pixman_image_get_height(turned.image);
        // The picture's centre in the copy and on the screen.
        const double imageX = turned.width * 0.5 - turned.x, imageY = turned.height * 0.5 - turned.y;
        const double screenX = dst.x + w * 0.5, screenY = dst.y + h * 0.5;
        const int left = static_cast<int>(std::floor(screenX - imageX * scaleX));
        const int top = static_cast<int>(std::floor(screenY - imageY * scaleY));
        const int right = static_cast<int>(std::ceil(screenX + (imageW - imageX) * scaleX));
        const int bottom = static_cast<int>(std::ceil(screenY + (imageH - imageY) * scaleY));
        // Destination pixel (i, j) of the rectangle samples the copy at its centre mapped back.
        pixman_transform_t transform;
        pixman_transform_init_identity(&transform);
        transform.matrix[0][0] = pixman_double_to_fixed(1.0 / scaleX);
        transform.matrix[1][1] = pixman_double_to_fixed(1.0 / scaleY);
        transform.matrix[0][2] = pixman_double_to_fixed(imageX + (left - screenX) / scaleX);
        transform.matrix[1][2] = pixman_double_to_fixed(imageY + (top - screenY) / scaleY);
        pixman_image_t* mask = AlphaMask(alpha);
        SDL_RenderFlush(renderer_);
        pixman_image_set_transform(turned.image, &transform);
        pixman_image_set_filter(turned.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_OVER, turned.image, mask, compositor_, 0, 0, 0, 0, left, top, right - left,
                                 bottom - top);
        pixman_image_set_transform(turned.image, nullptr);
        if (mask) pixman_image_unref(mask);
    }

    // The mask a draw at `alpha` is blended through; null when opaque. The caller unrefs it.
    static pixman_image_t* AlphaMask(Uint8 alpha) {
        if (alpha == 255) return nullptr;
        const pixman_color_t color{0, 0, 0, static_cast<std::uint16_t>(alpha * 257)};
        return pixman_image_create_solid_fill(&color);
    }

    static std::size_t TurnedBytes(pixman_image_t* image) {
        return static_cast<std::size_t>(pixman_image_get_stride(image)) *
               static_cast<std::size_t>(pixman_image_get_height(image));
    }

    // SDL's turned copy of `turned` made into a clear picture of the turned rectangle's bounds
    // (and a pixel around), as it would draw it at `dst` moved by whole pixels.
    bool MakeTurnedCopy(CachedTexture& entry, TurnedCopy& turned, const SDL_FRect& dst) {
        if (!Tex(entry)) return false;
        const double radians = turned.angle * 3.14159265358979323846 / 180.0;
        const double halfW = (std::fabs(std::cos(radians)) * dst.w + std::fabs(std::sin(radians)) * dst.h) * 0.5;
        const double halfH = (std::fabs(std::sin(radians)) * dst.w + std::fabs(std::cos(radians)) * dst.h) * 0.5;
        const double centreX = dst.w * 0.5, centreY = dst.h * 0.5;
        const int left = static_cast<int>(std::floor(centreX - halfW)) - 1;
        const int top = static_cast<int>(std::floor(centreY - halfH)) - 1;
        const int width = static_cast<int>(std::ceil(centreX + halfW)) + 1 - left;
        const int height = static_cast<int>(std::ceil(centreY + halfH)) + 1 - top;
        if (width <= 0 || height <= 0 || width > kMaxRaster || height > kMaxRaster) return false;
        SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!target) return false;
        pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, 0);
        bool made = false;
        if (image && SDL_SetRenderTarget(renderer_, target) == 0) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
            SetModulation(entry, SDL_Color{255, 255, 255, 255});
            const SDL_FRect local{dst.x - std::floor(dst.x) - static_cast<float>(left),
                                  dst.y - std::floor(dst.y) - static_cast<float>(top), dst.w, dst.h};
            SDL_RenderCopyExF(renderer_, entry.texture, &turned.src, &local, turned.angle, nullptr,
                              turned.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            made = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixman_image_get_data(image),
                                        pixman_image_get_stride(image)) == 0;
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        SDL_DestroyTexture(target);
        if (!made) {
            if (image) pixman_image_unref(image);
            return false;
        }
        turned.image = image;
        turned.x = left;
        turned.y = top;
        turnedPixels_ += static_cast<long long>(width) * height;
        const std::size_t bytes = TurnedBytes(image);
        entry.bytes += bytes;
        bytes_ += bytes;
        return true;
    }

    void ResizeOffscreen(int width, int height) {
        width = std::max(1, width);
        height = std::max(1, height);
        // Textures belong to the renderer, which is about to go.
        ReleaseTextures();
        if (compositor_) pixman_image_unref(compositor_);
        compositor_ = nullptr;
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        renderer_ = nullptr;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            Log::Error(std::string("The offscreen software renderer could not start: ") + SDL_GetError());
            width_ = height_ = 0;
            return;
        }
        // The same pixels seen by the compositor (a8r8g8b8 is SDL's ARGB8888 in native order).
        compositor_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, static_cast<std::uint32_t*>(surface_->pixels),
                                               surface_->pitch);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        width_ = width;
        height_ = height;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }

    // The batch's triangles blended by pixman: each run of triangles that maps the texture the same
    // way (the fan of a filled image) is one pass over its bounds. Only untinted, opaque batches
    // (SDL's triangle filler works pixel by pixel); false leaves the batch to SDL.
    bool CompositeTriangles() {
        if (!compositor_ || plain_ || !batchEntry_->pixels || vertices_.empty()) return false;
        for (const SDL_Vertex& v : vertices_) {
            if (v.color.r != 255 || v.color.g != 255 || v.color.b != 255 || v.color.a != 255) return false;
        }
        if (!batchEntry_->premultiplied && !MakePremultiplied(*batchEntry_)) return false;
        const double texW = batchEntry_->width, texH = batchEntry_->height;
        // Texture pixel = m * (x, y, 1) for the output pixel (x, y), from a triangle's corners.
        using Affine = std::array<double, 6>;
        auto affineOf = [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, Affine& m) {
            const double x1 = b.position.x - a.position.x, y1 = b.position.y - a.position.y;
            const double x2 = c.position.x - a.position.x, y2 = c.position.y - a.position.y;
            const double det = x1 * y2 - x2 * y1;
            if (std::fabs(det) < 1e-6) return false;
            const double s1 = (b.tex_coord.x - a.tex_coord.x) * texW, s2 = (c.tex_coord.x - a.tex_coord.x) * texW;
            const double t1 = (b.tex_coord.y - a.tex_coord.y) * texH, t2 = (c.tex_coord.y - a.tex_coord.y) * texH;
            m[0] = (s1 * y2 - s2 * y1) / det;
            m[1] = (s2 * x1 - s1 * x2) / det;
            m[3] = (t1 * y2 - t2 * y1) / det;
            m[4] = (t2 * x1 - t1 * x2) / det;
            m[2] = a.tex_coord.x * texW - m[0] * a.position.x - m[1] * a.position.y;
            m[5] = a.tex_coord.y * texH - m[3] * a.position.x - m[4] * a.position.y;
            return true;
        };
        auto same = [](const Affine& a, const Affine& b) {
            for (int i = 0; i < 6; ++i) {
                if (std::fabs(a[i] - b[i]) > 1e-3 * (1.0 + std::fabs(a[i]))) return false;
            }
            return true;
        };
        auto fixed = [](float value) { return pixman_double_to_fixed(static_cast<double>(value)); };
        std::vector<pixman_triangle_t> run;
        Affine runMap{};
        auto flushRun = [&] {
            if (run.empty()) return;
            // The texture at its own scale, upright (a filled image drawn at its raster's size): a
            // plain offset, as an upright copy snaps it, takes pixman's fast unscaled blend.
            constexpr double kUnit = 1e-3;
            if (std::fabs(runMap[0] - 1.0) < kUnit && std::fabs(runMap[4] - 1.0) < kUnit && std::fabs(runMap[1]) < kUnit &&
                std::fabs(runMap[3]) < kUnit) {
                pixman_composite_triangles(PIXMAN_OP_OVER, batchEntry_->premultiplied, compositor_, PIXMAN_a8,
                                           static_cast<int>(std::lround(runMap[2])), static_cast<int>(std::lround(runMap[5])),
                                           0, 0, static_cast<int>(run.size()), run.data());
                run.clear();
                return;
            }
            pixman_transform_t transform;
            pixman_transform_init_identity(&transform);
            transform.matrix[0][0] = pixman_double_to_fixed(runMap[0]);
            transform.matrix[0][1] = pixman_double_to_fixed(runMap[1]);
            transform.matrix[0][2] = pixman_double_to_fixed(runMap[2]);
            transform.matrix[1][0] = pixman_double_to_fixed(runMap[3]);
            transform.matrix[1][1] = pixman_double_to_fixed(runMap[4]);
            transform.matrix[1][2] = pixman_double_to_fixed(runMap[5]);
            pixman_image_set_transform(batchEntry_->premultiplied, &transform);
            pixman_image_set_filter(batchEntry_->premultiplied, PIXMAN_FILTER_NEAREST, nullptr, 0);
            pixman_composite_triangles(PIXMAN_OP_OVER, batchEntry_->premultiplied, compositor_, PIXMAN_a1, 0, 0, 0, 0,
                                       static_cast<int>(run.size()), run.data());
            pixman_image_set_transform(batchEntry_->premultiplied, nullptr);
            run.clear();
        };
        SDL_RenderFlush(renderer_);
        for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
            const SDL_Vertex& a = vertices_[static_cast<std::size_t>(indices_[i])];
            const SDL_Vertex& b = vertices_[static_cast<std::size_t>(indices_[i + 1])];
            const SDL_Vertex& c = vertices_[static_cast<std::size_t>(indices_[i + 2])];
            Affine m;
            if (!affineOf(a, b, c, m)) continue;  // no area: nothing to draw
            if (!run.empty() && !same(m, runMap)) flushRun();
            if (run.empty()) runMap = m;
            run.push_back(pixman_triangle_t{{fixed(a.position.x), fixed(a.position.y)},
                                            {fixed(b.position.x), fixed(b.position.y)},
                                            {fixed(c.position.x), fixed(c.position.y)}});
        }
        flushRun();
        return true;
    }

    void Flush() {
        if (batchEntry_ && !indices_.empty() && !CompositeTriangles() && Tex(*batchEntry_)) {
            // Vertex colours carry the tint here; a modulation left by a copy must not add to it.
            SetModulation(*batchEntry_, SDL_Color{255, 255, 255, 255});
            SDL_RenderGeometry(renderer_, batchEntry_->texture, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size()));
        }
        vertices_.clear();
        indices_.clear();
        batchEntry_ = nullptr;
    }

    // Over budget, the least recently drawn entries go, never one drawn in this frame.
    void EnforceBudget() {
        if (bytes_ <= budget_) return;
        Flush();
        lastEntry_ = nullptr;
        while (bytes_ > budget_) {
            auto oldest = cache_.end();
            for (auto it = cache_.begin(); it != cache_.end(); ++it) {
                if (it->second.lastUsed >= frame_ || !Made(it->second)) continue;
                if (oldest == cache_.end() || it->second.lastUsed < oldest->second.lastUsed) oldest = it;
            }
            if (oldest == cache_.end()) return;
            Drop(oldest->second);
            cache_.erase(oldest);
        }
    }

    void EvictUnused() {
        // Pending triangles may use an entry about to go.
        Flush();
        lastEntry_ = nullptr;
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
                Drop(it->second);
                it = cache_.erase(it);
            } else {
                ++it;
            }
        }
        std::erase_if(churn_, [this](const auto& item) { return frame_ - item.second.frames[0] > kChurnFrames; });
    }

    void ReleaseTextures() {
        vertices_.clear();
        indices_.clear();
        batchEntry_ = nullptr;
        lastEntry_ = nullptr;
        for (auto& [key, entry] : cache_) Drop(entry);
        cache_.clear();
        bytes_ = 0;
    }

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    pixman_image_t* compositor_ = nullptr;  // over surface_'s pixels (offscreen only)
    bool offscreen_ = false;
    bool plain_ = false;  // OffscreenPath::Plain
    bool preparing_ = false;
    int width_ = 0;
    int height_ = 0;
    long long frame_ = 0;
    std::size_t budget_ = kDefaultRasterBudget;
    std::size_t bytes_ = 0;
    long long made_ = 0;
    long long rasterPixels_ = 0;  // made this frame (see kRasterPixelsPerFrame)
    long long turnedPixels_ = 0;  // of turned copies made this frame (see kTurnedPixelsPerFrame)
    long long laterPixels_ = 0;   // of small rasters handed to the workers this frame (OverWorkerShare)
    bool standIn_ = false;        // the last TextureFor answered with a raster of another size
    std::vector<Pending> pending_;
    // Rasters being made for pictures that show nothing yet (see DeferredUnseen).
    struct Deferred {
        Key key;
        std::uint32_t version;
        std::future<Raster> raster;
    };
    std::vector<Deferred> deferred_;
    std::map<Key, CachedTexture> cache_;
    std::unordered_map<std::uint64_t, Churn> churn_;
    std::vector<QuadDraw> prepared_;
    std::vector<int> columns_;  // BlendTinted's texel columns
    CachedTexture* batchEntry_ = nullptr;  // the batch texture's cache entry (map nodes stay put)
    CachedTexture* lastEntry_ = nullptr;   // the entry of the last lookup, cleared when entries go
    Key lastKey_{};
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

class NullRenderDevice final : public RenderDevice {
public:
    void BeginFrame(int width, int height) override {
        width_ = width;
        height_ = height;
    }
    void Clear(Color) override {}
    void DrawQuad(const QuadDraw&) override {}
    void EndFrame() override {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool canReadBack() const override { return false; }
    bool ReadPixels(std::vector<Color32>&, int&, int&) override { return false; }

private:
    int width_ = 0;
    int height_ = 0;
};

}  // namespace

std::unique_ptr<RenderDevice> CreateNullRenderDevice() { return std::make_unique<NullRenderDevice>(); }

std::unique_ptr<RenderDevice> CreateOffscreenRenderDevice(int width, int height, OffscreenPath path) {
    return SdlRenderDevice::Offscreen(width, height, path);
}

std::unique_ptr<RenderDevice> CreateWindowRenderDevice(SDL_Renderer* renderer) {
    return std::make_unique<SdlRenderDevice>(renderer, false);
}

}  // namespace engine
