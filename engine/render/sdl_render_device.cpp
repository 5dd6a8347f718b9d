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
        SDL_Texture* texture = TextureFor(quad);
        if (!texture) return;
        // The software renderer copies upright rectangles far faster than it fills triangles.
        if (uprightFastPath_ && DrawUpright(texture, quad)) return;
        if (texture != batchTexture_) {
            Flush();
            batchTexture_ = texture;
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
    };
    using Key = std::tuple<std::uint64_t, int, int, bool>;

    // An unrotated, untilted quad as one rectangle copy; false when the quad is not upright.
    bool DrawUpright(SDL_Texture* texture, const QuadDraw& quad) {
        const auto& c = quad.corners;
        constexpr float kEpsilon = 0.01f;
        auto same = [](float a, float b) { return std::fabs(a - b) < kEpsilon; };
        if (!same(c[0].y, c[1].y) || !same(c[2].y, c[3].y) || !same(c[0].x, c[3].x) || !same(c[1].x, c[2].x)) {
            return false;
        }
        int texW = 0, texH = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
        const auto& uv = quad.uvs;
        const float uMin = std::min(uv[0].x, uv[1].x), uMax = std::max(uv[0].x, uv[1].x);
        const float vMin = std::min(uv[0].y, uv[3].y), vMax = std::max(uv[0].y, uv[3].y);
        SDL_Rect src{static_cast<int>(std::lround(uMin * texW)), static_cast<int>(std::lround((1.f - vMax) * texH)),
                     static_cast<int>(std::lround((uMax - uMin) * texW)),
                     static_cast<int>(std::lround((vMax - vMin) * texH))};
        if (src.w <= 0 || src.h <= 0) return true;
        const float xMin = std::min(c[0].x, c[1].x), xMax = std::max(c[0].x, c[1].x);
        const float yMin = std::min(c[0].y, c[3].y), yMax = std::max(c[0].y, c[3].y);
        // Edges snap to whole pixels, each on its own, so quads that share an edge (the slices of a
        // 9-patch, tiles) meet without a gap or an overlap.
        const float left = std::round(xMin), right = std::round(xMax);
        const float top = std::round(static_cast<float>(height_) - yMax), bottom = std::round(static_cast<float>(height_) - yMin);
        if (right <= left || bottom <= top) return true;
        SDL_FRect dst{left, top, right - left, bottom - top};
        int flip = SDL_FLIP_NONE;
        if ((c[1].x - c[0].x) * (uv[1].x - uv[0].x) < 0.f) flip |= SDL_FLIP_HORIZONTAL;
        if ((c[3].y - c[0].y) * (uv[3].y - uv[0].y) < 0.f) flip |= SDL_FLIP_VERTICAL;
        Flush();
        const SDL_Color color = ToSdl(quad.color);
        // Changing a software texture's modulation rebuilds its blitter, so only real changes are sent.
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetTextureColorMod(texture, &r, &g, &b);
        SDL_GetTextureAlphaMod(texture, &a);
        if (r != color.r || g != color.g || b != color.b) SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        if (a != color.a) SDL_SetTextureAlphaMod(texture, color.a);
        // The plain copy skips the software renderer's rotate-and-flip path, which is much slower.
        if (flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(renderer_, texture, &src, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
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
        if (batchTexture_ && !indices_.empty()) {
            // Vertex colours carry the tint here; a modulation left by an upright copy must not add to it.
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetTextureColorMod(batchTexture_, &r, &g, &b);
            SDL_GetTextureAlphaMod(batchTexture_, &a);
            if (r != 255 || g != 255 || b != 255) SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
            if (a != 255) SDL_SetTextureAlphaMod(batchTexture_, 255);
            SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size()));
        }
        vertices_.clear();
        indices_.clear();
        batchTexture_ = nullptr;
    }

    SDL_Texture* TextureFor(const QuadDraw& quad) {
        const Texture2D& source = *quad.texture;
        int rw = source.width();
        int rh = source.height();
        if (source.isVector() && quad.rasterWidth > 0 && quad.rasterHeight > 0) {
            rw = RoundRaster(quad.rasterWidth);
            rh = RoundRaster(quad.rasterHeight);
        }
        Key key{source.id(), rw, rh, quad.silhouette};
        CachedTexture& entry = cache_[key];
        entry.lastUsed = frame_;
        if (entry.texture && entry.version == source.version()) return entry.texture;
        if (entry.texture) {
            Flush();
            SDL_DestroyTexture(entry.texture);
            entry.texture = nullptr;
        }
        SDL_Surface* surface = nullptr;
        if (source.isVector()) surface = RasterizeSvg(source.vectorSource(), rw, rh);
        if (!surface) surface = TextureToSurface(source);
        if (!surface) return nullptr;
        if (quad.silhouette) MakeSilhouette(surface);
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (!entry.texture) {
            Log::Error(std::string("Texture upload failed: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.version = source.version();
        return entry.texture;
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
        for (auto& [key, entry] : cache_) {
            if (entry.texture) SDL_DestroyTexture(entry.texture);
        }
        cache_.clear();
    }

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool offscreen_ = false;
    bool uprightFastPath_ = true;
    int width_ = 0;
    int height_ = 0;
    long long frame_ = 0;
    std::map<Key, CachedTexture> cache_;
    SDL_Texture* batchTexture_ = nullptr;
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
