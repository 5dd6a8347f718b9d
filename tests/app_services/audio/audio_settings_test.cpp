// Stored audio settings: the master volume and the group volumes and mutes across a restart, the
// ad mute flag, the settings toggles and the click sound, and the facade's group helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_services/audio/audio_toggle.hpp"
#include "app_services/audio/button_click_sound.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/services/java_bridge.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/services/next_frame_call.hpp"
#include "tests/app_services/audio/audio_fixture.hpp"

#pragma clang diagnostic ignored "-Wdeprecated-declarations"

namespace {

using Zorv::AudioController;
using Zorv::StreamGroup;
using Zorv::Audio::AudioControllerBase;
using Zorv::Audio::AudioToggle;
using Zorv::Audio::PlayingSound;
using Toggles = Zorv::Audio::AudioToggle::Toggles;
using AdsInterop = Zorv::ADS::Core::AdsInterop;

class AudioSettingsTest : public audio_test::AudioTest {
protected:
    // What a new run sees: only what was saved to the preference file survives.
    void Restart() {
        h.Step();  // the merged save runs on the next frame
        engine::Prefs::ResetForTests();
        AudioControllerBase::ResetForTests();
        AdsInterop::ResetForTests();
        Zorv::Vibration::ResetForTests();
    }

    // A settings toggle as a scene builder makes one: a UI object with a Toggle and an AudioToggle.
    AudioToggle& MakeToggle(Toggles type) {
        if (!canvas) canvas = &engine::Canvas::Create("Settings");
        auto& rt = engine::RectTransform::Create("Toggle", &canvas->rectTransform());
        rt.gameObject().AddComponent<engine::Image>();
        rt.gameObject().AddComponent<engine::Toggle>().SetIsOnWithoutNotify(false);
        return rt.gameObject().AddComponent<AudioToggle>(type);
    }

    engine::Canvas* canvas = nullptr;
};

TEST_F(AudioSettingsTest, StoredMasterVolumeDecidesTheAdMuteAtStart) {
    struct Case {
        float stored;
        bool muted;
    };
    for (const Case& c : {Case{0.009f, true}, Case{0.01f, false}, Case{1.f, false}}) {
        SCOPED_TRACE(c.stored);
        engine::Prefs::SetFloat("ZORVMainVolume", c.stored);
        engine::Prefs::Save();
        Restart();
        EXPECT_FALSE(AudioControllerBase::IsMuted());  // first use: reads the store
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.stored);
        EXPECT_EQ(AdsInterop::muteSounds(), c.muted);
    }
}

TEST_F(AudioSettingsTest, MasterVolumeIsStoredAndSavedOnlyWhenAsked) {
    h.Step();  // saves asked for by the start-up
    const int saves = Zorv::NextFrameCall::prefsSaveCount();
    AudioControllerBase::SetVolume(0.5f, false);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.5f);
    EXPECT_FALSE(engine::Prefs::HasKey("ZORVMainVolume"));
    EXPECT_FALSE(AdsInterop::muteSounds());
    h.Step();
    EXPECT_EQ(Zorv::NextFrameCall::prefsSaveCount(), saves);

    AudioControllerBase::Mute(true, true);
    EXPECT_TRUE(AudioControllerBase::IsMuted());
    EXPECT_TRUE(AdsInterop::muteSounds());
    Restart();
    EXPECT_EQ(Zorv::NextFrameCall::prefsSaveCount(), saves + 1);
    EXPECT_TRUE(AudioControllerBase::IsMuted());  // still in force after a restart
    EXPECT_TRUE(AdsInterop::muteSounds());
}

TEST_F(AudioSettingsTest, GroupVolumesAndMutesAcrossARestart) {
    auto& fx = Group(StreamGroup::FX);
    PlayingSound sound = AudioController::PlaySound("long", StreamGroup::FX, 0.5f, true);
    auto stream = fx.FindPlaying("long");
    std::vector<std::pair<float, float>> told;  // (effective volume, Volume read inside the listener)
    fx.OnGroupVolumeChanged += engine::Delegate<void(float)>::Lambda([&](float v) { told.push_back({v, fx.Volume()}); });

    fx.SetVolume(0.5f, true);
    EXPECT_FLOAT_EQ(stream->src->volume(), 0.8f * 0.5f * 0.5f);
    EXPECT_EQ(told, (std::vector<std::pair<float, float>>{{0.4f, 1.f}}));  // the listener sees the old volume
    AudioController::SetStreamsVolume(StreamGroup::VOICE, 0.25f);          // not stored
    AudioController::MuteStreams(StreamGroup::MUSIC, true, true);           // stored
    AudioController::MuteStreams(StreamGroup::FX, true, false);             // this run only
    EXPECT_TRUE(stream->src->mute());
    EXPECT_EQ(engine::Prefs::GetInt("zorvgroupmutedMUSIC"), 1);

    Restart();
    EXPECT_FLOAT_EQ(AudioController::GetGroupVolume(StreamGroup::FX), 0.5f);
    EXPECT_FLOAT_EQ(AudioController::GetGroupVolume(StreamGroup::VOICE), 1.f);
    EXPECT_TRUE(AudioController::GetGroup(StreamGroup::MUSIC)->IsMuted());
    EXPECT_FALSE(AudioController::GetGroup(StreamGroup::FX)->IsMuted());
    // A stored mute flag other than 1 reads as not muted.
    engine::Prefs::SetInt("zorvgroupmutedVOICE", 2);
    AudioControllerBase::ResetForTests();
    EXPECT_FALSE(AudioController::GetGroup(StreamGroup::VOICE)->IsMuted());
    // New sounds take the group's mute.
    EXPECT_TRUE(Group(StreamGroup::MUSIC).elements.empty());
    AudioControllerBase::PlayMusic("tune");
    EXPECT_TRUE(Group(StreamGroup::MUSIC).elements.front()->src->mute());
}

TEST_F(AudioSettingsTest, SoundsAndMusicVolumesReachTheirGroups) {
    AudioControllerBase::SetSoundsVolume(0.3f, false);
    EXPECT_FLOAT_EQ(AudioController::GetGroupVolume(StreamGroup::FX), 0.3f);
    EXPECT_FLOAT_EQ(AudioController::GetGroupVolume(StreamGroup::VOICE), 0.3f);
    EXPECT_FLOAT_EQ(AudioController::GetGroupVolume(StreamGroup::MUSIC), 1.f);
    AudioControllerBase::SetMusicVolume(0.2f, true);
    EXPECT_FLOAT_EQ(AudioController::GetGroupVolume(StreamGroup::MUSIC), 0.2f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("zorvgroupvolumeMUSIC", 1.f), 0.2f);
    AudioController::SetStreamsVolume(0.6f, true);  // deprecated forms
    AudioController::SetStreamsVolume(0.7f, StreamGroup::FX);
    EXPECT_FLOAT_EQ(AudioController::GetStreamVolume(StreamGroup::MUSIC), 0.6f);
    EXPECT_FLOAT_EQ(AudioController::GetGroupVolume(StreamGroup::FX), 0.7f);
    AudioController::EnableMusic(false);
    EXPECT_TRUE(AudioController::GetGroup(StreamGroup::MUSIC)->IsMuted());
    EXPECT_EQ(engine::Prefs::GetInt("zorvgroupmutedMUSIC"), 1);
    // The old helper answers with MUSIC's flag for music-like groups and FX's for the others.
    EXPECT_FALSE(Zorv::Audio::Common::IsGroupSettingsMuted(StreamGroup::VOICE));
    AudioController::MuteStreams(StreamGroup::FX, true, false);
    EXPECT_TRUE(Zorv::Audio::Common::IsGroupSettingsMuted(StreamGroup::VOICE));
    EXPECT_TRUE(Zorv::Audio::Common::IsMusicLikeGroup(StreamGroup::MUSIC));
    EXPECT_TRUE(Zorv::Audio::Common::IsSoloGroup(StreamGroup::MUSIC));
    EXPECT_FALSE(Zorv::Audio::Common::IsSoloGroup(StreamGroup::FX));
}

// Opening a settings screen shows the stored state and acts on nothing.
TEST_F(AudioSettingsTest, TogglesShowTheStoredStateWithoutActing) {
    ASSERT_TRUE(engine::Application::SetPlatform(engine::RuntimePlatform::Android));
    AudioControllerBase::SetVolume(0.f, true);
    AudioController::MuteStreams(StreamGroup::MUSIC, true, false);
    Zorv::Vibration::SetEnabled(false, true);
    h.Step();
    const int saves = Zorv::NextFrameCall::prefsSaveCount();
    struct Case {
        Toggles type;
        bool on;
    };
    for (const Case& c : {Case{Toggles::Sounds, true}, Case{Toggles::Music, true}, Case{Toggles::Voice, false},
                          Case{Toggles::FX, false}, Case{Toggles::Vibro, true}}) {
        AudioToggle& toggle = MakeToggle(c.type);
        EXPECT_TRUE(toggle.gameObject().activeSelf()) << static_cast<int>(c.type);
        EXPECT_EQ(toggle.toggle->isOn(), c.on) << static_cast<int>(c.type);
        EXPECT_TRUE(toggle.active);
    }
    h.Step();
    EXPECT_EQ(Zorv::NextFrameCall::prefsSaveCount(), saves);
    EXPECT_TRUE(AudioControllerBase::IsMuted());
    EXPECT_TRUE(AudioController::GetGroup(StreamGroup::MUSIC)->IsMuted());
    EXPECT_FALSE(Zorv::Vibration::IsEnabled());
}

TEST_F(AudioSettingsTest, TogglesActOnThePlayersChanges) {
    ASSERT_TRUE(engine::Application::SetPlatform(engine::RuntimePlatform::Android));
    AudioToggle& fx = MakeToggle(Toggles::FX);
    AudioToggle& sounds = MakeToggle(Toggles::Sounds);
    AudioToggle& vibro = MakeToggle(Toggles::Vibro);
    AudioToggle& voice = MakeToggle(Toggles::Voice);
    PlayingSound effect = AudioController::PlaySound("long", StreamGroup::FX, 1.f, true);

    fx.toggle->SetIsOn(true);
    EXPECT_TRUE(Group(StreamGroup::FX).elements.front()->src->mute());  // effects muted at once
    sounds.toggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.f);
    vibro.toggle->SetIsOn(true);
    EXPECT_FALSE(Zorv::Vibration::IsEnabled());
    voice.toggle->SetIsOn(true);
    EXPECT_TRUE(AudioController::GetGroup(StreamGroup::VOICE)->IsMuted());

    // After a restart: effects and voice play again (run-only), the master stays at 0 and
    // vibration stays off (stored).
    Restart();
    EXPECT_FALSE(AudioController::GetGroup(StreamGroup::FX)->IsMuted());
    EXPECT_FALSE(AudioController::GetGroup(StreamGroup::VOICE)->IsMuted());
    EXPECT_TRUE(AudioControllerBase::IsMuted());
    EXPECT_FALSE(Zorv::Vibration::IsEnabled());

    sounds.toggle->SetIsOn(false);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.f);
    EXPECT_FALSE(AdsInterop::muteSounds());
}

TEST_F(AudioSettingsTest, VibroToggleShowsOnlyOnAndroidAndTheOldMusicToggleNever) {
    struct Case {
        engine::RuntimePlatform platform;
        Toggles type;
        bool shown;
    };
    for (const Case& c : {Case{engine::RuntimePlatform::Android, Toggles::Vibro, true},
                          Case{engine::RuntimePlatform::IPhonePlayer, Toggles::Vibro, false},
                          Case{engine::RuntimePlatform::LinuxPlayer, Toggles::Vibro, false},
                          Case{engine::RuntimePlatform::Editor, Toggles::Vibro, false},
                          Case{engine::RuntimePlatform::Android, Toggles::MusicDeprecated, false}}) {
        SCOPED_TRACE(std::string(engine::PlatformName(c.platform)) + " " + std::to_string(static_cast<int>(c.type)));
        ASSERT_TRUE(engine::Application::SetPlatform(c.platform));
        AudioToggle& toggle = MakeToggle(c.type);
        EXPECT_EQ(toggle.gameObject().activeSelf(), c.shown);
        // A shown toggle is hooked to its Toggle: the player's change acts.
        EXPECT_EQ(static_cast<bool>(toggle.toggle), c.shown);
    }
}

TEST_F(AudioSettingsTest, ClickSoundPlaysInFxThroughAPauseAndVibrates) {
    ASSERT_TRUE(engine::Application::SetPlatform(engine::RuntimePlatform::Android));
    std::vector<std::int64_t> pulses;
    engine::JavaBridge::Register(engine::JavaBridge::kVibrationClass, "Vibrate", [&](const engine::JavaArgs& args) {
        pulses.push_back(std::get<std::int64_t>(args.at(0)));
        return engine::JavaValue{};
    });
    engine::GameObject& button = engine::GameObject::Create("Button");
    auto& click = button.AddComponent<Zorv::ButtonClickSound>();
    button.AddComponent<Zorv::ButtonClickSound>();  // at most one per object
    h.Step();
    EXPECT_EQ(button.GetComponents<Zorv::ButtonClickSound>().size(), 1u);
    AudioControllerBase::Pause(true);
    click.Play();
    auto& fx = Group(StreamGroup::FX);
    ASSERT_EQ(fx.elements.size(), 1u);
    EXPECT_EQ(fx.elements.front()->GetClipName(), "Button - Click");
    EXPECT_TRUE(fx.elements.front()->src->ignoreListenerPause());
    EXPECT_EQ(FramesUntil([&] { return !fx.IsSoundPlayingAny(); }), 7);  // 0.1 s plays on through the pause
    EXPECT_EQ(pulses, (std::vector<std::int64_t>{20}));

    // A click name that is not found plays nothing; the pulse still follows.
    Zorv::ZorvSettingsData settings;
    settings.click_btn_sound = "No such click";
    Zorv::ZorvSettings::SetForTests(settings);
    click.Play();
    EXPECT_FALSE(fx.IsSoundPlayingAny());
    EXPECT_EQ(pulses.size(), 2u);
    engine::JavaBridge::ResetForTests();
}

TEST_F(AudioSettingsTest, NameListWithAnIntervalPausesBeforeEveryClip) {
    bool completed = false;
    PlayingSound sound = AudioController::PlaySound({"a", "b"}, StreamGroup::VOICE, 0.5f, 1.f, false);
    sound.OnComplete([&] { completed = true; });
    auto& voice = Group(StreamGroup::VOICE);
    std::vector<std::pair<std::string, int>> runs;
    for (int n = 0; n < 300 && voice.IsSoundPlayingAny(); ++n) {
        const auto& s = voice.elements.front();
        const std::string state = s->src->isPlaying() ? s->GetClipName() : "-";
        if (runs.empty() || runs.back().first != state) runs.push_back({state, 0});
        ++runs.back().second;
        h.Step();
    }
    // 0.5 s, a (started by the sequence: a frame less), 0.5 s plus the frame that sees a's end, b.
    EXPECT_EQ(runs, (std::vector<std::pair<std::string, int>>{{"-", 30}, {"a", 29}, {"-", 31}, {"b", 14}, {"-", 1}}));
    EXPECT_TRUE(completed);
}

}  // namespace
