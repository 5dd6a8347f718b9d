// The fade demo scene on screen: half dark with the turning indicator, then fully dark.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/math/color32.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas_group.hpp"
#include "demos/fade_demo.hpp"
#include "framework/fade/service_fade.hpp"

namespace {

struct Frame {
    std::vector<engine::Color32> pixels;
    int width = 0;
    int height = 0;
    engine::Color32 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Frame ReadFrame() {
    Frame frame;
    engine::FrameRenderer::ReadLastFrame(frame.pixels, frame.width, frame.height);
    return frame;
}

// Writes the shot into the harness folder, or into $STARPORT_FADE_SHOTS when set (to look at).
void Shoot(engine::testing::Harness& h, const char* name) {
    std::filesystem::path dir = h.dataDir();
    if (const char* keep = std::getenv("STARPORT_FADE_SHOTS")) dir = keep;
    const std::filesystem::path file = dir / name;
    ASSERT_TRUE(h.Screenshot(file.string()));
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(FadeDemo, HalfDarkWithTheIndicatorThenFullyDark) {
    engine::testing::Harness h;
    engine::Screen::SetSize(960, 540);
    Zorv::RegisterFadeDemo();
    h.Start("FadeDemo");
    const engine::Color32 sky(0x8F, 0xD3, 0xFF, 255);
    const engine::Color32 night(0x1B, 0x2A, 0x5B, 255);
    // An empty spot of sky, away from the sprites and the indicator.
    const int skyX = 480;
    const int skyY = 120;
    // The indicator's planet, in the middle of the screen.
    const int indicatorX = 480;
    const int indicatorY = 270;

    h.Step(20);
    Frame before = ReadFrame();
    EXPECT_EQ(before.At(skyX, skyY), sky);

    h.Step(41);  // frame 61: half-way through the 1 s fade that starts after 0.5 s
    ASSERT_TRUE(Zorv::ServiceFade::agent);
    const float alpha = Zorv::ServiceFade::agent->fade_group->alpha();
    // The fade has run 31 of its 60 frames: the step count is fixed, so the alpha is too.
    EXPECT_NEAR(alpha, 31.f / 60.f, 1e-4f);
    Shoot(h, "fade_half.png");
    Frame half = ReadFrame();
    const engine::Color32 mid = half.At(skyX, skyY);
    // The sky shows through the night-coloured overlay at that alpha, channel by channel.
    auto blend = [&](int skyChannel, int nightChannel) {
        return static_cast<float>(skyChannel) * (1.f - alpha) + static_cast<float>(nightChannel) * alpha;
    };
    EXPECT_NEAR(mid.r, blend(sky.r, night.r), 3.f);
    EXPECT_NEAR(mid.g, blend(sky.g, night.g), 3.f);
    EXPECT_NEAR(mid.b, blend(sky.b, night.b), 3.f);
    EXPECT_NE(half.At(indicatorX, indicatorY), mid);  // the planet shows over the fade

    h.Step(40);  // frame 101: dark, holding
    Shoot(h, "fade_dark.png");
    Frame dark = ReadFrame();
    EXPECT_EQ(dark.At(skyX, skyY), night);
    EXPECT_EQ(dark.At(100, 440), night);
    EXPECT_NE(dark.At(indicatorX, indicatorY), night);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);

    h.Step(130);  // back in full view after the fade back
    EXPECT_EQ(ReadFrame().At(skyX, skyY), sky);
    EXPECT_FALSE(Zorv::ServiceFade::agent->gameObject().activeSelf());
}

}  // namespace
