#include "engine/render/sdl_render_device.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "engine/core/log.hpp"
#include "engine/render/sdl_pixels.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {
namespace {

// Vector rasters are made at sizes rounded up to this step, so a sprite that scales smoothly is not
// rasterized again every frame.
constexpr int kRasterStep = 16;
constexpr int kMaxRaster = 4096;
// Uploaded textures unused for this many frames are released.
constexpr int kEvictAfterFrames = 120;

int RoundRaster(int size) {
    size = std::clamp(size, 1, kMaxRaster);
    return std::min(kMaxRaster, ((size + kRasterStep - 1) / kRasterStep) * kRasterStep);
}

SDL_Color ToSdl(Color c) {
    Color32 c32(c);
    return SDL_Color{c32.r, c32.g, c32.b, c32.a};
}

class SdlRenderDevice final : public RenderDevice {
public:
    SdlRenderDevice(SDL_Renderer* renderer, bool offscreen) : renderer_(renderer), offscreen_(offscreen) {}

    static std::unique_ptr<SdlRenderDevice> Offscreen(int width, int height) {
        auto device = std::make_unique<SdlRenderDevice>(nullptr, true);
        device->ResizeOffscreen(width, height);
        return device;
    }

    ~SdlRenderDevice() override {
        ReleaseTextures();
        if (offscreen_) {
            if (renderer_) SDL_DestroyRenderer(renderer_);
            if (surface_) SDL_FreeSurface(surface_);
        }
    }

    void BeginFrame(int width, int height) override {
        ++frame_;
        if (offscreen_ && (!surface_ || surface_->w != width || surface_->h != height)) ResizeOffscreen(width, height);
        if (!offscreen_ && renderer_) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer_, &w, &h);
            width_ = w;
            height_ = h;
        }
        EvictUnused();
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
        CachedTexture* entry = TextureFor(quad);
        if (!entry) return;
        // The software renderer copies rectangles (upright or turned) far faster than it fills
        // triangles, so only sheared or foreshortened quads go to the triangle batch.
        if (copyFastPath_ && DrawAsCopy(*entry, quad)) return;
        SDL_Texture* texture = entry->texture;
        if (texture != batchTexture_) {
            Flush();
            batchTexture_ = texture;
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
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        std::uint32_t version = 0;
        long long lastUsed = 0;
        int width = 0;
        int height = 0;
        // The modulation last sent to SDL, so unchanged tints cost no call (a software texture
        // rebuilds its blitter whenever its modulation changes).
        SDL_Color mod{255, 255, 255, 255};
    };
    using Key = std::tuple<std::uint64_t, int, int, bool>;

    void SetModulation(CachedTexture& entry, SDL_Color color) {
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

    // A quad whose corners and texture coordinates both form rectangles, as one copy: upright ones
    // as a plain copy with whole-pixel edges, turned ones (a rotation about the view axis, any
    // scale, possibly mirrored) as a rotated copy. False when the quad needs triangles.
    bool DrawAsCopy(CachedTexture& entry, const QuadDraw& quad) {
        const auto& c = quad.corners;
        const auto& uv = quad.uvs;
        constexpr float kEpsilon = 0.01f;
        auto same = [](float a, float b) { return std::fabs(a - b) < kEpsilon; };
        // Texture coordinates must be an upright rectangle in corner order; anything else is a
        // mapping a copy cannot express.
        constexpr float kUvEpsilon = 1e-6f;
        if (std::fabs(uv[0].y - uv[1].y) > kUvEpsilon || std::fabs(uv[2].y - uv[3].y) > kUvEpsilon ||
            std::fabs(uv[0].x - uv[3].x) > kUvEpsilon || std::fabs(uv[1].x - uv[2].x) > kUvEpsilon) {
            return false;
        }
        const float uMin = std::min(uv[0].x, uv[1].x), uMax = std::max(uv[0].x, uv[1].x);
        const float vMin = std::min(uv[0].y, uv[3].y), vMax = std::max(uv[0].y, uv[3].y);
        const int texW = entry.width, texH = entry.height;
        SDL_Rect src{static_cast<int>(std::lround(uMin * texW)), static_cast<int>(std::lround((1.f - vMax) * texH)),
                     static_cast<int>(std::lround((uMax - uMin) * texW)),
                     static_cast<int>(std::lround((vMax - vMin) * texH))};

        if (same(c[0].y, c[1].y) && same(c[2].y, c[3].y) && same(c[0].x, c[3].x) && same(c[1].x, c[2].x)) {
            if (src.w <= 0 || src.h <= 0) return true;
            const float xMin = std::min(c[0].x, c[1].x), xMax = std::max(c[0].x, c[1].x);
            const float yMin = std::min(c[0].y, c[3].y), yMax = std::max(c[0].y, c[3].y);
            // Edges snap to whole pixels, each on its own, so quads that share an edge (the slices
            // of a 9-patch, tiles) meet without a gap or an overlap.
            const float left = std::round(xMin), right = std::round(xMax);
            const float top = std::round(static_cast<float>(height_) - yMax);
            const float bottom = std::round(static_cast<float>(height_) - yMin);
            if (right <= left || bottom <= top) return true;
            SDL_FRect dst{left, top, right - left, bottom - top};
            int flip = SDL_FLIP_NONE;
            if ((c[1].x - c[0].x) * (uv[1].x - uv[0].x) < 0.f) flip |= SDL_FLIP_HORIZONTAL;
            if ((c[3].y - c[0].y) * (uv[3].y - uv[0].y) < 0.f) flip |= SDL_FLIP_VERTICAL;
            Flush();
            SetModulation(entry, ToSdl(quad.color));
            // The plain copy skips the software renderer's rotate-and-flip path, which is much slower.
            if (flip == SDL_FLIP_NONE) {
                SDL_RenderCopyF(renderer_, entry.texture, &src, &dst);
            } else {
                SDL_RenderCopyExF(renderer_, entry.texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
            }
            return true;
        }

        // Turned: the edges from the first corner must be perpendicular and the far corner must
        // close the rectangle; a tilt or a shear breaks one of the two.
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
        SetModulation(entry, ToSdl(quad.color));
        SDL_RenderCopyExF(renderer_, entry.texture, &src, &dst, angle, nullptr,
                          mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return true;
    }

    void ResizeOffscreen(int width, int height) {
        width = std::max(1, width);
        height = std::max(1, height);
        // Textures belong to the renderer, which is about to go.
        ReleaseTextures();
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
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        width_ = width;
        height_ = height;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }

    void Flush() {
        if (batchEntry_ && !indices_.empty()) {
            // Vertex colours carry the tint here; a modulation left by a copy must not add to it.
            SetModulation(*batchEntry_, SDL_Color{255, 255, 255, 255});
            SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size()));
        }
        vertices_.clear();
        indices_.clear();
        batchTexture_ = nullptr;
        batchEntry_ = nullptr;
    }

    CachedTexture* TextureFor(const QuadDraw& quad) {
        const Texture2D& source = *quad.texture;
        int rw = source.width();
        int rh = source.height();
        if (source.isVector() && quad.rasterWidth > 0 && quad.rasterHeight > 0) {
            rw = RoundRaster(quad.rasterWidth);
            rh = RoundRaster(quad.rasterHeight);
        }
        const Key key{source.id(), rw, rh, quad.silhouette};
        // Runs of draws with one texture are the common case; they skip the map.
        CachedTexture* entry = lastEntry_ && lastKey_ == key ? lastEntry_ : &cache_[key];
        lastKey_ = key;
        lastEntry_ = entry;
        entry->lastUsed = frame_;
        if (entry->texture && entry->version == source.version()) return entry;
        if (entry->texture) {
            Flush();
            SDL_DestroyTexture(entry->texture);
            entry->texture = nullptr;
        }
        SDL_Surface* surface = nullptr;
        if (source.isVector()) surface = RasterizeSvg(source.vectorSource(), rw, rh);
        if (!surface) surface = TextureToSurface(source);
        if (!surface) return nullptr;
        if (quad.silhouette) MakeSilhouette(surface);
        if (!surface) return nullptr;
        entry->texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (!entry->texture) {
            Log::Error(std::string("Texture upload failed: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
        SDL_QueryTexture(entry->texture, nullptr, nullptr, &entry->width, &entry->height);
        entry->mod = SDL_Color{255, 255, 255, 255};
        entry->version = source.version();
        return entry;
    }

    static void MakeSilhouette(SDL_Surface*& surface) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = rgba;
        if (!surface) return;
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
            for (int x = 0; x < surface->w; ++x) std::memset(row + x * 4, 255, 3);
        }
        SDL_UnlockSurface(surface);
    }

    void EvictUnused() {
        // Pending triangles may use an entry about to go.
        Flush();
        lastEntry_ = nullptr;
        for (auto it = cache_.begin(); it != cache_.end();) {
            if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = cache_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void ReleaseTextures() {
        vertices_.clear();
        indices_.clear();
        batchTexture_ = nullptr;
        batchEntry_ = nullptr;
        lastEntry_ = nullptr;
        for (auto& [key, entry] : cache_) {
            if (entry.texture) SDL_DestroyTexture(entry.texture);
        }
        cache_.clear();
    }

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool offscreen_ = false;
    bool copyFastPath_ = true;
    int width_ = 0;
    int height_ = 0;
    long long frame_ = 0;
    std::map<Key, CachedTexture> cache_;
    SDL_Texture* batchTexture_ = nullptr;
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

std::unique_ptr<RenderDevice> CreateOffscreenRenderDevice(int width, int height) {
    return SdlRenderDevice::Offscreen(width, height);
}

std::unique_ptr<RenderDevice> CreateWindowRenderDevice(SDL_Renderer* renderer) {
    return std::make_unique<SdlRenderDevice>(renderer, false);
}

}  // namespace engine
