/*
 * Holds a grid of RGBA pixels, either filled at construction or, for a vector texture, rasterized
 * from SVG source when first needed. Methods that touch the pixels call EnsurePixels beforehand,
 * and MakeVectorPixels sets a flag once the result is in place. Setters change pixels only; Apply
 * raises the version and drops the vector source.
 */
#include "engine/render/texture2d.hpp"

#include <algorithm>
#include <atomic>

#include "engine/core/log.hpp"
#include "engine/render/sdl_pixels.hpp"

namespace engine {
namespace {

// Atomic, so textures constructed on different threads get different ids.
std::atomic<std::uint64_t> nextTextureId{1};

// Zero and negative sizes become 1, so a texture has at least one pixel and the clamping to width_
// - 1 in IndexClamped has a valid range.
int ClampSize(int value, const char* what) {
    if (value >= 1 && value <= Texture2D::kMaxSize) return value;
    Log::Error(std::string("Texture2D: ") + what + " " + std::to_string(value) + " is out of range 1.." +
               std::to_string(Texture2D::kMaxSize) + "; clamped");
    return std::clamp(value, 1, Texture2D::kMaxSize);
}

}  // namespace

// pixels_ is sized from width_ and height_, so both must stay declared before it in the class.
Texture2D::Texture2D(int width, int height)
    : width_(ClampSize(width, "width")),
      height_(ClampSize(height, "height")),
      pixels_(static_cast<std::size_t>(width_) * height_, Color32(0, 0, 0, 0)),
      id_(nextTextureId++) {}

// Leaves pixels_ empty; a non-null deferred_ marks the texture as one whose pixels may still have
// to be made.
Texture2D::Texture2D(VectorTag, std::string svg, int width, int height)
    : width_(ClampSize(width, "width")),
      height_(ClampSize(height, "height")),
      deferred_(std::make_unique<Deferred>()),
      id_(nextTextureId++),
      vectorSource_(std::move(svg)) {}

std::shared_ptr<Texture2D> Texture2D::FromVector(std::string svg, int width, int height) {
    return std::shared_ptr<Texture2D>(new Texture2D(VectorTag{}, std::move(svg), width, height));
}

bool Texture2D::hasPixels() const {
    // The acquire pairs with the release in MakeVectorPixels: a thread that reads true also sees
    // the finished pixels.
    return !deferred_ || deferred_->made.load(std::memory_order_acquire);
}

void Texture2D::MakeVectorPixels() const {
    const std::size_t count = static_cast<std::size_t>(width_) * height_;
    std::vector<Color32> pixels = RasterizeSvgPixels(vectorSource_, width_, height_, name);
    // A raster of the wrong length is swapped for transparent pixels, so pixels_ always matches
    // the size that the index arithmetic assumes.
    pixels_ = pixels.size() == count ? std::move(pixels) : std::vector<Color32>(count, Color32(0, 0, 0, 0));
    deferred_->made.store(true, std::memory_order_release);
}

// Coordinates outside read the nearest edge pixel: in a 4 x 4 texture (-1, 5) becomes (0, 3),
// index 12.
std::size_t Texture2D::IndexClamped(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return static_cast<std::size_t>(y) * width_ + x;
}

Color Texture2D::GetPixel(int x, int y) const {
    EnsurePixels();
    return Color(pixels_[IndexClamped(x, y)]);
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    EnsurePixels();
    return pixels_[IndexClamped(x, y)];
}

void Texture2D::SetPixel(int x, int y, Color color) { SetPixel32(x, y, Color32(color)); }

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    // Writes outside are dropped instead of clamped, so they cannot overwrite edge pixels.
    if (!InRange(x, y)) return;
    EnsurePixels();
    pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
}

std::vector<Color> Texture2D::GetPixels() const {
    EnsurePixels();
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (Color32 p : pixels_) out.emplace_back(p);
    return out;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    EnsurePixels();
    return pixels_;
}

void Texture2D::SetPixels(const std::vector<Color>& pixels) {
    // Comes before the size check, because a vector texture not yet rasterized has an empty
    // pixels_ and would refuse input of the right length.
    EnsurePixels();
    if (pixels.size() != pixels_.size()) {
        Log::Error("Texture2D " + name + ": SetPixels got " + std::to_string(pixels.size()) + " pixels, needs " +
                   std::to_string(pixels_.size()));
        return;
    }
    std::transform(pixels.begin(), pixels.end(), pixels_.begin(), [](Color c) { return Color32(c); });
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    EnsurePixels();
    if (pixels.size() != pixels_.size()) {
        Log::Error("Texture2D " + name + ": SetPixels32 got " + std::to_string(pixels.size()) + " pixels, needs " +
                   std::to_string(pixels_.size()));
        return;
    }
    pixels_ = pixels;
}

void Texture2D::Fill(Color color) {
    EnsurePixels();
    std::fill(pixels_.begin(), pixels_.end(), Color32(color));
}

void Texture2D::Apply() {
    // Has to run before the source is cleared, since MakeVectorPixels reads it.
    EnsurePixels();
    ++version_;
    // A painted texture no longer matches its vector source.
    vectorSource_.clear();
}

}  // namespace engine
