// "AudioDemo" played through taps: music from the start, the spoken instruction, the settings
// toggles and the three sound buttons with their click.
#include <gtest/gtest.h>

#include "app_services/audio/audio_toggle.hpp"
#include "demos/audio_demo.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/toggle.hpp"
#include "tests/app_services/audio/audio_fixture.hpp"

namespace {

using Zorv::AudioController;
using Zorv::StreamGroup;

class AudioDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio_test::ResetAudioStatics();
        engine::Screen::SetSize(1920, 1080);  // canvas units are screen pixels
        app::RegisterAudioDemo();
        // The game's start-up brings localization up; here the test does.
        Zorv::LocalizationManager::Initialize(std::make_unique<Zorv::Localization::LocalizationResources>(),
                                              Languages::Language::None);
    }
    void TearDown() override {
        h.Step();
        audio_test::ResetAudioStatics();
    }
    // A point of the 1920 x 1080 layout, from the screen centre.
    void TapAt(float x, float y) { h.Tap({960.f + x, 540.f + y}); }

    static bool Playing(StreamGroup group, const char* clip) { return AudioController::IsSoundPlaying(clip, group); }

    engine::testing::Harness h;
};

TEST_F(AudioDemoTest, SpeaksClicksAndPlaysMusic) {
    h.Start("AudioDemo");
    h.Step();
    EXPECT_TRUE(Playing(StreamGroup::MUSIC, "Music - Menu"));
    EXPECT_FALSE(AudioController::GetGroup(StreamGroup::VOICE)->IsSoundPlayingAny());
    h.RunFor(0.7f);
    EXPECT_TRUE(Playing(StreamGroup::VOICE, "Tap a picture"));

    TapAt(-420.f, -230.f);  // the voice button: the click, then "Great job" (joining nothing: a new line)
    EXPECT_TRUE(Playing(StreamGroup::FX, "Button - Click"));
    EXPECT_TRUE(Playing(StreamGroup::VOICE, "Great job"));

    TapAt(0.f, -230.f);  // the tune: twinkle, pause, twinkle, pause, star
    auto* fx = AudioController::GetGroup(StreamGroup::FX);
    EXPECT_TRUE(fx->IsSoundPlaying("Star", true));
    EXPECT_TRUE(h.RunUntil([&] { return fx->IsSoundPlaying("Star", false); }, 2.f));

    TapAt(420.f, -230.f);
    EXPECT_TRUE(Playing(StreamGroup::VOICE, "Lets fly"));
}

TEST_F(AudioDemoTest, TogglesMuteWhatTheyShow) {
    h.Start("AudioDemo");
    h.Step();
    TapAt(-280.f, 250.f);  // music off
    EXPECT_TRUE(AudioController::GetGroup(StreamGroup::MUSIC)->IsMuted());
    TapAt(-560.f, 250.f);  // all sound off
    EXPECT_TRUE(Zorv::Audio::AudioControllerBase::IsMuted());
    TapAt(-560.f, 250.f);
    EXPECT_FALSE(Zorv::Audio::AudioControllerBase::IsMuted());
    int shown = 0;
    for (auto* toggle : engine::FindObjectsOfType<Zorv::Audio::AudioToggle>()) {
        ++shown;
        EXPECT_EQ(toggle->toggle->isOn(), toggle->ToggleType == Zorv::Audio::AudioToggle::Toggles::Music);
    }
    EXPECT_EQ(shown, 5);  // Android: vibration too
}

TEST_F(AudioDemoTest, VibrationToggleOnlyOnAndroid) {
    ASSERT_TRUE(engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer));
    h.Start("AudioDemo");
    EXPECT_EQ(engine::FindObjectsOfType<Zorv::Audio::AudioToggle>().size(), 4u);
}

}  // namespace
