#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../particles/recording_device.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/animation/skeleton_animation.hpp"
#include "engine/render/animation/skeleton_data.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_skeleton_graphic.hpp"

namespace {

using engine::QuadDraw;
using engine::SkeletonAnimation;
using engine::Vector2;

// A root bone and a tip one skeleton unit to its right carrying a 20 x 20 px nail (0.2 units).
std::shared_ptr<engine::SkeletonData> Finger(std::shared_ptr<engine::Texture2D>& nailTexture) {
    nailTexture = std::make_shared<engine::Texture2D>(20, 20);
    nailTexture->Fill(engine::Color::red());
    nailTexture->Apply();
    auto data = std::make_shared<engine::SkeletonData>();
    data->AddBone({.name = "root"});
    data->AddBone({.name = "tip", .parent = "root", .position = {1.f, 0.f}});
    data->AddSlot({.name = "nail", .bone = "tip", .sprite = engine::Sprite::Create(nailTexture, engine::Rect(0, 0, 20, 20))});
    data->AddAnimation(engine::SkeletonClip::Build("point", 0.5f).Rotate("root", {{0.f, 0.f}, {0.5f, 90.f}}).Done());
    return data;
}

Vector2 Centre(const QuadDraw& q) { return (q.corners[0] + q.corners[2]) * 0.5f; }

// 400 x 200 screen, overlay canvas at 1:1 (canvas centre at (200, 100)), a camera that would draw
// the skeleton in the world too, and a device that records quads.
TEST(UiSkeleton, DrawsOnceInTheCanvasScaledToCanvasUnitsAndAnimates) {
    engine::testing::Harness h({.frameStep = 1.f / 64.f});
    engine::Screen::SetSize(400, 200);
    engine::GameObject::Create("Camera").AddComponent<engine::Camera>().SetOrthographicSize(1.f);
    auto recorder = std::make_unique<particles_test::RecordingDevice>();
    auto* device = recorder.get();
    engine::FrameRenderer::SetDevice(std::move(recorder));

    auto& canvas = engine::Canvas::Create("Canvas");
    auto& rt = engine::RectTransform::Create("Finger", &canvas.rectTransform());
    rt.SetSizeDelta({50, 50});
    std::shared_ptr<engine::Texture2D> nail;
    auto& skeleton = rt.gameObject().AddComponent<SkeletonAnimation>();
    skeleton.SetSkeletonData(Finger(nail));
    auto& graphic = rt.gameObject().AddComponent<engine::UISkeletonGraphic>();
    graphic.color = engine::Color(1.f, 1.f, 1.f, 0.5f);

    auto nailQuads = [&] {
        device->quads.clear();
        h.Step();
        std::vector<QuadDraw> out;
        for (const QuadDraw& q : device->quads) {
            if (q.texture == nail.get()) out.push_back(q);
        }
        return out;
    };
    auto quads = nailQuads();
    ASSERT_EQ(quads.size(), 1u);  // the camera leaves it to the canvas
    EXPECT_FALSE(skeleton.drawsInCameras);
    // One skeleton unit is referencePixelsPerUnit (100) canvas units: the tip is 100 px right of centre.
    EXPECT_NEAR(Centre(quads[0]).x, 300.f, 1e-2f);
    EXPECT_NEAR(Centre(quads[0]).y, 100.f, 1e-2f);
    EXPECT_NEAR(quads[0].corners[1].x - quads[0].corners[0].x, 20.f, 1e-2f);
    EXPECT_NEAR(quads[0].color.a, 0.5f, 1e-5f);

    graphic.meshScale = 50.f;
    quads = nailQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(Centre(quads[0]).x, 250.f, 1e-2f);

    // A quarter turn of the root over the clip brings the tip above the centre.
    skeleton.SetAnimation(0, "point", false);
    h.RunFor(0.5f);
    quads = nailQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(Centre(quads[0]).x, 200.f, 0.5f);
    EXPECT_NEAR(Centre(quads[0]).y, 150.f, 0.5f);

    engine::FrameRenderer::SetDevice(nullptr);
}

}  // namespace
