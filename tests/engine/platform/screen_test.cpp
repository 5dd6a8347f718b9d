/*
 * Checks the static state behind screen size, density, sleep timeout, safe area and quality level,
 * along with facts about the machine. Screen setters are expected to keep the earlier value and
 * log one error when given bad input, which the fixture counts through a log listener. Because
 * this state outlives a test, the tests that change the screen reset it first, either in the
 * fixture or in their own body.
 */
#include "engine/platform/screen.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/platform/quality_settings.hpp"
#include "engine/platform/system_info.hpp"

namespace {

using engine::Screen;
using engine::SleepTimeout;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::ResetForTests();
        key_ = engine::Log::AddListener([this](const engine::LogMessage& message) {
            if (message.level == engine::LogLevel::Error) ++errors_;
        });
    }
    void TearDown() override {
        // The listener captures the fixture, so it has to go before GoogleTest destroys the
        // fixture object.
        engine::Log::RemoveListener(key_);
        Screen::ResetForTests();
    }
    int errors_ = 0;

private:
    int key_ = 0;
};

TEST_F(ScreenTest, StartsAsALandscapeWindow) {
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_EQ(Screen::dpi(), 96.f);
    EXPECT_EQ(Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
}

TEST_F(ScreenTest, TheBackendReportsSizeAndDensity) {
    Screen::SetSize(1920, 1080);
    Screen::SetDpi(320.f);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Screen::dpi(), 320.f);

    // Four calls, four errors. A size is refused as a whole: 800 is a good width, but it must not
    // be stored when the height is -1.
    Screen::SetSize(0, 600);
    Screen::SetSize(800, -1);
    Screen::SetDpi(0.f);
    // NaN compares false with everything, so a plain test for zero or less would let it through.
    Screen::SetDpi(std::nanf(""));
    EXPECT_EQ(errors_, 4);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Screen::dpi(), 320.f);
}

TEST_F(ScreenTest, SleepTimeoutTakesSecondsOrTheConstants) {
    EXPECT_EQ(SleepTimeout::NeverSleep, -1);
    EXPECT_EQ(SleepTimeout::SystemSetting, -2);
    struct Case {
        int value;
        bool accepted;
    };
    for (Case c : {Case{SleepTimeout::NeverSleep, true}, Case{30, true}, Case{1, true},
                   Case{SleepTimeout::SystemSetting, true}, Case{0, false}, Case{-3, false}}) {
        // Each case starts from 45, a value not in the table, so a refused one is recognised by 45
        // still being there.
        Screen::SetSleepTimeout(45);
        // Taken after the call above, so the difference covers only the value under test.
        int before = errors_;
        Screen::SetSleepTimeout(c.value);
        EXPECT_EQ(Screen::sleepTimeout(), c.accepted ? c.value : 45) << c.value;
        EXPECT_EQ(errors_ - before, c.accepted ? 0 : 1) << c.value;
    }
}

TEST(SystemInfoTest, DescribesThisMachine) {
    EXPECT_GE(engine::SystemInfo::processorCount(), 1);
    EXPECT_GT(engine::SystemInfo::systemMemorySize(), 0);
    EXPECT_GE(engine::SystemInfo::processorFrequency(), 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // It ties the test to Linux.
    EXPECT_EQ(engine::SystemInfo::operatingSystem().rfind("Linux", 0), 0u)
        << engine::SystemInfo::operatingSystem();
    EXPECT_FALSE(engine::SystemInfo::engineName().empty());
    engine::SystemInfo::SetGraphicsMemorySize(512);
    EXPECT_EQ(engine::SystemInfo::graphicsMemorySize(), 512);
    // A negative size is stored as 0; the earlier 512 is not kept.
    engine::SystemInfo::SetGraphicsMemorySize(-5);
    EXPECT_EQ(engine::SystemInfo::graphicsMemorySize(), 0);
}

}  // namespace

namespace {

TEST(ScreenSafeArea, IsTheWholeScreenOnTheDesktopUnlessATestSetsOne) {
    engine::Screen::ResetForTests();
    engine::Screen::SetSize(1920, 1080);
    EXPECT_EQ(engine::Screen::safeArea().width, 1920.f);
    EXPECT_EQ(engine::Screen::safeArea().height, 1080.f);
    // 1920 - 1760 leaves 160, a margin of 80 on the left and on the right.
    engine::Screen::SetSafeAreaForTests(engine::Rect(80.f, 0.f, 1760.f, 1080.f));
    EXPECT_EQ(engine::Screen::safeArea().x, 80.f);
    engine::Screen::ResetForTests();
    EXPECT_EQ(engine::Screen::safeArea().x, 0.f);
}

TEST(QualityLevels, NamesCurrentLevelAndRefusedIndex) {
    engine::QualitySettings::ResetForTests();
    EXPECT_EQ(engine::QualitySettings::count(), static_cast<int>(engine::QualitySettings::names().size()));
    // After a reset the highest level is the current one.
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::count() - 1);
    engine::QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(engine::QualitySettings::names()[engine::QualitySettings::GetQualityLevel()], "Low");
    // An index beyond the list leaves the level at 1 and is not clamped to the last one.
    engine::QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
}

}  // namespace
