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
#include <cstdint>
#include <memory>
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
    const std::vector<Color32>& pixels32() const { return pixels_; }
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
    void SetVectorSource(std::string svgText) { vectorSource_ = std::move(svgText); }

private:
    bool InRange(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t IndexClamped(int x, int y) const;

    int width_ = 1;
    int height_ = 1;
    std::vector<Color32> pixels_;
    std::uint32_t version_ = 1;
    std::uint64_t id_ = 0;
    std::string vectorSource_;
};

}  // namespace engine
