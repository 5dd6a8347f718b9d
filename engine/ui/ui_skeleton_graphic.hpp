#pragma once
// UISkeletonGraphic: draws the SkeletonAnimation on the same object inside its canvas (menu rocket,
// pointing finger), in sibling order, clipped by masks and faded by canvas groups, instead of in the
// camera pass. The skeleton keeps animating as usual (tracks, events, time scale).
//
//   auto& rt = engine::RectTransform::Create("Finger", &canvas.rectTransform());
//   auto& skeleton = rt.gameObject().AddComponent<engine::SkeletonAnimation>();
//   skeleton.SetSkeletonData(fingerData);
//   rt.gameObject().AddComponent<engine::UISkeletonGraphic>();
//
// Units: the skeleton's origin sits at the RectTransform's pivot; one skeleton unit (a world unit
// of the skeleton data) becomes `meshScale` canvas units, by default the canvas's
// referencePixelsPerUnit, so a sprite shows at the same size as an Image of it at native size.
// The graphic's colour multiplies every slot. Once it finds the skeleton it takes it out of camera
// passes (Renderer::drawsInCameras); removing the graphic gives it back.
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

class SkeletonAnimation;

class UISkeletonGraphic : public Graphic {
public:
    // Canvas units per skeleton unit; 0 or less uses the canvas's referencePixelsPerUnit.
    float meshScale = 0.f;

    // The skeleton drawn (the first SkeletonAnimation on this object); null when there is none.
    SkeletonAnimation* skeleton() const;
    // The scale in force.
    float effectiveMeshScale() const;

    void Draw(const UiDrawContext& context) override;

    void OnCreate() override;
    void OnActivate() override;
    void Tick() override;
    void OnTeardown() override;

private:
    SkeletonAnimation* Bind() const;
    mutable Ref<SkeletonAnimation> bound_;
};

}  // namespace engine
