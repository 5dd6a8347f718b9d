// The testers' overlay: the status text and its frame-rate colours, what the error counter records,
// the time-scale slider, the error log view and the UI input, dragging, and drawing through the GUI.
#include <gtest/gtest.h>

#include <string>

#include "app_services/audio/audio_controller.hpp"
#include "app_services/audio/audio_stream_container.hpp"
#include "app_services/devpanel/test_helper.hpp"
#include "engine/ui/event_system.hpp"
#include "tests/app_services/devpanel/devpanel_fixture.hpp"

namespace {

using devpanel_test::DevPanelTest;
using Helper = Zorv::HiddenInformation::TestHelper;

class TestHelperTest : public DevPanelTest {
public:
    // The overlay goes on the service container's object, the same place where the panel's "Test
    // Helper" switch puts it.
    Helper& Add() { return Zorv::ServiceContainer::AddComponent<Helper>(); }
};

// The rate is cut down to a whole number, not rounded: a frame of 1/14.5 s reads 14 and one of
// 1/49.5 s reads 49. The cases show red at 12 and 14, orange at 30 and 49, and no colour at 60.
TEST_F(TestHelperTest, FrameRateColoursAndTheStatusLines) {
    Helper& helper = Add();
    const struct {
        float delta;
        const char* tail;
    } cases[] = {
        {1.f / 12.f, "<color=red> FPS: 12</color>"},
        {1.f / 30.f, "<color=orange> FPS: 30</color>"},
        {1.f / 60.f, " FPS: 60"},
        {1.f / 14.5f, "<color=red> FPS: 14</color>"},
        {1.f / 49.5f, "<color=orange> FPS: 49</color>"},
    };
    float now = 100.f;
    for (const auto& c : cases) {
        helper.MeasureFrameRate(now, c.delta);
        // The text is renewed at most once a second, so each case moves the clock on by 1.5 s;
        // with a smaller move the previous case's text would still stand.
        now += 1.5f;
        const std::string& text = helper.totalSystemInfo;
        const std::string tail = c.tail;
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
        // The colour wraps the frame rate only, and only below 50.
        EXPECT_EQ(text.find("<color"), tail[0] == '<' ? text.size() - tail.size() : std::string::npos) << text;
    }
    const std::string& text = helper.totalSystemInfo;
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the scene line.
    EXPECT_EQ(text.rfind("Scene: <b>Game</b> : ", 0), 0u) << text;
    EXPECT_NE(text.find("\nInter: Loading (Count 0) "), std::string::npos) << text;
    EXPECT_NE(text.find("\nBanner: HIDDEN (Total 0 sec)"), std::string::npos) << text;
    EXPECT_NE(text.find("\nTime: 00:0"), std::string::npos) << text;
}

// A frame time of zero has no rate to compute, so the last one, 30, is kept. The measurement still
// counts as made: the next is due at 52 + 1 = 53, which is why the call at 52.5 changes nothing.
TEST_F(TestHelperTest, AFrameThatTookNoTimeKeepsTheLastRate) {
    Helper& helper = Add();
    helper.MeasureFrameRate(50.f, 1.f / 30.f);
    ASSERT_EQ(helper.lastFPS, 30);
    helper.MeasureFrameRate(52.f, 0.f);
    EXPECT_EQ(helper.lastFPS, 30);
    EXPECT_FLOAT_EQ(helper.nextUpdateTime, 53.f);
    // Within the second nothing is measured.
    helper.MeasureFrameRate(52.5f, 1.f / 60.f);
    EXPECT_EQ(helper.lastFPS, 30);
}

TEST_F(TestHelperTest, ErrorsAreCountedWithAtMostThreeTraceLinesAndWarningsAreNot) {
    Helper& helper = Add();
    engine::Log::Warning("just a warning");
    engine::Log::Info("just a note");
    EXPECT_EQ(helper.errorsCount, 0);
    std::string trace;
    // Ten trace lines with blank lines between them: the expected entry keeps the first three that
    // have text and drops the blanks, so a long trace cannot fill the log.
    for (int i = 0; i < 10; ++i) trace += "at frame " + std::to_string(i) + "\n\n";
    engine::Log::Exception("BoomError", "it broke", trace);
    EXPECT_EQ(helper.errorsCount, 1);
    EXPECT_EQ(helper.errorsList, "-- BoomError: it broke\n > at frame 0\n > at frame 1\n > at frame 2\n\n");
    engine::Log::Error(std::string(120, 'x'));  // 120 / 55: two extra lines
    EXPECT_EQ(helper.errorsCount, 2);
    EXPECT_EQ(helper.additionalLine, 2);
    // Two frames with the overlay running must not raise the count, as they would if drawing it
    // logged errors of its own.
    h.Step(2);
    EXPECT_EQ(helper.errorsCount, 2);
}

// The slider value is limited to 6, cut down to a whole number and halved: 3.7 becomes 3 and gives
// 1.5, 5.99 becomes 5 and gives 2.5, and 9 is held at 6 and gives 3.
TEST_F(TestHelperTest, TheSliderStepsByHalvesAndTellsTheSoundGroupsOnce) {
    Helper& helper = Add();
    const struct {
        float value;
        float scale;
    } cases[] = {{6.f, 3.f}, {0.f, 0.f}, {3.7f, 1.5f}, {2.2f, 1.f}, {5.99f, 2.5f}, {9.f, 3.f}};
    for (const auto& c : cases) {
        helper.MoveTimeScaleSlider(c.value);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scale) << c.value;
    }
    EXPECT_TRUE(helper.firstChange);
    for (Zorv::StreamGroup group : {Zorv::StreamGroup::FX, Zorv::StreamGroup::VOICE, Zorv::StreamGroup::MUSIC}) {
        auto* container = Zorv::AudioController::GetGroup(group);
        ASSERT_NE(container, nullptr);
        EXPECT_TRUE(container->HandleTimeScale()) << static_cast<int>(group);
        // The flag is cleared by hand, so that a second notice from the next slider move would
        // show up as true again.
        container->HandleTimeScale(false);
    }
    // This move also sets the scale to 0.5, the value that must still stand after the overlay is
    // destroyed.
    helper.MoveTimeScaleSlider(1.f);  // told once only
    for (Zorv::StreamGroup group : {Zorv::StreamGroup::FX, Zorv::StreamGroup::VOICE, Zorv::StreamGroup::MUSIC}) {
        EXPECT_FALSE(Zorv::AudioController::GetGroup(group)->HandleTimeScale());
    }
    // The scale stays when the overlay goes.
    engine::Destroy(helper);
    h.Step(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(TestHelperTest, TheErrorLogTurnsTheUiInputOffWhileOpen) {
    Helper& helper = Add();
    engine::Log::Error("first");
    engine::Log::Error("second");
    h.Step(1);
    // The pointer is kept from before the log opens, because current() returns null while the
    // event system is disabled and could not be used to check that it is enabled again.
    engine::EventSystem* events = engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    helper.PressErrorsButton();
    EXPECT_TRUE(helper.openErrorsLog);
    EXPECT_EQ(helper.errorContent, "-- first\n\n-- second\n\n");
    EXPECT_FALSE(events->enabled());
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
    EXPECT_GT(helper.errorContentRect.height, 0.f);
    // The view opens scrolled to the end of the content, where the newest errors are, since
    // entries are appended in order of arrival.
    EXPECT_FLOAT_EQ(helper.scrollPosition.y, helper.errorContentRect.height);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "Font size = "));
    h.Step(2);  // the log view draws
    helper.CloseErrorsLog();
    EXPECT_FALSE(helper.openErrorsLog);
    EXPECT_TRUE(helper.errorContent.empty());
    EXPECT_TRUE(events->enabled());
}

TEST_F(TestHelperTest, DraggingTheMainButtonMovesTheSliderAndTheErrorButtonWithIt) {
    Helper& helper = Add();
    h.Step(1);
    // On this screen the button is at (12.8, 360) and measures 83.2 x 43.2. It is copied before
    // the drag, because the checks below need the old position after mainBtnRect has moved.
    const engine::Rect start = helper.mainBtnRect;
    EXPECT_FLOAT_EQ(start.x, 0.01f * 1280.f);
    EXPECT_FLOAT_EQ(start.y, 0.5f * 720.f);
    EXPECT_FLOAT_EQ(start.width, 0.065f * 1280.f);
    EXPECT_FLOAT_EQ(start.height, 0.06f * 720.f);
    // GUI y runs down from the top; screen points run up from the bottom.
    const engine::Vector2 grab{start.x + 10.f, 720.f - (start.y + 10.f)};
    // Dragging 100 down in screen points raises the GUI y by 100, hence the minus here and the
    // plus in the check.
    h.Drag(grab, grab + engine::Vector2{200.f, -100.f}, 0.3f);
    EXPECT_NEAR(helper.mainBtnRect.x, start.x + 200.f, 0.5f);
    EXPECT_NEAR(helper.mainBtnRect.y, start.y + 100.f, 0.5f);
    EXPECT_FALSE(helper.drag);
    // The slider and error button rectangles are worked out from the main button: 1.1 widths
    // (91.52) to the right for the slider, one height and 3 pixels below for the error button.
    EXPECT_NEAR(helper.SliderRect().x, helper.mainBtnRect.x + 1.1f * start.width, 0.5f);
    EXPECT_NEAR(helper.ErrorsButtonRect().y, helper.mainBtnRect.y + start.height + 3.f, 0.5f);
}

TEST_F(TestHelperTest, TheMainButtonDrawnByTheGuiHidesAndShowsTheStatus) {
    Helper& helper = Add();
    h.Step(2);
    EXPECT_TRUE(helper.stylesMade);
    // 0.06 x 720 / 2 = 21.6, cut down to a font size of 21.
    EXPECT_EQ(helper.btnFontSize, static_cast<int>(0.06f * 720.f / 2.f));
    ASSERT_TRUE(helper.open);
    const engine::Rect r = helper.mainBtnRect;
    // The button's middle is at GUI (54.4, 381.6), which is screen point (54.4, 338.4) once y is
    // turned over.
    const engine::Vector2 centre{r.x + r.width / 2.f, 720.f - (r.y + r.height / 2.f)};
    h.Tap(centre);
    h.Step(1);
    EXPECT_FALSE(helper.open);
    h.Tap(centre);
    h.Step(1);
    EXPECT_TRUE(helper.open);
}

TEST_F(TestHelperTest, InterstitialsAndRewardedShowsAreCounted) {
    Helper& helper = Add();
    // The events are raised directly, without showing an ad. Both kinds add to the same counter,
    // so one of each gives 2.
    Zorv::AdsManager::OnInterstitialShown().Invoke();
    Zorv::AdsManager::OnRewardedShown().Invoke();
    EXPECT_EQ(helper.interShownCount, 2);
    engine::Destroy(helper);
    h.Step(1);
    // With the overlay gone this event must find no listener left from it; one that stayed would
    // run on a destroyed component.
    Zorv::AdsManager::OnInterstitialShown().Invoke();
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error), 0);
}

}  // namespace
