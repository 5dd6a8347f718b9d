/*
 * Makes sprites from a texture and a pixel rectangle, logging unusable input and replacing it so
 * that Create can still return something to draw.
 */
#include "engine/render/sprite.hpp"

#include "engine/core/log.hpp"
#include "engine/render/sprite_library.hpp"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    if (!texture) {
        Log::Error("Sprite::Create: no texture; using the placeholder");
        return SpriteLibrary::Placeholder();
    }
    const Rect whole(0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    if (rect.width <= 0.f || rect.height <= 0.f || rect.xMin() < 0.f || rect.yMin() < 0.f ||
        rect.xMax() > whole.width || rect.yMax() > whole.height) {
        Log::Error("Sprite::Create: rect is empty or outside the texture " + texture->name + "; using the whole texture");
        rect = whole;
    }
    // Written as a negated comparison so that NaN is replaced too; it would slip through a plain
    // `<= 0` test.
    if (!(pixelsPerUnit > 0.f)) {
        Log::Error("Sprite::Create: pixels per unit must be positive; using 100");
        pixelsPerUnit = kDefaultPixelsPerUnit;
    }
    sprite->name = texture->name;
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    return sprite;
}

Bounds Sprite::bounds() const {
    Vector2 s = size();
    // The centre is measured from the pivot: a 2 x 1 sprite with its pivot at (0, 0) is centred on
    // (1, 0.5), and a pivot of (0.5, 0.5) gives the origin.
    Vector3 center((0.5f - pivot_.x) * s.x, (0.5f - pivot_.y) * s.y, 0.f);
    return Bounds(center, Vector3(s.x, s.y, 0.f));
}

}  // namespace engine
