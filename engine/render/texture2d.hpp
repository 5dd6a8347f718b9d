#pragma once
// Texture2D: a picture with pixels kept on the CPU, for sprites and for the painting games.
//
//   auto canvas = std::make_shared<engine::Texture2D>(256, 256);
//   canvas->SetPixel(10, 20, engine::Color::red());
//   canvas->Apply();  // the next frame draws the new pixels
//
// Pixel coordinates are whole pixels with (0, 0) at the lower-left corner, rows going up. Reads
// outside the texture clamp to the nearest edge pixel; writes outside it are ignored. Pixel writes
// change the CPU copy at once and reach the screen after Apply().
//
// A texture loaded from an SVG also keeps its vector source: its CPU pixels are the picture at the
// file's own size, and the renderer rasterizes the source again at the drawn size so it stays sharp.
// Those CPU pixels are made on the first read or write of a pixel (from any thread, once), so a
// sprite that is only drawn never pays for them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/color32.hpp"

namespace engine {

class Texture2D {
public:
    // Sizes below one pixel or above kMaxSize log an error and are clamped. Starts fully transparent.
    Texture2D(int width, int height);

    static constexpr int kMaxSize = 8192;

    // A vector texture of a known size (the size the SVG rasterizes to at its own size) whose CPU
    // pixels are rasterized from `svg` on first access.
    static std::shared_ptr<Texture2D> FromVector(std::string svg, int width, int height);

    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    std::string name;

    int width() const { return width_; }
    int height() const { return height_; }

    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    void SetPixel32(int x, int y, Color32 color);

    // Row by row from the bottom row; width() * height() entries.
    std::vector<Color> GetPixels() const;
    std::vector<Color32> GetPixels32() const;
    const std::vector<Color32>& pixels32() const {
        EnsurePixels();
        return pixels_;
    }
    // A count other than width() * height() is refused with a logged error.
    void SetPixels(const std::vector<Color>& pixels);
    void SetPixels32(const std::vector<Color32>& pixels);
    void Fill(Color color);

    // Publishes the CPU pixels to the renderer.
    void Apply();
    // Changes each time Apply() runs; renderers re-upload when it differs from what they hold.
    std::uint32_t version() const { return version_; }
    // Unique per texture for the life of the process.
    std::uint64_t id() const { return id_; }

    bool isVector() const { return !vectorSource_.empty(); }
    const std::string& vectorSource() const { return vectorSource_; }
    void SetVectorSource(std::string svgText) {
        EnsurePixels();
        vectorSource_ = std::move(svgText);
    }
    // False while a vector texture's CPU pixels are still to be made.
    bool hasPixels() const;

private:
    struct Deferred {
        std::once_flag once;
        std::atomic<bool> made{false};
    };
    struct VectorTag {};
    Texture2D(VectorTag, std::string svg, int width, int height);

    void EnsurePixels() const {
        if (deferred_) std::call_once(deferred_->once, [this] { MakeVectorPixels(); });
    }
    void MakeVectorPixels() const;
    bool InRange(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t IndexClamped(int x, int y) const;

    int width_ = 1;
    int height_ = 1;
    mutable std::vector<Color32> pixels_;
    std::unique_ptr<Deferred> deferred_;  // set while the pixels come from the vector source
    std::uint32_t version_ = 1;
    std::uint64_t id_ = 0;
    std::string vectorSource_;
};

}  // namespace engine
