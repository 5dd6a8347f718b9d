#pragma once
// TextRenderer2D: a text drawn to a texture and kept until the text, its settings or the pixel
// scale change. The UI Text component and TextMesh each own one.
//
//   engine::TextRenderer2D cache;
//   const engine::TextImage& image = cache.Render("Score: 10", settings, canvasScale);
//   // image.texture is the drawn text; image.offset places it against the box (pixels, y up)
//
// Units: as TextLayout (pixels at the pixel scale, y up in the image). A new draw makes a new
// texture, so a texture handed out earlier keeps its pixels.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/sprite.hpp"
#include "engine/render/text/text_layout.hpp"

namespace engine {

class TextRenderer2D {
public:
    // Lays out and draws only when something differs from the last call.
    const TextImage& Render(std::string_view text, const TextSettings& settings, float pixelScale = 1.f);

    // True when the cached image shows this text with these settings, at whatever pixel scale.
    bool Shows(std::string_view text, const TextSettings& settings) const {
        return valid_ && text == text_ && SameTextSettings(settings, settings_);
    }
    float pixelScale() const { return pixelScale_; }

    // The last layout and image (empty before the first Render).
    const TextLayout& layout() const { return layout_; }
    const TextImage& image() const { return image_; }
    // The image as a sprite whose pivot is the box's lower-left corner, at `pixelsPerUnit` image
    // pixels per world unit; remade with the image.
    std::shared_ptr<Sprite> sprite(float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit);
    // How many times it has drawn (a cache hit does not count).
    int drawCount() const { return drawCount_; }
    // Forgets the cached image; the next Render draws again (e.g. after fonts changed).
    void Invalidate() { valid_ = false; }

private:
    bool valid_ = false;
    std::string text_;
    TextSettings settings_;
    float pixelScale_ = 1.f;
    TextLayout layout_;
    TextImage image_;
    std::shared_ptr<Sprite> sprite_;
    float spritePixelsPerUnit_ = 0.f;
    int drawCount_ = 0;
};

}  // namespace engine
