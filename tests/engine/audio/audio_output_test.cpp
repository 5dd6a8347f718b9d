// Choosing the output: a machine without a sound device falls back to the silent output with one
// warning, and the SDL_mixer output (on SDL's dummy driver here) plays real files without changing
// any timing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_clips.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

class AudioOutputTest : public ::testing::Test {
protected:
    // The audio system goes down while the harness still exists. The variable belongs to the whole
    // process, so it is removed to keep the driver choice out of later tests.
    void TearDown() override {
        AudioSystem::Shutdown();
        unsetenv("SDL_AUDIODRIVER");
    }
    engine::testing::Harness h_;
};

TEST_F(AudioOutputTest, WithoutADeviceTheNullOutputStaysWithOneWarning) {
    // SDL reads the driver name when it opens audio, so it must be set before UseDeviceOutput.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    h_.Start("AudioTest");
    EXPECT_FALSE(AudioSystem::UseDeviceOutput());
    EXPECT_TRUE(AudioSystem::output().isSilent());
    EXPECT_EQ(h_.CountLogs(LogLevel::Warning), 1);
    EXPECT_TRUE(h_.HasLog(LogLevel::Warning, "no sound device"));

    AudioClipPtr clip = AudioClip::Create("tone", 44100, 1, 44100);
    // The source starts at once because playOnAwake is on by default. The tone lasts 44100 / 44100
    // = 1 s, so the 60 steps below play it out even with no device.
    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>(AudioSourceDef{.clip = clip});
    EXPECT_TRUE(source.isPlaying());
    h_.Step(60);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(h_.CountLogs(LogLevel::Error), 0);
}

TEST_F(AudioOutputTest, TheMixerPlaysGeneratedClipsWithTheSameTiming) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    h_.Start("AudioTest");
    ASSERT_TRUE(AudioSystem::UseDeviceOutput());
    EXPECT_FALSE(AudioSystem::output().isSilent());
    GameObject::Create("Main Camera").AddComponent<AudioListener>();

    AudioClipPtr line = AudioClips::Load("MultiLanguage/English/Great job");
    AudioClipPtr click = AudioClips::Load("Button - Click");
    AudioClipPtr music = AudioClips::Load("Music - Menu");
    ASSERT_TRUE(line && click && music);
    auto& voice = GameObject::Create("Voice").AddComponent<AudioSource>(AudioSourceDef{.clip = line});
    auto& loop = GameObject::Create("Music").AddComponent<AudioSource>(
        AudioSourceDef{.clip = music, .volume = 0.3f, .loop = true});
    voice.PlayOneShot(click, 0.5f);
    h_.Step(10);
    // Moves the playing voice, so what is left is half of the line, whatever its length.
    voice.SetTime(line->length() / 2.f);  // a start mid-clip
    loop.Pause();
    h_.Step(5);
    loop.UnPause();
    // The five steps above already count towards that half, since pausing the music does not hold
    // the voice.
    int frames = 5;  // since the start mid-clip
    // The limit of 600 frames, 10 s, ends the loop if the voice never stops.
    while (voice.isPlaying() && frames < 600) {
        h_.Step();
        ++frames;
    }
    float remaining = line->length() - line->length() / 2.f;
    // A line of 1 s would leave 0.5 s, or 30 frames. Two frames of slack allow for rounding to
    // whole frames.
    EXPECT_NEAR(frames / 60.f, remaining, 2.f / 60.f);
    EXPECT_TRUE(loop.isPlaying());
    AudioSystem::UseNullOutput();
    EXPECT_TRUE(loop.isPlaying()) << "switching outputs keeps the playback";
    EXPECT_EQ(h_.CountLogs(LogLevel::Error), 0);
    EXPECT_EQ(h_.CountLogs(LogLevel::Warning), 0);
}

}  // namespace
