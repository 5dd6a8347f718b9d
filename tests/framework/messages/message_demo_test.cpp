// The message demo on screen: the service message, then the warning panel in English and Russian.
// Set STARPORT_MESSAGE_SHOTS to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/color32.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"
#include "framework/localization/languages.hpp"
#include "demos/message_demo.hpp"
#include "framework/messages/service_message.hpp"
#include "framework/messages/warning_panel.hpp"

namespace {

struct Frame {
    std::vector<engine::Color32> pixels;
    int width = 0;
    int height = 0;
    // y counts from the bottom row of the picture.
    engine::Color32 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Frame ReadFrame() {
    Frame frame;
    engine::FrameRenderer::ReadLastFrame(frame.pixels, frame.width, frame.height);
    return frame;
}

void Shoot(engine::testing::Harness& h, const std::string& name) {
    std::filesystem::path dir = h.dataDir();
    if (const char* keep = std::getenv("STARPORT_MESSAGE_SHOTS")) dir = keep;
    const std::filesystem::path file = dir / name;
    ASSERT_TRUE(h.Screenshot(file.string()));
    EXPECT_TRUE(std::filesystem::exists(file));
}

int Brightness(engine::Color32 c) { return (c.r + c.g + c.b) / 3; }

struct ShotCase {
    const char* name;
    Languages::Language language;
    Zorv::MessageDemoForm form;
    int width;
    int height;
};

// Shown as the case's name in test lists and failures.
void PrintTo(const ShotCase& c, std::ostream* out) { *out << c.name; }

class MessageDemoShots : public ::testing::TestWithParam<ShotCase> {};

TEST_P(MessageDemoShots, MessageThenPanel) {
    const ShotCase& c = GetParam();
    engine::testing::Harness h;
    engine::Screen::SetSize(c.width, c.height);
    engine::Prefs::SetInt("CurrentLanguage", static_cast<int>(c.language));
    Zorv::SetMessageDemoForm(c.form);
    Zorv::RegisterMessageDemo();
    h.Start("MessageDemo");

    h.Step(60);  // the service message, in the bottom strip
    ASSERT_TRUE(Zorv::ServiceMessage::agent);
    EXPECT_TRUE(Zorv::ServiceMessage::agent->gameObject().activeSelf());
    Shoot(h, std::string(c.name) + "_message.png");
    Frame message = ReadFrame();
    const engine::Color32 sky = message.At(c.width / 2, c.height / 5);
    // The dark pill sits near the bottom, inside the screen edge.
    const engine::Color32 pill = message.At(c.width / 4 + c.width / 40, c.height / 12);
    EXPECT_LT(Brightness(pill), Brightness(sky) - 60);

    h.Step(150);  // the message hid itself; the panel settled
    EXPECT_FALSE(Zorv::ServiceMessage::agent->gameObject().activeSelf());
    ASSERT_TRUE(Zorv::WarningPanel::IsShown());
    Shoot(h, std::string(c.name) + "_panel.png");
    Frame panel = ReadFrame();
    // The scene is dimmed behind the panel, and the box in the middle is light.
    const engine::Color32 dimmed = panel.At(c.width / 20, c.height / 5);
    EXPECT_LT(Brightness(dimmed), Brightness(sky) - 60);
    const float scale = std::min(c.width / 1920.f, c.height / 1080.f);  // the canvas scaler's expand
    const int boxX = c.width / 2 - static_cast<int>(0.8f * 560.f * scale);
    EXPECT_GT(Brightness(panel.At(boxX, c.height / 2)), 200);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Shots, MessageDemoShots,
    ::testing::Values(ShotCase{"update_en", Languages::Language::English, Zorv::MessageDemoForm::Update, 960, 540},
                      ShotCase{"update_ru", Languages::Language::Russian, Zorv::MessageDemoForm::Update, 960, 540},
                      ShotCase{"wait_ru_phone", Languages::Language::Russian, Zorv::MessageDemoForm::PleaseWait, 800,
                               360},
                      ShotCase{"offline_en", Languages::Language::English, Zorv::MessageDemoForm::NoConnection, 960,
                               540}),
    [](const ::testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.name); });

}  // namespace
