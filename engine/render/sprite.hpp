#pragma once
// Sprite: a named rectangle of a texture with a pivot, drawn by SpriteRenderer and UI images.
//
//   auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 64, 64), {0.5f, 0.5f});
//   std::shared_ptr<engine::Sprite> rocket = engine::SpriteLibrary::Load("Demo/rocket");
//
// Units: `rect` in texture pixels from the texture's lower-left corner; `pivot` as a fraction of the
// rect (0,0 lower left, 0.5,0.5 centre); `pixelsPerUnit` texture pixels per world unit (100 unless
// a sprite says otherwise), so a 200 x 100 px sprite is 2 x 1 world units at scale 1.
// Sprites are shared (std::shared_ptr) and immutable once made, except for the texture's pixels.
#include <memory>
#include <string>

#include "engine/math/bounds.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {

class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.f;

    // A null texture, an empty rect or a ppu that is not positive logs an error and is replaced
    // (placeholder texture, the whole texture, 100).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit);

    std::string name;

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }  // fraction of the rect
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units at scale 1.
    Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // Local bounds around the pivot, world units.
    Bounds bounds() const;
    // True for the stand-in drawn where a sprite could not be loaded.
    bool isPlaceholder() const { return placeholder_; }

private:
    friend class SpriteLibrary;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = kDefaultPixelsPerUnit;
    bool placeholder_ = false;
};

}  // namespace engine
