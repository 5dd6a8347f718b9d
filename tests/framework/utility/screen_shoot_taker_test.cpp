// The developer screenshot tool: the series of resolutions with whole-scale captures, aspect
// locking, the plain capture, and the run-time screen resolution it relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "demos/placeholder_menu.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/startup.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "framework/app_events/key_listener.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/utility/screen_shoot_taker.hpp"

namespace {

using Zorv::Utility::ScreenResolution;
using Zorv::Utility::ScreenShootTaker;

// Width and height from a PNG's header; (0, 0) when the file is missing or no PNG.
std::pair<int, int> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The width and height end at byte 24, so a shorter file cannot be read. The letters PNG
    // follow the first byte of the signature, hence the compare from position 1.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    // Reads a big-endian 32-bit number. Without the casts to unsigned char a byte of 0x80 or more
    // could be negative and spoil the higher bits.
    auto read = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    // The 8-byte signature and the 8 bytes of length and type of the first chunk come before the
    // width at 16 and the height at 20.
    return {static_cast<int>(read(16)), static_cast<int>(read(20))};
}

class Screenshots : public ::testing::Test {
protected:
    void SetUp() override {
        Zorv::KeyListener::ResetForTests();
        // File names carry the local time, so both the zone and the moment are pinned. File()
        // depends on it: 13:07:09 appears in the names as 13-07-09.
        ASSERT_TRUE(engine::Clock::SetTimeZoneForTests("UTC"));
        engine::Clock::SetNowForTests(engine::Clock::FromUtc({2026, 5, 4, 13, 7, 9}));
        Zorv::SceneManagement::RegisterPlaceholderScenes();
        h.Start(Zorv::SceneManagement::kPlaceholderMenuScene);
        h.Step(2);
    }
    // The key listener, the clock overrides and the screen are global state and would otherwise
    // reach the next test.
    void TearDown() override {
        Zorv::KeyListener::ResetForTests();
        engine::Clock::ClearNowOverride();
        engine::Clock::ClearTimeZoneOverride();
        engine::Screen::ResetForTests();
    }
    // The spelling of the prefix is part of the file name the tool writes and must match it letter
    // for letter.
    std::string File(const std::string& suffix) { return ScreenShootTaker::Folder() + "Sccreenshot_13-07-09" + suffix; }
    engine::testing::Harness h;
};

TEST_F(Screenshots, TheSeriesCapturesEachFittingResolutionAtItsScale) {
    auto taker = ScreenShootTaker::Create(engine::KeyCode::F12, engine::KeyCode::F11, true);
    std::vector<bool> shutter;
    taker->OnScreenShutter = [&](bool running) { shutter.push_back(running); };
    h.Key(engine::KeyCode::F12);
    // canGetShot is false from the key press until the series is done, which is both the lock
    // against a second series and the sign the test waits for.
    EXPECT_FALSE(taker->canGetShot);
    h.Key(engine::KeyCode::F12);  // a second press while the series runs does nothing
    ASSERT_TRUE(h.RunUntil([&] { return taker->canGetShot; }, 2.f));
    // One true at the start and one false at the end; a second series from the extra key press
    // would have added another pair.
    EXPECT_EQ(shutter, (std::vector<bool>{true, false}));
    EXPECT_EQ(PngSize(File("(1280x720).png")), std::make_pair(1280, 720));
    // The screen is set to 1104 x 621 and captured at scale 2, which gives 2208 x 1242.
    EXPECT_EQ(PngSize(File("(2208x1242).png")), std::make_pair(2208, 1242));
    EXPECT_FALSE(std::filesystem::exists(File("(2732x2048).png"))) << "4:3 is too far from 16:9";
    EXPECT_FALSE(std::filesystem::exists(File("(2688x1242).png")));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning,
                         "The current aspect ratio[1.77778] is too different from the required (1366x1024)[1.33398]"));
    // The series changes the screen resolution as it goes, so the size from before has to be back
    // at the end.
    EXPECT_EQ(engine::Screen::width(), 1280);
    EXPECT_EQ(engine::Screen::height(), 720);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ScreenShootTaker::Folder())) files += entry.is_regular_file();
    // The count also catches files under names that the checks above do not ask for.
    EXPECT_EQ(files, 2);

    h.Key(engine::KeyCode::F11);
    // With the clock pinned the plain capture has the same name as the 1280 x 720 file of the
    // series, so the log message is what shows that it ran.
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "Screen shot taken: Sccreenshot_13-07-09"));
    EXPECT_EQ(PngSize(File("(1280x720).png")), std::make_pair(1280, 720));
}

TEST_F(Screenshots, WithoutLockingEveryResolutionIsTakenTurnedToTheScreen) {
    engine::Screen::SetResolution(720, 1280, false);
    h.Step();
    auto taker = ScreenShootTaker::Create(engine::KeyCode::F12, engine::KeyCode::F11, false);
    // The list is written in landscape while the screen is upright, so each pair is swapped: 1366
    // x 1024 at scale 2 is 2732 x 2048 and comes out as 2048 x 2732. With locking off, its
    // different ratio does not exclude it.
    taker->resolutions = {{1280, 720, 1}, {1366, 1024, 2}};
    taker->TakeScreenShot(engine::KeyCode::F12);
    ASSERT_TRUE(h.RunUntil([&] { return taker->canGetShot; }, 2.f));
    EXPECT_EQ(PngSize(File("(720x1280).png")), std::make_pair(720, 1280));
    EXPECT_EQ(PngSize(File("(2048x2732).png")), std::make_pair(2048, 2732));
    EXPECT_EQ(engine::Screen::width(), 720);
    taker->TakeScreenShot(engine::KeyCode::A);  // another key: nothing
    // Still true means that no series was begun, since a running one sets it to false.
    EXPECT_TRUE(taker->canGetShot);
}

TEST_F(Screenshots, NoPlainKeyWatchesNothing) {
    auto taker = ScreenShootTaker::Create(engine::KeyCode::F12, engine::KeyCode::None, false);
    // Without a plain key the taker registers no key at all, so the list holds just Escape and the
    // key for the series has no effect either.
    EXPECT_EQ(Zorv::KeyListener::keys_to_check, std::list<engine::KeyCode>{engine::KeyCode::Escape});
    h.Key(engine::KeyCode::F12);
    EXPECT_TRUE(taker->canGetShot);
    EXPECT_FALSE(std::filesystem::exists(ScreenShootTaker::Folder() + "Sccreenshot_13-07-09(1280x720).png"));
}

TEST_F(Screenshots, ResolutionTextsAndTheHotkeySetting) {
    struct Case {
        ScreenResolution r;
        bool horizontal;
        const char* text;
    };
    // The text shows the size after scaling, 1104 x 2 and 621 x 2, and puts the height first when
    // the screen is not horizontal.
    const Case cases[] = {{{1280, 720, 1}, true, "(1280x720)"}, {{1104, 621, 2}, true, "(2208x1242)"},
                          {{1104, 621, 2}, false, "(1242x2208)"}};
    for (const Case& c : cases) EXPECT_EQ(c.r.ToString(c.horizontal), c.text);
    EXPECT_EQ(ScreenShootTaker::ResizedHotkeyFromSettings(), engine::KeyCode::F12);
    Zorv::ZorvSettingsData settings;
    settings.resized_capture_hotkey = "PrintScreenPlease";
    Zorv::ZorvSettings::SetForTests(settings);
    // An unknown key name gives no key and an error in the log, not a silent return to the default
    // F12.
    EXPECT_EQ(ScreenShootTaker::ResizedHotkeyFromSettings(), std::nullopt);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "no key is named \"PrintScreenPlease\""));
    Zorv::ZorvSettings::ResetForTests();
}

TEST_F(Screenshots, AWholeScaleCaptureLaysOutAsOnTheLargerScreen) {
    const std::string plain = ScreenShootTaker::Folder() + "plain.png";
    const std::string doubled = ScreenShootTaker::Folder() + "doubled.png";
    ASSERT_TRUE(engine::FrameRenderer::Screenshot(plain, 1));
    // The scale multiplies the size of the picture: 1280 x 720 at 2 is 2560 x 1440.
    ASSERT_TRUE(engine::FrameRenderer::Screenshot(doubled, 2));
    EXPECT_EQ(PngSize(plain), std::make_pair(1280, 720));
    EXPECT_EQ(PngSize(doubled), std::make_pair(2560, 1440));
    EXPECT_EQ(engine::Screen::width(), 1280) << "the screen keeps its size";
    // At scale 100 the picture would be 128000 x 72000; such a size is refused with false.
    EXPECT_FALSE(engine::FrameRenderer::Screenshot(ScreenShootTaker::Folder() + "huge.png", 100));
    // A width of zero is ignored and the screen keeps its old size.
    engine::Screen::SetResolution(0, 10, false);
    EXPECT_EQ(engine::Screen::width(), 1280);
}

}  // namespace
