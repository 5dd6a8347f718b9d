#pragma once
// UIParticleSystem: draws the ParticleSystem on the same object inside its canvas, in the canvas's
// sibling order, clipped by masks and faded by canvas groups, instead of in the camera pass.
//
//   auto& rt = engine::RectTransform::Create("Stars", &canvas.rectTransform());
//   rt.gameObject().AddComponent<engine::ParticleSystem>(starsDef);
//   rt.gameObject().AddComponent<engine::UIParticleSystem>();
//
// Particles keep simulating in the canvas's world units (an overlay canvas: one unit is one screen
// pixel before its scale factor, so sizes and speeds in the def are pixels there). The graphic's
// colour multiplies every particle. Once it finds the system it takes it out of camera passes
// (Renderer::drawsInCameras); removing the graphic gives it back. Add the ParticleSystem first,
// or the system may draw once in the world before the graphic finds it. raycastTarget starts off,
// so particles never block clicks.
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

class ParticleSystem;

class UIParticleSystem : public Graphic {
public:
    // The system drawn (the first ParticleSystem on this object); null when there is none.
    ParticleSystem* particleSystem() const;

    void Draw(const UiDrawContext& context) override;

    void OnCreate() override;
    void OnActivate() override;
    void Tick() override;
    void OnTeardown() override;

private:
    ParticleSystem* Bind() const;
    mutable Ref<ParticleSystem> bound_;
};

}  // namespace engine
