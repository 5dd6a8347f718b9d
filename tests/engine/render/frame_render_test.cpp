#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/scene_manager.hpp"
#include "engine/platform/screen.hpp"
#include "demos/render_demo.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/testing/harness.hpp"
#include "render_test_support.hpp"

namespace {

using engine::Color32;
using render_test::Frame;

const Color32 kRed{255, 0, 0, 255};
const Color32 kGreen{0, 255, 0, 255};
const Color32 kBlue{0, 0, 255, 255};
const Color32 kBlack{0, 0, 0, 255};

// 200 x 100 screen, camera size 1: 50 px per world unit, the world origin at pixel (100, 50).
class FrameRender : public ::testing::Test {
protected:
    void SetUp() override { engine::Screen::SetSize(200, 100); }
    engine::testing::Harness h;
};

TEST_F(FrameRender, NoCameraDrawsBlack) {
    render_test::MakeSprite("unseen", render_test::SolidSprite(kRed));
    h.Step();
    Frame frame = render_test::ReadFrame();
    ASSERT_EQ(frame.width, 200);
    ASSERT_EQ(frame.height, 100);
    EXPECT_EQ(frame.At(100, 50), kBlack);
    EXPECT_EQ(frame.At(0, 0), kBlack);
}

TEST_F(FrameRender, ClearNowFillsTheScreenAtOnce) {
    engine::FrameRenderer::ClearNow(engine::Color::green());
    EXPECT_EQ(render_test::ReadFrame().At(10, 10), kGreen);
}

TEST_F(FrameRender, ASpriteLandsWhereTheCameraPutsIt) {
    render_test::MakeCamera(1.f, engine::Color::blue());
    // 1 x 1 unit at world (1, 0): pixels 125..175 across, 25..75 up.
    render_test::MakeSprite("red", render_test::SolidSprite(kRed), {1.f, 0.f, 0.f});
    h.Step();
    Frame frame = render_test::ReadFrame();
    struct Probe {
        int x, y;
        Color32 expected;
    };
    for (const Probe& p : std::vector<Probe>{{150, 50, kRed}, {127, 27, kRed}, {173, 73, kRed},
                                             {122, 50, kBlue}, {178, 50, kBlue}, {150, 78, kBlue},
                                             {150, 22, kBlue}, {100, 50, kBlue}}) {
        EXPECT_EQ(frame.At(p.x, p.y), p.expected) << p.x << "," << p.y;
    }
}

TEST_F(FrameRender, HigherSortingDrawsOnTop) {
    render_test::MakeCamera(1.f);
    auto& front = render_test::MakeSprite("front", render_test::SolidSprite(kRed));
    auto& back = render_test::MakeSprite("back", render_test::SolidSprite(kGreen));
    front.SetSortingLayerName("Front");
    back.SetSortingLayerName("Back");
    back.sortingOrder = 100;
    h.Step();
    EXPECT_EQ(render_test::ReadFrame().At(100, 50), kRed);
    front.SetSortingLayerName("Back");  // now tied on layer: the higher order wins
    h.Step();
    EXPECT_EQ(render_test::ReadFrame().At(100, 50), kGreen);
}

TEST_F(FrameRender, EffectsAndFlipsCutTheExpectedPart) {
    // A sprite whose left half is red and right half green, 2 x 1 units, centred.
    auto texture = std::make_shared<engine::Texture2D>(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) texture->SetPixel32(x, y, x < 100 ? kRed : kGreen);
    texture->Apply();
    auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 200, 100));
    render_test::MakeCamera(1.f, engine::Color::blue());
    auto& r = render_test::MakeSprite("halves", sprite);
    // The sprite spans pixels 50..150 across and 25..75 up.
    struct EffectCase {
        const char* what;
        bool flipX;
        float topClip, energyFill, hologram;
        Color32 leftLow, rightLow, leftHigh;  // probes at (70, 35), (130, 35), (70, 70)
    };
    const std::vector<EffectCase> cases = {
        {"plain", false, 0.f, 1.f, 1.f, kRed, kGreen, kRed},
        {"flipped", true, 0.f, 1.f, 1.f, kGreen, kRed, kGreen},
        {"top clipped by half", false, 0.5f, 1.f, 1.f, kRed, kGreen, kBlue},
        {"energy bar at 40 percent", false, 0.f, 0.4f, 1.f, kRed, kBlue, kRed},
        {"hologram invisible", false, 0.f, 1.f, 0.f, kBlue, kBlue, kBlue},
    };
    for (const EffectCase& c : cases) {
        r.flipX = c.flipX;
        r.SetTopClip(c.topClip);
        r.SetEnergyFill(c.energyFill);
        r.SetHologramOpacity(c.hologram);
        h.Step();
        Frame frame = render_test::ReadFrame();
        EXPECT_EQ(frame.At(70, 35), c.leftLow) << c.what;
        EXPECT_EQ(frame.At(130, 35), c.rightLow) << c.what;
        EXPECT_EQ(frame.At(70, 70), c.leftHigh) << c.what;
    }
}

TEST_F(FrameRender, TintAndHalfOpacityBlendOverTheBackground) {
    render_test::MakeCamera(1.f, engine::Color::black());
    auto& r = render_test::MakeSprite("white", render_test::SolidSprite({255, 255, 255, 255}));
    r.color = engine::Color(1.f, 0.f, 0.f, 1.f);
    r.SetHologramOpacity(0.5f);
    h.Step();
    Color32 c = render_test::ReadFrame().At(100, 50);
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
}

TEST_F(FrameRender, TiltForeshortensAndTheOutlineDrawsAround) {
    render_test::MakeCamera(1.f, engine::Color::blue());
    auto& r = render_test::MakeSprite("red", render_test::SolidSprite(kRed));
    // Tilted 60 degrees about the vertical axis: half as wide on screen (25 px instead of 50).
    r.transform().SetLocalEulerAngles({0.f, 60.f, 0.f});
    h.Step();
    Frame tilted = render_test::ReadFrame();
    EXPECT_EQ(tilted.At(100, 50), kRed);
    EXPECT_EQ(tilted.At(110, 50), kRed);
    EXPECT_EQ(tilted.At(118, 50), kBlue);

    r.transform().SetLocalEulerAngles({0.f, 0.f, 0.f});
    r.material().SetFloat("_OutLineSpreadX", 0.2f);
    r.material().SetFloat("_OutLineSpreadY", 0.2f);
    r.material().SetColor("_Color", engine::Color::white());
    h.Step();
    Frame outlined = render_test::ReadFrame();
    EXPECT_EQ(outlined.At(100, 50), kRed);
    EXPECT_EQ(outlined.At(129, 50), Color32(255, 255, 255, 255));  // 0.2 units = 10 px beyond the edge
    EXPECT_EQ(outlined.At(140, 50), kBlue);
}

TEST_F(FrameRender, MissingSpriteDrawsTheCheckerPlaceholder) {
    render_test::MakeCamera(1.f, engine::Color::blue());
    render_test::MakeSprite("missing", engine::SpriteLibrary::Load("Demo/does_not_exist"));
    h.Step(3);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 1);
    Frame frame = render_test::ReadFrame();
    // The 1-unit placeholder's lower-left cell is magenta, the next one black.
    EXPECT_EQ(frame.At(80, 30), Color32(255, 0, 255, 255));
    EXPECT_EQ(frame.At(93, 30), kBlack);
}

TEST_F(FrameRender, ScreenshotOfTheDemoShowsTheSortedSprites) {
    engine::Screen::SetSize(1280, 720);
    engine::RegisterRenderDemo();
    h.Start("RenderDemo");
    h.Step(10);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
    const std::filesystem::path file = h.dataDir() / "demo.png";
    ASSERT_TRUE(h.Screenshot(file.string()));
    ASSERT_TRUE(std::filesystem::exists(file));
    if (const char* keep = std::getenv("STARPORT_KEEP_DEMO_SHOT")) std::filesystem::copy_file(file, keep,
        std::filesystem::copy_options::overwrite_existing);

    Frame frame = render_test::ReadFrame();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    auto pixelOf = [&](engine::Vector3 world) {
        engine::Vector3 s = camera->WorldToScreenPoint(world);
        return frame.At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // Deep-space background far from every sprite.
    EXPECT_EQ(pixelOf({0.f, 4.5f, 0.f}), Color32(0x10, 0x18, 0x38, 255));
    // The rocket's red body sits on top of the planet where they overlap (just below its window).
    engine::GameObject* rocket = engine::GameObject::Find("Rocket");
    ASSERT_NE(rocket, nullptr);
    Color32 body = pixelOf(rocket->transform().TransformPoint({0.f, -0.6f, 0.f}));
    EXPECT_NEAR(body.r, 0xE8, 3);
    EXPECT_NEAR(body.g, 0x46, 3);
    EXPECT_NEAR(body.b, 0x3C, 3);
    // A star's yellow centre.
    Color32 star = pixelOf({4.5f, 3.f, 0.f});
    EXPECT_NEAR(star.r, 0xFF, 3);
    EXPECT_NEAR(star.g, 0xC8, 3);
    EXPECT_NEAR(star.b, 0x3D, 3);
}

// A camera that pans by fractions of a pixel moves a still picture by whole pixels: the picture
// keeps its size on screen, and so its one raster, wherever the camera stops.
TEST_F(FrameRender, APanningCameraMovesStillPicturesByWholePixels) {
    auto& camera = render_test::MakeCamera(1.f, engine::Color::blue());
    // A red square 1.01 units (50.5 px) wide whose centre lies 0.3 units right of the origin: its
    // edges, rounded each on its own, lie 50 or 51 px apart as the fractions fall.
    auto square = engine::SpriteLibrary::FromSvgText(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
        R"(<rect width="100" height="100" fill="#FF0000"/></svg>)",
        "pan-square");
    render_test::MakeSprite("square", square, {0.3f, 0.f, 0.f}).transform().SetLocalScale({1.01f, 1.01f, 1.f});
    long long made = -1;
    int width = -1;
    for (const float cameraX : {0.f, 0.0131f, 0.0297f, 0.2113f, 0.5f, -0.3377f, 1.0077f}) {
        SCOPED_TRACE(cameraX);
        camera.transform().SetPosition({cameraX, 0.f, -10.f});
        h.Step();
        const Frame frame = render_test::ReadFrame();
        int left = -1, right = -1;
        for (int x = 0; x < frame.width; ++x) {
            if (frame.At(x, 50).r > 128) {
                if (left < 0) left = x;
                right = x;
            }
        }
        EXPECT_NEAR(right - left + 1, 50.5f, 0.5f);
        if (width >= 0) EXPECT_EQ(right - left + 1, width) << "the same size wherever the camera stops";
        width = right - left + 1;
        // Within a pixel of where the camera puts it: (0.3 - 0.5 - cameraX) units from the centre.
        EXPECT_NEAR(left, 100.f + (0.3f - 0.505f - cameraX) * 50.f, 1.f);
        const long long now = engine::FrameRenderer::device().rastersMade();
        if (made >= 0) EXPECT_EQ(now, made) << "no new raster as the camera pans";
        made = now;
    }
}

}  // namespace
