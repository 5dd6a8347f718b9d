/*
 * Keeps one drawn text and returns it again while text, settings and pixel scale equal the last
 * call's, with a sprite built from that image only when asked for.
 */
#include "engine/render/text/text_renderer_2d.hpp"

namespace engine {

const TextImage& TextRenderer2D::Render(std::string_view text, const TextSettings& settings,
                                        float pixelScale) {
    if (valid_ && text == text_ && pixelScale == pixelScale_ && SameTextSettings(settings, settings_))
        return image_;
    text_ = std::string(text);
    settings_ = settings;
    pixelScale_ = pixelScale;
    layout_ = TextLayout::Build(text, settings, pixelScale);
    image_ = layout_.Rasterize();
    // This sprite was made from the previous texture; dropping it makes sprite() build one from
    // the new image.
    sprite_.reset();
    valid_ = true;
    ++drawCount_;
    return image_;
}

std::shared_ptr<Sprite> TextRenderer2D::sprite(float pixelsPerUnit) {
    if (!image_.texture) return nullptr;
    if (!sprite_ || spritePixelsPerUnit_ != pixelsPerUnit) {
        const Texture2D& texture = *image_.texture;
        const float w = static_cast<float>(texture.width());
        const float h = static_cast<float>(texture.height());
        // The pivot sits on the box's lower-left corner, which may lie inside the image.
        const Vector2 pivot{-image_.offset.x / w, -image_.offset.y / h};
        // An offset of (-4, -2) in a 200 x 50 image gives the pivot (0.02, 0.04).
        sprite_ = Sprite::Create(image_.texture, Rect(0.f, 0.f, w, h), pivot, pixelsPerUnit);
        sprite_->name = "Text";
        spritePixelsPerUnit_ = pixelsPerUnit;
    }
    return sprite_;
}

}  // namespace engine
