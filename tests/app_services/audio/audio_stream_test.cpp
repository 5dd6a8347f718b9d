// Streams and sequences: the timeline of a sequence with pauses and repetitions, soft and hard
// stops, the order of stop and completion listeners, repetitions set on a started single play, and
// the time left.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app_services/audio/audio_stream.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/platform.hpp"
#include "tests/app_services/audio/audio_fixture.hpp"

namespace {

using Zorv::AudioController;
using Zorv::StreamGroup;
using Zorv::Audio::AudioControllerBase;
using Zorv::Audio::PlayingSound;

class AudioStreamTest : public audio_test::AudioTest {
protected:
    // What the group's first stream plays now: the clip name while its source plays, "-" while a
    // sequence waits in a pause, "" once the stream is idle.
    std::string Now(StreamGroup group = StreamGroup::FX) {
        auto& container = Group(group);
        if (container.elements.empty() || !container.elements.front()->playing) return "";
        const auto& stream = container.elements.front();
        return stream->src->isPlaying() ? stream->GetClipName() : "-";
    }

    // Runs until the stream is idle and returns the runs of equal states with their frame counts.
    std::vector<std::pair<std::string, int>> Timeline(StreamGroup group = StreamGroup::FX, int limit = 1200) {
        std::vector<std::pair<std::string, int>> runs;
        for (int n = 0; n < limit; ++n) {
            const std::string state = Now(group);
            if (state.empty()) break;
            if (runs.empty() || runs.back().first != state) {
                runs.push_back({state, 1});
            } else {
                ++runs.back().second;
            }
            h.Step();
        }
        return runs;
    }
};

TEST_F(AudioStreamTest, SequenceWithPausesPlaysTwiceThenCompletes) {
    bool completed = false;
    PlayingSound sound = AudioControllerBase::Play("a", "||0.5", "b", "||1").OnComplete([&] { completed = true; }).Start();
    ASSERT_TRUE(sound.IsSequence());
    EXPECT_EQ(sound.Loops(), 0);
    sound.Loops(2);
    EXPECT_EQ(sound.Loops(), 2);
    // 0.1 + a + 0.5 + b + the frame time once per clip; the trailing pause is not counted.
    const float length = sound.TimeLeft();
    EXPECT_NEAR(length, 0.1f + 0.5f + 0.5f + 0.25f + 2.f * engine::Time::deltaTime(), 1e-4f);

    // Frames as sampled between frames. A clip's end is seen by the sequence in the next frame, so
    // each pause shows one frame more than its length and each clip the sequence starts (all but
    // the first, which starts in the call) one frame less: a 30, 0.5 s, b 15, 1 s, twice.
    const std::vector<std::pair<std::string, int>> expected = {
        {"a", 30}, {"-", 31}, {"b", 14}, {"-", 61}, {"a", 29}, {"-", 31}, {"b", 14}, {"-", 61}};
    h.Step(0);
    std::vector<std::pair<std::string, int>> runs;
    // The time left of a sequence stays at its start value until it stops.
    for (int n = 0; n < 1200 && !Now().empty(); ++n) {
        EXPECT_FLOAT_EQ(sound.TimeLeft(), length) << "frame " << n;
        const std::string state = Now();
        if (runs.empty() || runs.back().first != state) runs.push_back({state, 0});
        ++runs.back().second;
        h.Step();
    }
    EXPECT_EQ(runs, expected);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_FLOAT_EQ(sound.TimeLeft(), 0.1f);
}

TEST_F(AudioStreamTest, SingleClipCompletesOnTheFrameAfterItsEnd) {
    int completions = 0;
    PlayingSound sound = AudioControllerBase::Play("b").OnComplete([&] { ++completions; }).Start();
    EXPECT_FALSE(sound.IsSequence());
    EXPECT_NEAR(sound.TimeLeft(), 0.25f, 1e-5f);
    h.Step(6);
    EXPECT_NEAR(sound.TimeLeft(), 0.25f - 0.1f, 1e-4f);
    EXPECT_EQ(Timeline(), (std::vector<std::pair<std::string, int>>{{"b", 9}, {"-", 1}}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(sound, PlayingSound::Empty);
}

// Stop listeners run before completion listeners; inside either the handle is already empty.
TEST_F(AudioStreamTest, NaturalEndTellsStopListenersFirstWithTheHandleEmpty) {
    std::vector<std::string> calls;
    PlayingSound sound;
    sound = AudioControllerBase::Play("b")
                .OnComplete([&] { calls.push_back(std::string("complete:") + (sound.IsPlaying() ? "live" : "empty")); })
                .Start();
    sound.OnStop([&] { calls.push_back(std::string("stop:") + (sound.IsPlaying() ? "live" : "empty")); });
    h.Step(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"stop:empty", "complete:empty"}));

    // A hard stop tells only the stop listeners; a second one (on an idle stream) tells nobody.
    calls.clear();
    PlayingSound again = AudioControllerBase::Play("long").OnComplete([&] { calls.push_back("complete"); }).Start();
    again.OnStop([&] { calls.push_back("stop"); });
    auto stream = Group(StreamGroup::FX).FindPlaying("long");
    ASSERT_TRUE(stream);
    stream->Stop();
    stream->Stop();
    h.Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"stop"}));
}

TEST_F(AudioStreamTest, FailingListenersAreLoggedAndTheOthersStillRun) {
    int later = 0;
    PlayingSound sound = AudioControllerBase::Play("b")
                             .OnComplete([] { throw std::runtime_error("listener broke"); })
                             .OnComplete([&] { ++later; })
                             .Start();
    sound.OnStop([] { throw std::runtime_error("stop broke"); });
    h.Step(20);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "Audio On Complete"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "SafeEvent"));
}

// Soft stops: the fade is limited to the time left of a clip that does not loop; a second soft
// stop starts a new fade from the volume reached.
TEST_F(AudioStreamTest, SoftStopFadesOverTheTimeLeftOrTheFullFade) {
    struct Case {
        const char* clip;
        bool loop;
        int framesBefore;  // frames played before the stop
        int fadeFrames;    // frames until the stream is idle: the fade, plus one to see silence
    };
    // 2 s asked: 0.5 s left, 0.2 s left (the clip's own end comes first), the full 2 s while looping.
    for (const Case& c : {Case{"a", false, 0, 31}, Case{"a", false, 18, 12}, Case{"a", true, 18, 121}}) {
        SCOPED_TRACE(std::string(c.clip) + (c.loop ? " looping" : "") + " after " + std::to_string(c.framesBefore));
        PlayingSound sound = AudioController::PlaySound(c.clip, StreamGroup::FX, 1.f, c.loop);
        h.Step(c.framesBefore);
        int stopped = 0;
        sound.OnStop([&] { ++stopped; });
        EXPECT_EQ(AudioControllerBase::StopSound(c.clip, 2.f), 1);
        EXPECT_EQ(FramesUntil([&] { return !sound.IsPlaying(); }), c.fadeFrames);
        EXPECT_EQ(stopped, 1);
    }
}

TEST_F(AudioStreamTest, SecondSoftStopRestartsTheFadeFromTheCurrentVolume) {
    PlayingSound sound = AudioController::PlaySound("long", StreamGroup::FX, 1.f, true);
    auto stream = Group(StreamGroup::FX).FindPlaying("long");
    stream->Stop(1.f);
    h.Step(29);
    const float reached = stream->volume_self;
    EXPECT_NEAR(reached, 0.5f, 0.02f);
    stream->Stop(1.f);  // 0.5 of volume over 1 s: twice as slow as before
    h.Step(30);
    EXPECT_NEAR(stream->volume_self, reached / 2.f, 0.02f);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_EQ(FramesUntil([&] { return !sound.IsPlaying(); }), 31);
}

// Repetitions on a started single play: a negative count loops; any count from 0 up ends the
// looping and lets the clip end, complete and free its stream; 2 and more also log an error.
TEST_F(AudioStreamTest, LoopsOnAStartedSinglePlay) {
    struct Case {
        int loops;
        bool error;
        bool completes;
    };
    for (const Case& c : {Case{-1, false, false}, Case{0, false, true}, Case{1, false, true}, Case{3, true, true}}) {
        SCOPED_TRACE(c.loops);
        h.ClearLogs();
        int completions = 0;
        PlayingSound sound = AudioController::PlaySound("b", StreamGroup::FX, 1.f, true);
        sound.OnComplete([&] { ++completions; });
        h.Step(20);  // past the clip's length: it loops
        ASSERT_TRUE(sound.IsPlaying());
        sound.Loops(c.loops);
        EXPECT_EQ(sound.Loops(), c.loops < 0 ? -1 : 0);
        EXPECT_EQ(h.HasLog(engine::LogLevel::Error, "Set repetitions not supported for started single play"), c.error);
        h.Step(20);
        EXPECT_EQ(completions, c.completes ? 1 : 0);
        EXPECT_EQ(sound.IsPlaying(), !c.completes);
        sound.Stop();
        // A freed stream is what the next request gets.
        EXPECT_EQ(Group(StreamGroup::FX).elements.size(), 1u);
    }
}

TEST_F(AudioStreamTest, PitchZeroHoldsTheClipWithAFiniteTimeLeft) {
    PlayingSound sound = AudioControllerBase::Play("a").Pitch(0.f).Start();
    h.Step(40);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_FLOAT_EQ(sound.TimeLeft(), 0.5f);
    sound.Pitch(2.f);
    EXPECT_NEAR(sound.TimeLeft(), 0.25f, 1e-5f);
    EXPECT_EQ(FramesUntil([&] { return !sound.IsPlaying(); }), 16);
}

// b ends, one frame to see it, one frame for the missing clip, then b again from the routine.
TEST_F(AudioStreamTest, SequenceWithAMissingClipWaitsOneFrameForIt) {
    PlayingSound sound = AudioControllerBase::Play(std::vector<engine::AudioClipPtr>{
                                                       engine::AudioClips::Load("b"), nullptr, engine::AudioClips::Load("b")})
                             .Start();
    ASSERT_TRUE(sound.IsSequence());
    EXPECT_EQ(Timeline(), (std::vector<std::pair<std::string, int>>{{"b", 15}, {"-", 2}, {"b", 14}, {"-", 1}}));
}

using AudioPoolTest = audio_test::AudioTest;

// A group that follows the time scale plays its clips slower in slow motion; a sound that ignores
// the listener pause keeps its own speed; a listener pause holds the others and their end waits.
TEST_F(AudioPoolTest, TimeScaleAndListenerPause) {
    struct Case {
        bool followTimeScale;
        bool ignorePause;
        float timeScale;
        bool paused;  // the listener pause for the first 20 frames
        int frames;   // until the sound is done
    };
    for (const Case& c : {Case{false, false, 0.5f, false, 31}, Case{true, false, 0.5f, false, 61},
                          Case{true, true, 0.5f, false, 31}, Case{false, false, 1.f, true, 51},
                          Case{false, true, 1.f, true, 31}}) {
        SCOPED_TRACE(::testing::Message() << c.followTimeScale << c.ignorePause << c.timeScale << c.paused);
        Group(StreamGroup::FX).HandleTimeScale(c.followTimeScale);
        engine::Time::SetTimeScale(c.timeScale);
        AudioControllerBase::Pause(c.paused);
        PlayingSound sound = AudioControllerBase::Play("a").IgnorePause(c.ignorePause).Start();
        int frames = 0;
        for (; frames < 200 && sound.IsPlaying(); ++frames) {
            if (frames == 20) AudioControllerBase::Pause(false);
            h.Step();
        }
        EXPECT_EQ(frames, c.frames);
        AudioControllerBase::Pause(false);
        engine::Time::SetTimeScale(1.f);
    }
}

// A pooled stream is free only when it is not playing: a sequence waiting in a pause keeps its
// stream. Streams on a caller's source leave the group when they stop.
TEST_F(AudioPoolTest, PoolReusesOnlyIdleStreams) {
    PlayingSound sequence = AudioControllerBase::Play("b", "||1", "b").Start();
    h.Step(20);  // in the pause now
    auto& fx = Group(StreamGroup::FX);
    ASSERT_FALSE(fx.elements.front()->src->isPlaying());
    PlayingSound other = AudioController::PlaySound("b", StreamGroup::FX);
    EXPECT_EQ(fx.elements.size(), 2u);
    EXPECT_NE(sequence, other);

    engine::GameObject& owner = engine::GameObject::Create("Own source");
    auto& source = owner.AddComponent<engine::AudioSource>();
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
    PlayingSound own = AudioControllerBase::Play("b").Start(&source);
#pragma clang diagnostic pop
    EXPECT_EQ(fx.elements.size(), 3u);
    EXPECT_TRUE(fx.elements.back()->IsAttachedTo(owner));
    h.Step(20);
    EXPECT_FALSE(own.IsPlaying());
    EXPECT_EQ(fx.elements.size(), 2u);
    // The idle pooled stream takes the next sound; the caller's source is never pooled.
    AudioController::PlaySound("b", StreamGroup::FX);
    EXPECT_EQ(fx.elements.size(), 2u);
}

TEST_F(AudioPoolTest, ManyStreamsWarnOnlyOnTheEditorPlatform) {
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::Editor}) {
        ASSERT_TRUE(engine::Application::SetPlatform(platform));
        AudioControllerBase::ResetForTests();
        h.ClearLogs();
        for (int i = 0; i < 17; ++i) AudioController::PlaySound("long", StreamGroup::FX);
        EXPECT_EQ(Group(StreamGroup::FX).elements.size(), 17u);  // the warning does not refuse
        EXPECT_EQ(h.HasLog(engine::LogLevel::Error, "Too many [16] sound streams are created for FX group."),
                  platform == engine::RuntimePlatform::Editor);
        AudioControllerBase::StopSound("long");
    }
}

}  // namespace
