#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../particles/recording_device.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_particle_system.hpp"

namespace {

using engine::Image;
using engine::ParticleSystem;
using engine::ParticleSystemDef;
using engine::QuadDraw;
using engine::RectTransform;
using engine::Vector2;

// 400 x 200 screen and an overlay canvas at 1:1, so canvas units are screen pixels and the canvas
// centre is at (200, 100). Quads are recorded instead of drawn; a camera is there too, so a system
// drawn by it as well as by its canvas would show up twice.
class UiParticles : public ::testing::Test {
protected:
    UiParticles() {
        engine::Screen::SetSize(400, 200);
        auto& cam = engine::GameObject::Create("Camera");
        cam.transform().SetPosition({0.f, 0.f, -10.f});
        cam.AddComponent<engine::Camera>().SetOrthographicSize(1.f);
        auto recorder = std::make_unique<particles_test::RecordingDevice>();
        device = recorder.get();
        engine::FrameRenderer::SetDevice(std::move(recorder));
        canvas = &engine::Canvas::Create("Canvas");
    }
    ~UiParticles() override { engine::FrameRenderer::SetDevice(nullptr); }

    // Still particles 20 canvas units wide, emitted by hand at the object's centre.
    ParticleSystem& Sparks(const char* name, Vector2 centre, engine::Transform* parent = nullptr) {
        auto& rt = RectTransform::Create(name, parent ? parent : &canvas->rectTransform());
        rt.SetSizeDelta({50, 50});
        rt.SetAnchoredPosition(centre - Vector2(200, 100));
        ParticleSystemDef def;
        def.playOnAwake = false;
        def.startSpeed = 0.f;
        def.startSize = 20.f;
        def.startLifetime = 100.f;
        def.shape.type = engine::ParticleShapeType::Point;
        auto& system = rt.gameObject().AddComponent<ParticleSystem>(def);
        rt.gameObject().AddComponent<engine::UIParticleSystem>();
        return system;
    }
    std::vector<QuadDraw> ParticleQuads() {
        device->quads.clear();
        h.Step();
        std::vector<QuadDraw> out;
        for (const QuadDraw& q : device->quads) {
            if (q.texture && q.texture->name == "ParticleDot") out.push_back(q);
        }
        return out;
    }
    engine::testing::Harness h;
    particles_test::RecordingDevice* device = nullptr;
    engine::Canvas* canvas = nullptr;
};

Vector2 Centre(const QuadDraw& q) { return (q.corners[0] + q.corners[2]) * 0.5f; }

TEST_F(UiParticles, DrawOnceInsideTheCanvasAtTheirPlace) {
    ParticleSystem& system = Sparks("Sparks", {300, 60});
    system.Emit(3);
    const auto quads = ParticleQuads();
    ASSERT_EQ(quads.size(), 3u);  // not also by the camera
    for (const QuadDraw& q : quads) {
        EXPECT_NEAR(Centre(q).x, 300.f, 1e-3f);
        EXPECT_NEAR(Centre(q).y, 60.f, 1e-3f);
        EXPECT_NEAR(q.corners[1].x - q.corners[0].x, 20.f, 1e-3f);
    }
    EXPECT_FALSE(system.drawsInCameras);

    // Taken off the object, the system goes back to the camera pass (which puts it elsewhere).
    engine::Destroy(system.gameObject().GetComponent<engine::UIParticleSystem>());
    h.Step();
    EXPECT_TRUE(system.drawsInCameras);
    const auto again = ParticleQuads();
    ASSERT_EQ(again.size(), 3u);
    EXPECT_GT(std::abs(Centre(again[0]).x - 300.f), 1.f);
}

TEST_F(UiParticles, FollowTheCanvasTintGroupsAndMasks) {
    // A 40 x 40 mask around (100, 100); the sparks sit on its right edge.
    Image& maskImage = [&]() -> Image& {
        auto& rt = RectTransform::Create("Mask", &canvas->rectTransform());
        rt.SetSizeDelta({40, 40});
        rt.SetAnchoredPosition({-100, 0});
        rt.gameObject().AddComponent<engine::Mask>();
        return rt.gameObject().AddComponent<engine::Image>();
    }();
    ParticleSystem& clipped = Sparks("Clipped", {0, 0}, &maskImage.transform());
    static_cast<RectTransform&>(clipped.transform()).SetAnchoredPosition({20, 0});  // from the mask's centre
    clipped.Emit(1);
    ParticleSystem& tinted = Sparks("Tinted", {300, 100});
    tinted.gameObject().GetComponent<engine::UIParticleSystem>()->color = engine::Color(1.f, 0.f, 0.f, 1.f);
    tinted.gameObject().AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    tinted.Emit(1);

    const auto quads = ParticleQuads();
    ASSERT_EQ(quads.size(), 2u);
    // The clipped spark keeps only its left half, inside the mask.
    for (const Vector2& c : quads[0].corners) {
        EXPECT_LE(c.x, 120.f + 1e-3f);
        EXPECT_GE(c.x, 110.f - 1e-3f);
    }
    EXPECT_NEAR(quads[1].color.g, 0.f, 1e-5f);
    EXPECT_NEAR(quads[1].color.r, 1.f, 1e-5f);
    EXPECT_NEAR(quads[1].color.a, 0.5f, 1e-5f);
}

TEST_F(UiParticles, KeepSimulatingAndAreNotRaycastTargets) {
    ParticleSystem& system = Sparks("Sparks", {200, 100});
    auto* graphic = system.gameObject().GetComponent<engine::UIParticleSystem>();
    EXPECT_FALSE(graphic->raycastTarget);
    EXPECT_EQ(graphic->particleSystem(), &system);
    system.Play();
    ParticleSystemDef def = system.def();
    def.rateOverTime = 60.f;
    system.SetDef(def);
    h.RunFor(0.5f);
    EXPECT_NEAR(system.particleCount(), 30, 2);
    const auto quads = ParticleQuads();
    EXPECT_EQ(quads.size(), static_cast<std::size_t>(system.particleCount()));
}

}  // namespace
