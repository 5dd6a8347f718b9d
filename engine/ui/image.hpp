#pragma once
// Image: a sprite (or a plain colour when it has none) drawn over its RectTransform's rect.
//
//   auto& bar = go.AddComponent<engine::Image>();
//   bar.sprite = engine::SpriteLibrary::Load("UI/bar");
//   bar.type = engine::ImageType::Filled;
//   bar.fillMethod = engine::FillMethod::Horizontal;
//   bar.SetFillAmount(0.75f);                 // clamped to 0..1
//
// Types: Simple stretches the sprite over the rect (preserveAspect fits it inside, placed by the
// pivot); Filled draws the part fillAmount covers (fillOrigin: a FillOrigin or RadialOrigin value,
// see ui_geometry.hpp); Sliced keeps `border` (sprite pixels: left, bottom, right, top) unstretched
// and stretches the middle.
// Units: sprite pixels for the border; one sprite pixel is 1 / (pixelsPerUnit / 100) canvas units,
// which is also the preferred size layout groups use.
#include <memory>

#include "engine/math/vector4.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_geometry.hpp"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    Vector4 border{0.f, 0.f, 0.f, 0.f};

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // Sizes the rect to the sprite's own size.
    void SetNativeSize();

    // The polygons this image draws, in local units (what Draw sends; for tests and hit checks).
    std::vector<UiPolygon> BuildGeometry() const;

    void Draw(const UiDrawContext& context) override;
    Vector2 preferredSize() const override;

private:
    float fillAmount_ = 1.f;
};

}  // namespace engine
