/*
 * Routes particle quads into the canvas: Draw has the bound system emit its quads into a small
 * RenderDevice adapter, which passes each one on to the UiDrawContext as a tinted polygon. Bind is
 * the shared entry point for the other methods; it caches the system in bound_ and turns off its
 * camera drawing, and OnTeardown turns that back on.
 */
#include "engine/ui/ui_particle_system.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/render/render_device.hpp"

namespace engine {
namespace {

// Takes the particle quads in the graphic's local units and hands them to the draw context, which
// projects them, clips them to the masks above and applies the canvas-group alpha.
class LocalQuadSink final : public RenderDevice {
public:
    // Keeps a reference to the context, so the sink must not outlive the Draw call that creates
    // it.
    LocalQuadSink(const UiDrawContext& context, Color tint) : context_(context), tint_(tint), ppu_(context.PixelsPerUnit()) {}

    void BeginFrame(int, int) override {}
    void Clear(Color) override {}
    void DrawQuad(const QuadDraw& quad) override {
        UiPolygon polygon(4);
        for (std::size_t i = 0; i < 4; ++i) polygon[i] = {quad.corners[i], quad.uvs[i]};
        // Raster sizes are taken as local units and rounded up to whole pixels: 3 units at 1.5
        // pixels per unit ask for 5.
        const int rasterW = static_cast<int>(std::ceil(static_cast<float>(quad.rasterWidth) * ppu_.x));
        const int rasterH = static_cast<int>(std::ceil(static_cast<float>(quad.rasterHeight) * ppu_.y));
        context_.DrawPolygon(quad.texture, polygon, quad.color * tint_, rasterW, rasterH);
    }
    void EndFrame() override {}
    int width() const override { return 0; }
    int height() const override { return 0; }
    bool canReadBack() const override { return false; }
    bool ReadPixels(std::vector<Color32>&, int&, int&) override { return false; }

private:
    const UiDrawContext& context_;
    Color tint_;
    Vector2 ppu_;
};

}  // namespace

ParticleSystem* UIParticleSystem::Bind() const {
    // A live cached system is reused; a missing or dying one leads to a new lookup, so a system
    // added later is picked up by the next Tick or Draw.
    if (ParticleSystem* current = bound_.get(); current && !current->isMarkedForDestroy()) return current;
    ParticleSystem* found = gameObject().GetComponent<ParticleSystem>();
    bound_ = found;
    if (found) found->drawsInCameras = false;
    return found;
}

ParticleSystem* UIParticleSystem::particleSystem() const { return Bind(); }

void UIParticleSystem::OnCreate() {
    Graphic::OnCreate();
    raycastTarget = false;
    Bind();
}

void UIParticleSystem::OnActivate() { Bind(); }

void UIParticleSystem::Tick() { Bind(); }

void UIParticleSystem::OnTeardown() {
    // Reads bound_ directly, because Bind could find and take over another system during teardown.
    if (ParticleSystem* system = bound_.get(); system && !system->isMarkedForDestroy()) system->drawsInCameras = true;
    bound_ = nullptr;
}

void UIParticleSystem::Draw(const UiDrawContext& context) {
    ParticleSystem* system = Bind();
    if (!system || !system->enabled()) return;
    const Color tint = drawColor();
    if (tint.a <= 0.f) return;
    LocalQuadSink sink(context, tint);
    const Transform& t = transform();
    // The sink reads the corners as local units of this graphic.
    system->DrawParticles(sink, [&t](const Vector3& world) {
        const Vector3 local = t.InverseTransformPoint(world);
        return Vector2{local.x, local.y};
    });
}

}  // namespace engine
