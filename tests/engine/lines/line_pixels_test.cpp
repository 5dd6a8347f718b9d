/*
 * Draws lines through a real camera and checks single pixels of the finished frame. Each test sets
 * up a LineRenderer, runs one step to render it and then probes pixels inside and outside the
 * expected band. Positions are worked out from the fixed scale of the fixture, so its screen size
 * and camera size must change together with the probe points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/render/lines/line_renderer.hpp"
#include "engine/testing/harness.hpp"

namespace {

using engine::Color32;

// 200 x 100 screen, camera size 1: 50 px per world unit, the world origin at pixel (100, 50).
class LinePixels : public ::testing::Test {
protected:
    // The harness is a member and is therefore built before this body runs, so the camera is
    // created in its world.
    LinePixels() {
        engine::Screen::SetSize(200, 100);
        auto& go = engine::GameObject::Create("Camera");
        go.tag = "MainCamera";
        go.transform().SetPosition({0.f, 0.f, -10.f});
        auto& camera = go.AddComponent<engine::Camera>();
        camera.SetOrthographicSize(1.f);
        camera.backgroundColor = engine::Color::black();
    }
    // Reads the whole last frame again for each probe, so it shows what the latest step has drawn.
    // Rows are stored one after another, and row 0 is the bottom of the screen.
    Color32 At(int x, int y) {
        std::vector<Color32> pixels;
        int w = 0, hgt = 0;
        EXPECT_TRUE(engine::FrameRenderer::ReadLastFrame(pixels, w, hgt));
        return pixels[static_cast<std::size_t>(y) * w + x];
    }
    engine::testing::Harness h;
};

TEST_F(LinePixels, ALineCoversItsBandOnScreen) {
    auto& line = engine::GameObject::Create("Line").AddComponent<engine::LineRenderer>();
    line.SetPositions({{-1.f, 0.f, 0.f}, {1.f, 0.f, 0.f}});
    line.startWidth = line.endWidth = 0.4f;  // 20 px
    line.startColor = line.endColor = engine::Color::red();
    h.Step();
    const Color32 red{255, 0, 0, 255}, black{0, 0, 0, 255};
    struct Probe {
        int x, y;
        Color32 expected;
    };
    // The band spans x from 50 to 150 and y from 40 to 60. The red probes lie at its middle and 2
    // to 3 pixels inside two opposite corners; the black ones lie 3 pixels above and below it and
    // 5 pixels beyond its ends.
    for (const Probe& p : std::vector<Probe>{{100, 50, red}, {53, 42, red}, {147, 58, red}, {100, 63, black},
                                             {100, 37, black}, {45, 50, black}, {155, 50, black}}) {
        EXPECT_EQ(At(p.x, p.y), p.expected) << p.x << "," << p.y;
    }
}

TEST_F(LinePixels, AGradientShowsAlongTheLineAndALoopDrawsAllSides) {
    auto& line = engine::GameObject::Create("Frame").AddComponent<engine::LineRenderer>();
    // A 1.6 x 1.2 unit rectangle outline, 0.1 units (5 px) thick.
    line.SetPositions({{-0.8f, -0.6f, 0.f}, {0.8f, -0.6f, 0.f}, {0.8f, 0.6f, 0.f}, {-0.8f, 0.6f, 0.f}});
    line.loop = true;
    line.startWidth = line.endWidth = 0.1f;
    line.startColor = engine::Color::red();
    line.endColor = engine::Color::blue();
    h.Step();
    const Color32 bottomStart = At(62, 20);  // near the first point, on the bottom side
    // The outline is 5.6 units long, and this spot lies 5.0 along it, about 0.89 of the way from
    // red to blue.
    const Color32 left = At(60, 50);         // the closing side, near the end
    EXPECT_GT(bottomStart.r, 200);
    EXPECT_LT(bottomStart.b, 60);
    EXPECT_GT(left.b, 150);
    EXPECT_LT(left.r, 100);
    EXPECT_GT(At(140, 50).r + At(140, 50).b, 200);  // the right side is drawn
    EXPECT_EQ(At(100, 50), (Color32{0, 0, 0, 255}));  // the inside stays empty
}

}  // namespace
