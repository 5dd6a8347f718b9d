#pragma once
// SpriteRenderer: draws one sprite at its object's transform, tinted, optionally mirrored, with the
// sprite effects the games use.
//
//   auto& r = go.AddComponent<engine::SpriteRenderer>();
//   r.SetSprite(engine::SpriteLibrary::Load("Demo/rocket"));
//   r.SetSortingLayerName("Item");
//   r.sortingOrder = 2;
//
// The sprite covers its size in world units (texture pixels / pixels per unit) around its pivot and
// takes the object's full 3D transform, projected by the camera (a tilt foreshortens it).
// Effects, each 0..1 and clamped on write:
//   topClip          hides that fraction of the sprite from its top edge (0 shows it all)
//   hologramOpacity  multiplies the alpha (1 shows it as it is)
//   energyFill       shows that fraction from its left edge (1 shows it all)
// The outline effect draws the sprite's shape in the material's `_Color` behind it, spread by
// `_OutLineSpreadX` / `_OutLineSpreadY` (fractions of the sprite's width / height; 0 draws none).
// A renderer without a sprite draws nothing.
#include <memory>

#include "engine/math/color.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    float topClip() const { return topClip_; }
    void SetTopClip(float amount);
    float hologramOpacity() const { return hologramOpacity_; }
    void SetHologramOpacity(float opacity);
    float energyFill() const { return energyFill_; }
    void SetEnergyFill(float fill);

    Bounds bounds() const override;
    void Render(const RenderContext& context) override;

private:
    std::shared_ptr<Sprite> sprite_;
    float topClip_ = 0.f;
    float hologramOpacity_ = 1.f;
    float energyFill_ = 1.f;
};

}  // namespace engine
