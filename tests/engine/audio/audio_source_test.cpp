// AudioSource timing with the null output: a clip plays for its real length in frames, scaled by
// |pitch|, held by pauses, and a natural end leaves the source stopped at position 0.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

constexpr int kFrequency = 44100;

// The clip is only a name and a length: 2.5 s become 110250 samples on one channel. That is enough
// here, because the null output plays nothing.
AudioClipPtr ClipOf(float seconds, const char* name = "clip") {
    return AudioClip::Create(name, static_cast<std::int64_t>(seconds * kFrequency), 1, kFrequency);
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        h_.Start("AudioTest");
        // Pause and volume of the listener are static and outlast a test, so each test starts from
        // known values.
        AudioListener::SetPause(false);
        AudioListener::SetVolume(1.f);
    }

    AudioSource& MakeSource(AudioSourceDef def) {
        // Playing on awake is the default, so it is switched off here to let each test choose the
        // frame on which sound starts.
        def.playOnAwake = false;
        return GameObject::Create("Speaker").AddComponent<AudioSource>(def);
    }

    // Frames until the source stops (limit: 10 000).
    int FramesUntilStopped(const AudioSource& source) {
        int frames = 0;
        // The limit ends the wait for a source that loops or is held and would never stop.
        while (source.isPlaying() && frames < 10000) {
            h_.Step();
            ++frames;
        }
        return frames;
    }

    engine::testing::Harness h_;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthDividedByPitch) {
    struct Case {
        float pitch;
        int frames;  // at 60 frames per second for a 2.5 s clip
    };
    // Frames are 2.5 s times 60 divided by the size of the pitch: 150 / 2 = 75 and 150 / 0.5 =
    // 300. A negative pitch counts by its size, so -2 also gives 75.
    const std::vector<Case> cases = {{1.f, 150}, {2.f, 75}, {0.5f, 300}, {-2.f, 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioSource& source = MakeSource({.clip = ClipOf(2.5f), .pitch = c.pitch});
        source.Play();
        EXPECT_TRUE(source.isPlaying());
        EXPECT_EQ(FramesUntilStopped(source), c.frames);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(source.timeSamples(), 0);
        EXPECT_EQ(source.time(), 0.f);
    }
}

TEST_F(AudioSourceTest, PositionFollowsTheUnscaledClock) {
    AudioSource& source = MakeSource({.clip = ClipOf(2.5f), .pitch = 1.f});
    // The scale is global, so it is put back at the end of the test.
    Time::SetTimeScale(0.f);  // a stopped game clock does not stop sound
    source.Play();
    h_.Step(60);
    EXPECT_NEAR(source.time(), 1.f, 1e-4f);
    // One second is 44100 samples. One sample of slack allows for the rounding of 60 added frame
    // times.
    EXPECT_NEAR(static_cast<double>(source.timeSamples()), kFrequency, 1.0);
    source.SetPitch(0.f);
    h_.Step(600);
    EXPECT_TRUE(source.isPlaying()) << "pitch 0 holds the sound";
    EXPECT_NEAR(source.time(), 1.f, 1e-4f);
    source.SetPitch(1.5f);
    // 20 frames at pitch 1.5 add 20 / 60 * 1.5 = 0.5 s to the position held at 1 s.
    h_.Step(20);
    EXPECT_NEAR(source.time(), 1.5f, 1e-4f);
    Time::SetTimeScale(1.f);
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndStopReturnsToTheStart) {
    AudioSource& source = MakeSource({.clip = ClipOf(2.5f)});
    source.Play();
    h_.Step(30);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    // The pause is far longer than the clip, so time that leaked through would show at once.
    h_.Step(300);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    // The clip was paused at 0.5 s, so 2 s are left, which is 120 frames.
    EXPECT_EQ(FramesUntilStopped(source), 120);

    source.Play();
    h_.Step(30);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.timeSamples(), 0);
    // Stepping on shows that the stopped source stays at 0 and does not go on counting.
    h_.Step(5);
    EXPECT_EQ(source.timeSamples(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsAPlayingClipAndResumesAPausedOne) {
    AudioSource& source = MakeSource({.clip = ClipOf(2.5f)});
    source.Play();
    h_.Step(60);
    // Play on a source that is playing starts over from 0, while Play after Pause below goes on
    // from 0.5 s.
    source.Play();
    EXPECT_EQ(source.timeSamples(), 0);
    h_.Step(30);
    source.Pause();
    source.Play();
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
    source.Stop();
    // A position written while stopped is where the next Play begins: from 2 s of 2.5 s, 30 frames
    // are left.
    source.SetTime(2.f);
    source.Play();
    EXPECT_EQ(FramesUntilStopped(source), 30);
}

TEST_F(AudioSourceTest, PositionWritesStayInsideTheClip) {
    AudioSource& source = MakeSource({.clip = ClipOf(1.f)});
    struct Case {
        float seconds;
        std::int64_t samples;
    };
    // A negative time goes to 0, and one past the end goes to the last sample, 44099, because
    // 44100 would already lie outside the clip.
    const std::vector<Case> cases = {{0.25f, 11025}, {-3.f, 0}, {7.f, kFrequency - 1}};
    for (const Case& c : cases) {
        source.SetTime(c.seconds);
        EXPECT_EQ(source.timeSamples(), c.samples) << c.seconds;
    }
    source.SetTimeSamples(22050);
    EXPECT_FLOAT_EQ(source.time(), 0.5f);
    // With no clip there is no length to measure against, so the position stays 0 and Play has no
    // effect.
    AudioSource& empty = MakeSource({});
    empty.SetTime(1.f);
    empty.Play();
    EXPECT_EQ(empty.time(), 0.f);
    EXPECT_FALSE(empty.isPlaying()) << "nothing to play without a clip";
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAround) {
    AudioSource& source = MakeSource({.clip = ClipOf(1.f), .loop = true});
    source.Play();
    // 195 frames are 3.25 s, so the clip of 1 s has wrapped three times and stands at 0.25 s.
    h_.Step(60 * 3 + 15);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.25f, 1e-3f);
    source.SetLoop(false);
    // Looping can be turned off in the middle of a pass. The pass is played to its end: 0.75 s, or
    // 45 frames.
    EXPECT_EQ(FramesUntilStopped(source), 45);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsSourcesThatDoNotIgnoreIt) {
    AudioSource& held = MakeSource({.clip = ClipOf(2.5f)});
    AudioSource& free = MakeSource({.clip = ClipOf(2.5f), .ignoreListenerPause = true});
    held.Play();
    free.Play();
    h_.Step(30);
    AudioListener::SetPause(true);
    // The free source gains this whole second, from 0.5 to 1.5 s, while the held one stays at 0.5
    // s.
    h_.Step(60);
    EXPECT_NEAR(held.time(), 0.5f, 1e-4f);
    EXPECT_TRUE(held.isPlaying()) << "a held source still counts as playing";
    EXPECT_NEAR(free.time(), 1.5f, 1e-4f);
    AudioSource& late = MakeSource({.clip = ClipOf(1.f)});
    // Play is accepted during the pause, but the position does not move until the pause ends.
    late.Play();
    h_.Step(30);
    EXPECT_EQ(late.timeSamples(), 0) << "a source started during the pause waits for its end";
    EXPECT_NEAR(free.time(), 2.f, 1e-4f);
    EXPECT_NEAR(held.time(), 0.5f, 1e-4f);
    AudioListener::SetPause(false);
    // The free source stands at 2 s and needs 30 frames more. The held one moves along during
    // these frames from 0.5 to 1 s, which leaves 1.5 s, or 90 frames. By then 120 frames have
    // passed, twice what the late clip of 1 s needs.
    EXPECT_EQ(FramesUntilStopped(free), 30);
    EXPECT_EQ(FramesUntilStopped(held), 90);
    EXPECT_FALSE(late.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndFollowTheSource) {
    AudioSource& source = MakeSource({.clip = ClipOf(2.f)});
    AudioClipPtr blip = ClipOf(0.5f, "blip");
    source.PlayOneShot(blip);
    source.PlayOneShot(blip);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.timeSamples(), 0) << "one-shots leave the clip's position alone";
    // Both blips last 0.5 s and sound together, so the source is busy for 30 frames. Played one
    // after the other they would take 60.
    EXPECT_EQ(FramesUntilStopped(source), 30);

    source.Play();
    h_.Step(10);
    // Here the clip and a one-shot are both sounding, and one Stop has to end both.
    source.PlayOneShot(blip, 0.5f);
    source.Stop();
    EXPECT_FALSE(source.isPlaying()) << "Stop ends one-shots too";
    EXPECT_EQ(AudioSystem::playingSources(), 0);

    h_.ClearLogs();
    // A null clip is reported as an error that names the method.
    source.PlayOneShot(nullptr);
    EXPECT_TRUE(h_.HasLog(LogLevel::Error, "PlayOneShot"));
}

TEST_F(AudioSourceTest, PlayOnAwakeActsOnTheFirstActivationOnly) {
    GameObject& object = GameObject::Create("Music");
    AudioSource& source = object.AddComponent<AudioSource>(AudioSourceDef{.clip = ClipOf(2.f), .playOnAwake = true});
    EXPECT_TRUE(source.isPlaying());
    h_.Step(10);
    // Deactivating uses up nothing that could be resumed: the position goes back to 0, and the
    // second activation does not start the clip again.
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying()) << "deactivation stops the source";
    EXPECT_EQ(source.timeSamples(), 0);
    object.SetActive(true);
    EXPECT_FALSE(source.isPlaying());

    GameObject& asleep = GameObject::Create("Asleep");
    asleep.SetActive(false);
    // The settings leave playOnAwake at its default. On an inactive object the start waits for the
    // first activation.
    AudioSource& later = asleep.AddComponent<AudioSource>(AudioSourceDef{.clip = ClipOf(2.f)});
    EXPECT_FALSE(later.isPlaying());
    asleep.SetActive(true);
    EXPECT_TRUE(later.isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlay) {
    AudioSource& source = MakeSource({.clip = ClipOf(1.f)});
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(ClipOf(0.2f));
    EXPECT_FALSE(source.isPlaying());
    // One warning comes from Play and one from PlayOneShot.
    EXPECT_EQ(h_.CountLogs(LogLevel::Warning), 2);
    source.SetEnabled(true);
    source.Play();
    h_.Step(6);
    // Disabling in the middle of a clip acts like Stop, with the position back at 0, and not like
    // Pause.
    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.timeSamples(), 0);
}

TEST_F(AudioSourceTest, SettingsAreClampedOrRefused) {
    // The volume in the settings passes through the same limits as SetVolume, so 3 is read back as
    // 1.
    AudioSourceDef loud;
    loud.volume = 3.f;
    AudioSource& source = MakeSource(loud);
    EXPECT_EQ(source.volume(), 1.f);
    struct Case {
        float written;
        float read;
    };
    for (const Case& c : std::vector<Case>{{0.25f, 0.25f}, {-1.f, 0.f}, {1.5f, 1.f}}) {
        source.SetVolume(c.written);
        EXPECT_EQ(source.volume(), c.read) << c.written;
    }
    // A value that is not finite is refused with an error and the old one stays: volume 1 from the
    // last case above, and pitch 1, which was never changed.
    source.SetVolume(std::nanf(""));
    source.SetPitch(std::numeric_limits<float>::infinity());
    EXPECT_EQ(source.volume(), 1.f);
    EXPECT_EQ(source.pitch(), 1.f);
    EXPECT_EQ(h_.CountLogs(LogLevel::Error), 2);
    AudioListener::SetVolume(-2.f);
    EXPECT_EQ(AudioListener::volume(), 0.f);
    AudioListener::SetVolume(4.f);
    EXPECT_EQ(AudioListener::volume(), 1.f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheSource) {
    AudioSource& source = MakeSource({.clip = ClipOf(2.f)});
    source.Play();
    h_.Step(10);
    // Setting the clip it already has must not interrupt the sound. The new clip below stops it
    // and sets the position to 0.
    source.SetClip(source.clip());
    EXPECT_TRUE(source.isPlaying()) << "the same clip changes nothing";
    source.SetClip(ClipOf(3.f));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.timeSamples(), 0);
}

TEST_F(AudioSourceTest, ACopyTakesTheSettingsButNotThePlayback) {
    AudioSource& source = MakeSource({.clip = ClipOf(2.f), .volume = 0.5f, .pitch = 1.25f, .loop = true});
    source.Play();
    h_.Step(10);
    // Copied while the source is playing, so a copy that took over the playback would show it in
    // isPlaying or in the position.
    AudioSource& copy = Instantiate(source);
    EXPECT_EQ(copy.clip(), source.clip());
    EXPECT_EQ(copy.volume(), 0.5f);
    EXPECT_EQ(copy.pitch(), 1.25f);
    EXPECT_TRUE(copy.loop());
    EXPECT_FALSE(copy.isPlaying());
    EXPECT_EQ(copy.timeSamples(), 0);
    Destroy(source.gameObject());
    // The frame lets the destruction take effect before the playing sources are counted.
    h_.Step();
    EXPECT_EQ(AudioSystem::playingSources(), 0);
}

// An output that remembers what it was told, to check what would be heard.
struct VoiceRecord {
    std::string clip;
    float gain = 0.f;
    bool paused = false;
    bool loop = false;
    double position = 0.0;
};

// Writes into a map that belongs to the test, because the audio system takes ownership of the
// output itself. The map must outlive the output, which holds only a reference. A stopped voice is
// erased, so the size of the map is the number of voices now sounding.
class RecordingOutput final : public AudioOutput {
public:
    explicit RecordingOutput(std::map<VoiceId, VoiceRecord>& voices) : voices_(voices) {}
    const char* name() const override { return "recording"; }
    bool isSilent() const override { return false; }
    void StartVoice(VoiceId voice, const AudioClip& clip, double position, bool loop, float gain) override {
        // The values follow the order of the fields in VoiceRecord, not that of the parameters. A
        // voice starts out not paused.
        voices_[voice] = {clip.name(), gain, false, loop, position};
    }
    void StopVoice(VoiceId voice) override { voices_.erase(voice); }
    void SetVoicePaused(VoiceId voice, bool paused) override {
        // Indexing the map would create a record for a voice that is not there and spoil the
        // count, hence the check first.
        if (voices_.count(voice)) voices_[voice].paused = paused;
    }
    void SetVoiceGain(VoiceId voice, float gain) override {
        if (voices_.count(voice)) voices_[voice].gain = gain;
    }

private:
    std::map<VoiceId, VoiceRecord>& voices_;
};

TEST_F(AudioSourceTest, TheOutputHearsVolumeMuteListenerAndPauses) {
    std::map<VoiceId, VoiceRecord> voices;
    AudioSystem::SetOutput(std::make_unique<RecordingOutput>(voices));
    GameObject& camera = GameObject::Create("Main Camera");
    AudioListener& listener = camera.AddComponent<AudioListener>();
    AudioListener::SetVolume(0.5f);
    AudioSource& source = MakeSource({.clip = ClipOf(2.f, "tune"), .volume = 0.8f, .loop = true});
    source.Play();
    ASSERT_EQ(voices.size(), 1u);
    VoiceRecord& voice = voices.begin()->second;
    EXPECT_EQ(voice.clip, "tune");
    EXPECT_TRUE(voice.loop);
    // The gain is the volume of the source times that of the listener: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(voice.gain, 0.4f);

    struct Step {
        const char* what;
        std::function<void()> change;
        float gain;
        bool paused;
    };
    // The rows build on each other and must keep their order. After the listener volume goes to 1
    // the gain is 0.8 * 1 = 0.8. Muting the source or disabling the listener gives gain 0 without
    // pausing the voice, and both kinds of pause leave the gain alone.
    const std::vector<Step> steps = {
        {"mute", [&] { source.SetMute(true); }, 0.f, false},
        {"unmute", [&] { source.SetMute(false); }, 0.4f, false},
        {"listener volume", [] { AudioListener::SetVolume(1.f); }, 0.8f, false},
        {"listener disabled", [&] { listener.SetEnabled(false); }, 0.f, false},
        {"listener enabled", [&] { listener.SetEnabled(true); }, 0.8f, false},
        {"listener pause", [] { AudioListener::SetPause(true); }, 0.8f, true},
        {"listener resumed", [] { AudioListener::SetPause(false); }, 0.8f, false},
        {"source paused", [&] { source.Pause(); }, 0.8f, true},
        {"source resumed", [&] { source.UnPause(); }, 0.8f, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        // One frame gives the change time to reach the output before the record is read.
        h_.Step();
        ASSERT_EQ(voices.size(), 1u);
        EXPECT_FLOAT_EQ(voices.begin()->second.gain, s.gain);
        EXPECT_EQ(voices.begin()->second.paused, s.paused);
    }
    source.SetTime(1.5f);
    ASSERT_EQ(voices.size(), 1u);
    // Only StartVoice records a position, so 1.5 here shows that moving a playing source starts
    // its voice again at the new place. There is still just one voice.
    EXPECT_NEAR(voices.begin()->second.position, 1.5, 1e-6);
    source.Stop();
    EXPECT_TRUE(voices.empty());
    source.SetLoop(false);
    source.Play();
    // 120 frames are the whole 2 s of the clip, which no longer loops.
    h_.Step(120);
    EXPECT_TRUE(voices.empty()) << "a natural end stops the voice";
    // Replaces the recording output while the map it refers to still exists.
    AudioSystem::UseNullOutput();
}

}  // namespace
