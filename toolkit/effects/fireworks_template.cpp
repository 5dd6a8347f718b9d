/*
 * Builds a one-shot sparkle burst and registers its builder under the template's name. The builder
 * creates a root object, fills in one particle definition and attaches the particle system
 * together with a component that destroys the object once the burst is over.
 */
#include "toolkit/effects/fireworks_template.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/world.hpp"
#include "engine/math/color.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/render/sprite_library.hpp"

namespace {

// Removes its object once the burst has played and its last sparkle is gone.
class DestroyWhenSpent : public engine::Component {
public:
    // An object without a particle system counts as spent too, so it is removed instead of
    // lingering.
    void Tick() override {
        auto* burst = GetComponent<engine::ParticleSystem>();
        if (!burst || !burst->IsAlive()) engine::Destroy(gameObject());
    }
};

// Takes one byte per channel from 0xRRGGBB and sets full alpha: 0xFFC83D gives 255, 200, 61, or
// about 1, 0.78, 0.24.
engine::Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.f, static_cast<float>((rgb >> 8) & 0xff) / 255.f,
            static_cast<float>(rgb & 0xff) / 255.f, 1.f};
}

engine::GameObject& BuildFireworks() {
    engine::GameObject& root = engine::GameObject::Create("EffectsFireworks");
    engine::ParticleSystemDef def;
    def.duration = 0.5f;
    // A looping system would keep coming alive, and DestroyWhenSpent would not get to remove the
    // object.
    def.looping = false;
    def.startLifetime = {0.9f, 1.3f};
    def.startSpeed = {1.5f, 3.2f};
    def.startSize = {0.3f, 0.6f};
    def.startRotation = {0.f, 90.f};
    def.rotationOverLifetime = {-90.f, 90.f};
    def.startColor = {Hex(0xFFC83D), Hex(0xFFFFFF)};  // sun yellow to white
    def.gravityModifier = 0.06f;
    def.simulationSpace = engine::ParticleSimulationSpace::World;
    def.rateOverTime = 0.f;
    // With the steady rate at 0 these bursts are the only source: 36 sparkles, the last gone by
    // 0.3 + 1.3 = 1.6 s.
    def.bursts = {{.time = 0.f, .count = 22}, {.time = 0.3f, .count = 14}};
    def.shape = {.type = engine::ParticleShapeType::Sphere, .radius = 0.3f};
    // Grow in quickly, twinkle, shrink away; fade out over the second half of the life.
    def.sizeOverLifetime.keys = {{0.f, 0.3f}, {0.15f, 1.f}, {0.45f, 0.8f}, {0.6f, 1.f}, {1.f, 0.2f}};
    // White with zero alpha, so the fade changes opacity and leaves the tint alone.
    engine::Color clear = engine::Color::white();
    clear.a = 0.f;
    def.colorOverLifetime.keys = {{0.f, engine::Color::white()}, {0.5f, engine::Color::white()}, {1.f, clear}};
    def.sprite = engine::SpriteLibrary::Load("Effects/sparkle");
    def.sortingLayerName = "UI";
    def.sortingOrder = 500;
    root.AddComponent<engine::ParticleSystem>(def);
    root.AddComponent<DestroyWhenSpent>();
    return root;
}

}  // namespace

void RegisterFireworksTemplate() { engine::Templates::Register(kFireworksTemplate, BuildFireworks); }
