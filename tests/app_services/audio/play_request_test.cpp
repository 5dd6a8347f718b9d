// Play requests and their handles: named requests and "||" pauses, joining a playing clip, the solo
// rule, handle identity, the settings that can only be changed before start, and bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "tests/app_services/audio/audio_fixture.hpp"

namespace {

using Zorv::AudioController;
using Zorv::StreamGroup;
using Zorv::Audio::AudioControllerBase;
using Zorv::Audio::AudioHandler;
using Zorv::Audio::PlayingSound;

using PlayRequestTest = audio_test::AudioTest;

// A null entry is written out as "null", so a hole in the clip list shows up as a readable
// mismatch instead of crashing the comparison.
std::vector<std::string> ClipNames(const AudioHandler& request) {
    std::vector<std::string> names;
    for (const auto& clip : request.audio_clips) names.push_back(clip ? clip->name() : "null");
    return names;
}

// The requests here are built and inspected but not started. Interval i is the pause before clip
// i, and one more entry at the end is the pause after the last clip.
TEST_F(PlayRequestTest, NamesAndPausesBecomeClipsAndIntervals) {
    struct Case {
        std::vector<std::string> items;
        std::vector<std::string> clips;
        std::vector<float> intervals;
        const char* error;  // logged error, or null
    };
    // For example, "a", "||0.5", "b", "||1" gives 0 before a, 0.5 before b and 1 after b. Pauses
    // in a row are summed: 0.25 and 0.25 before "a" give 0.5. A lone clip has no intervals, but as
    // soon as a pause item is present the list is filled with zeros, even if that item could not
    // be read.
    const std::vector<Case> cases = {
        {{"a"}, {"a"}, {}, nullptr},
        {{"A"}, {"a"}, {}, nullptr},  // names ignore case
        {{"a", "||0.5", "b", "||1"}, {"a", "b"}, {0.f, 0.5f, 1.f}, nullptr},
        {{"x", "||0.5", "b"}, {"b"}, {0.5f}, nullptr},  // a missing clip's pause carries on
        {{"||0.25", "||0.25", "a"}, {"a"}, {0.5f}, nullptr},
        {{"||abc", "a", "b"}, {"a", "b"}, {0.f, 0.f}, nullptr},  // no number: ignored
        {{"a", "||0.5"}, {"a"}, {0.f, 0.5f}, nullptr},
        {{"a", "||0"}, {"a"}, {0.f}, nullptr},  // a trailing pause of 0 is no pause
        {{"||0.5"}, {}, {}, nullptr},           // a single item is always a name
        {{"x", "y"}, {}, {}, "No sound was found for a queue! Sound Names: x, y"},
        {{}, {}, {}, "ArgumentNull - Audio clip names can not be empty!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.items));
        // All rows share one log, so it is emptied first. Otherwise an error from an earlier row
        // could satisfy a later one.
        h.ClearLogs();
        AudioHandler request = AudioControllerBase::Play(c.items);
        EXPECT_EQ(ClipNames(request), c.clips);
        EXPECT_EQ(request.intervals, c.intervals);
        // Only rows that name an error look at the log. The others do not assert that it stayed
        // empty.
        if (c.error) EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, c.error));
    }
}

// With no clip found there is nothing to wait for, yet the completion is still delivered, and not
// from inside Start(): the caller has its handle back before the listener runs.
TEST_F(PlayRequestTest, RequestWithoutClipsCompletesOnTheNextFrame) {
    int completions = 0;
    PlayingSound sound = AudioControllerBase::Play("x").OnComplete([&] { ++completions; }).Start();
    EXPECT_EQ(sound, PlayingSound::Empty);
    // The empty handle converts to a length of 0.1, not 0, so code that waits for that long still
    // gets a positive time.
    EXPECT_FLOAT_EQ(static_cast<float>(sound), 0.1f);
    EXPECT_EQ(completions, 0);
    h.Step();
    EXPECT_EQ(completions, 1);
    // Three more frames show that the queued completion is used up by its first call.
    h.Step(3);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Group(StreamGroup::FX).elements.empty());
}

TEST_F(PlayRequestTest, DamagedClipFilePlaysNothingAndTheGameGoesOn) {
    // The content has the RIFF and WAVE markers but no format or sample data, so the name is found
    // and it is the reading of the clip that fails.
    audio_test::WriteFile(root_ / "Sounds" / "NonLanguage" / "broken.wav", "RIFF????WAVEjunk");
    // Clearing comes after the write, so the lookup below cannot be answered from clips gathered
    // before the file existed.
    engine::AudioClips::Clear();
    PlayingSound sound = AudioController::PlaySound("broken", StreamGroup::FX);
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "broken"));
    h.Step(2);
    // The failed clip must leave the group usable: another sound in the same group still starts
    // after it.
    EXPECT_TRUE(AudioController::PlaySound("b", StreamGroup::FX).IsPlaying());
}

// A voice line that already plays is joined, not restarted; the joined sound takes the new volume.
TEST_F(PlayRequestTest, PlayVoiceJoinsTheRunningLine) {
    PlayingSound first = AudioControllerBase::PlayVoice("a", 0.3f);
    h.Step(10);
    const float left = first.TimeLeft();
    int joinedCompletions = 0;
    // This is a voice request spelled out: group 1 is VOICE, and refusing duplicates is what makes
    // Start() look for a running "a" to join. Using the builder lets the test attach a listener
    // before the start.
    PlayingSound second = AudioControllerBase::Play("a").Group(1).AllowDuplicate(false).Volume(0.8f)
                              .OnComplete([&] { ++joinedCompletions; }).Start();
    EXPECT_EQ(first, second);
    // No frame has passed since the time was read, so an equal value proves that the clip was not
    // rewound.
    EXPECT_FLOAT_EQ(second.TimeLeft(), left);
    auto& voice = Group(StreamGroup::VOICE);
    ASSERT_EQ(voice.elements.size(), 1u);
    EXPECT_FLOAT_EQ(voice.elements.front()->volume_self, 0.8f);
    // Ten frames had already run, so the clip ends after 31 in all. A restart at the join would
    // have added those ten frames to this count.
    EXPECT_EQ(FramesUntil([&] { return !first.IsPlaying(); }), 21);
    // The listener given to the second request was moved onto the sound that was already running,
    // and it is called when that sound ends.
    EXPECT_EQ(joinedCompletions, 1);

    // With duplicates allowed the same clip sounds twice, on two streams.
    PlayingSound x = AudioController::PlaySound("a", StreamGroup::FX);
    PlayingSound y = AudioController::PlaySound("a", StreamGroup::FX);
    EXPECT_NE(x, y);
    EXPECT_EQ(Group(StreamGroup::FX).elements.size(), 2u);
}

// In a solo group a new sound stops the one before it. A completion listener protects the running
// sound, because stopping it early would upset whoever waits for its end. Then both play and an
// error is logged.
TEST_F(PlayRequestTest, SoloGroupStopsTheRunningSoundUnlessItHasCompletionListeners) {
    PlayingSound tune = AudioControllerBase::PlayMusic("tune");
    PlayingSound other = AudioControllerBase::PlayMusic("long");
    EXPECT_FALSE(tune.IsPlaying());
    EXPECT_TRUE(other.IsPlaying());

    // The listener is added through the handle, after the start. Protection therefore depends on
    // what is attached when the next sound begins, not on how the request was built.
    other.OnComplete([] {});
    PlayingSound third = AudioControllerBase::PlayMusic("tune");
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_TRUE(third.IsPlaying());
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error,
                         "[MUSIC] Sound long cannot be stopped due to SOLO playback, as it has listeners for OnComplete."));
    // Streams are pooled: the stopped one played the third sound.
    EXPECT_EQ(Group(StreamGroup::MUSIC).elements.size(), 2u);
}

// Two handles are equal when they refer to the same sound that is still live. Handles whose sound
// is gone, default handles and disposed ones count as empty.
TEST_F(PlayRequestTest, HandlesCompareByLiveStream) {
    PlayingSound a = AudioController::PlaySound("a", StreamGroup::FX);
    PlayingSound b = AudioController::PlaySound("b", StreamGroup::FX);
    PlayingSound copy = a;
    EXPECT_NE(a, b);
    EXPECT_EQ(a, copy);
    // Equal handles must give equal hashes, or they could not serve as keys in a hashed container.
    EXPECT_EQ(a.GetHashCode(), copy.GetHashCode());
    EXPECT_NE(a, PlayingSound::Empty);
    EXPECT_EQ(PlayingSound(), PlayingSound::Empty);
    copy.Dispose();
    EXPECT_EQ(copy, PlayingSound::Empty);
    EXPECT_TRUE(a.IsPlaying());  // disposing one handle leaves the sound alone

    // A stream reused for another sound never revives the old handles.
    a.Stop();
    // Streams for a and b exist already, and a's is free after the stop. The new sound takes that
    // one, which is why the group still holds two and not three.
    PlayingSound c = AudioController::PlaySound("tune", StreamGroup::FX);
    EXPECT_EQ(Group(StreamGroup::FX).elements.size(), 2u);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_NE(a, c);
    // A handle whose sound has gone answers with the same neutral values whatever its old stream
    // is doing now: 0.1 left and no loops. Reading the stream directly would report the progress
    // of "tune".
    EXPECT_FLOAT_EQ(a.TimeLeft(), 0.1f);
    EXPECT_EQ(a.Loops(), 0);
}

// Listeners added too late are still called, so a caller that waits for them cannot hang. They run
// on the next frame and not inside OnComplete or OnStop. Both kinds are called, and the Volume
// call at the end of the chain has nothing to act on and does no harm.
TEST_F(PlayRequestTest, HandleOfAStoppedSoundQueuesItsCallbacks) {
    PlayingSound sound = AudioController::PlaySound("b", StreamGroup::FX);
    sound.Stop();
    int complete = 0, stop = 0;
    sound.OnComplete([&] { ++complete; }).OnStop([&] { ++stop; }).Volume(0.2f);
    EXPECT_EQ(complete + stop, 0);
    h.Step();
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(stop, 1);
}

TEST_F(PlayRequestTest, SettingsBeforeAndAfterStart) {
    AudioHandler request = AudioControllerBase::Play("long");
    // A negative volume means full volume: -3 becomes 1, not 0. The same rule holds after the
    // start, where -1 brings the stream from 0.4 back to 1.
    request.Volume(-3.f);
    EXPECT_FLOAT_EQ(request.volume, 1.f);
    request.Volume(0.4f).Loop(true);
    // Endless looping is kept as a repeat count of -1.
    EXPECT_EQ(request.repeats, -1);
    EXPECT_FALSE(request.isSoundStarted());
    // The returned handle is dropped on purpose. The sound does not depend on it, and the stream
    // is found by clip name below.
    request.Start();
    EXPECT_TRUE(request.isSoundStarted());
    auto stream = Group(StreamGroup::FX).FindPlaying("long");
    ASSERT_TRUE(stream);
    EXPECT_FLOAT_EQ(stream->volume_self, 0.4f);
    EXPECT_TRUE(stream->src->loop());

    struct Case {
        const char* label;
        // Each change captures the one started request by reference, so all rows act on the same
        // object and its final state can be checked once after the loop.
        std::function<void()> change;
    };
    // Group, duplicates, pause rule and intervals decide how a sound is placed and queued, so they
    // are fixed once it starts. Both interval setters report under the same label, which is why it
    // appears twice.
    const std::vector<Case> refused = {
        {"Group", [&] { request.Group(2); }},
        {"AllowDuplicate", [&] { request.AllowDuplicate(false); }},
        {"Ignore Pause", [&] { request.IgnorePause(true); }},
        {"Intervals", [&] { request.Intervals({1.f}); }},
        {"Intervals", [&] { request.AddIntervals({1.f}); }},
    };
    for (const Case& c : refused) {
        h.ClearLogs();
        c.change();
        EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, std::string("Can't be changed ") + c.label + " after start"))
            << c.label;
    }
    // A refused call must log and also leave the value alone. The group is still 0 and not the 2
    // that was asked for, duplicates are still allowed, and no interval was stored.
    EXPECT_EQ(request.stream_group_id, 0);
    EXPECT_TRUE(request.duplicates_allowed);
    EXPECT_TRUE(request.intervals.empty());

    // After start the others act on the sound.
    request.Volume(-1.f).Pitch(2.f).Loop(false);
    EXPECT_FLOAT_EQ(stream->volume_self, 1.f);
    EXPECT_FLOAT_EQ(stream->pitch_self, 2.f);
    EXPECT_FALSE(stream->src->loop());
    request.MixerGroup({"Voices"});
    EXPECT_EQ(stream->mixer_group.name, "Voices");
}

// Values are added position by position and the existing length is kept: {1} plus {0.5, 0.5} gives
// {1.5}, and the second value is dropped. An empty list is the exception, as it takes over the
// added values whole.
TEST_F(PlayRequestTest, AddIntervalsAddsOverTheShorterLength) {
    struct Case {
        std::vector<float> before, added, after;
    };
    for (const Case& c : {Case{{}, {0.5f, 0.5f}, {0.5f, 0.5f}}, Case{{1.f, 2.f, 3.f}, {0.5f}, {1.5f, 2.f, 3.f}},
                          Case{{1.f}, {0.5f, 0.5f}, {1.5f}}, Case{{1.f}, {}, {1.f}}}) {
        AudioHandler request;
        request.Intervals(c.before).AddIntervals(c.added);
        EXPECT_EQ(request.intervals, c.after);
    }
}

// A missing group differs from a missing clip: the caller gets the empty handle in both cases, but
// here the completion is not delivered at all.
TEST_F(PlayRequestTest, MissingGroupGivesTheEmptyHandleAndALoggedFailure) {
    int completions = 0;
    PlayingSound sound = AudioControllerBase::Play("a").Group(7).OnComplete([&] { ++completions; }).Start();
    EXPECT_EQ(sound, PlayingSound::Empty);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "Audio Groups are not initialized!"));
    EXPECT_EQ(AudioControllerBase::GetGroup(7), nullptr);
    EXPECT_EQ(AudioControllerBase::GetGroup(-1), nullptr);
    // Forty frames are more than "a" needs to play to its end, so a late completion would have
    // shown up by now.
    h.Step(40);
    EXPECT_EQ(completions, 0);

    // The facade's group operations log and do nothing for a group the settings do not define.
    Zorv::ZorvSettingsData two;
    // With two groups the valid ids are 0 and 1, so MUSIC, which is 2, lies just past the end.
    two.audio_groups.resize(2);
    Zorv::ZorvSettings::SetForTests(two);
    // The controller is reset after the settings are replaced, so that its groups are set up again
    // from the new list.
    AudioControllerBase::ResetForTests();
    h.ClearLogs();
    EXPECT_EQ(AudioController::GetGroup(StreamGroup::MUSIC), nullptr);
    EXPECT_FALSE(AudioController::IsSoundPlaying("a", StreamGroup::MUSIC));
    EXPECT_EQ(AudioController::StopSound("a", StreamGroup::MUSIC), 0);
    AudioController::Release(StreamGroup::MUSIC);
    AudioController::MuteStreams(StreamGroup::MUSIC, true, true);
    EXPECT_FLOAT_EQ(AudioController::GetGroupVolume(StreamGroup::MUSIC), 0.f);
    // Each of the six calls above logs exactly one exception, including those that return a plain
    // false or 0. The log was cleared just before them, so nothing else is counted.
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Exception), 6);
}

TEST_F(PlayRequestTest, StopAndPlayingQueriesMatchNamesIgnoringCase) {
    AudioControllerBase::Play("a", "b").Group(1).Start();
    auto& voice = Group(StreamGroup::VOICE);
    // The second argument says whether clips still waiting in the queue count too. With false,
    // only the clip now on the source is compared.
    EXPECT_TRUE(voice.IsSoundPlaying("A", false));
    EXPECT_FALSE(voice.IsSoundPlaying("B", false));  // b is not on the source yet
    EXPECT_TRUE(voice.IsSoundPlaying("B", true));
    // An empty name matches nothing, even though the group is playing and the queue is included.
    EXPECT_FALSE(voice.IsSoundPlaying("", true));
    EXPECT_TRUE(AudioControllerBase::IsSoundPlaying("b", true));
    EXPECT_FALSE(AudioController::IsSoundPlaying("a", StreamGroup::FX));

    int asked = 0;
    // Listeners receive the count by reference and add to it, so sounds kept outside the group can
    // be part of the result.
    voice.OnStopSound += engine::Delegate<void(std::string_view, int&)>::Lambda([&](std::string_view, int& n) {
        ++asked;
        n += 10;
    });
    // An empty name is turned away before the groups are asked, so the listener is not called.
    EXPECT_EQ(AudioControllerBase::StopSound(""), 0);
    EXPECT_EQ(asked, 0);
    // The result is 1 for the request whose queue holds b plus 10 from the listener. Naming a
    // queued clip stops the whole request, including a, which was on the source.
    EXPECT_EQ(AudioControllerBase::StopSound("B"), 11);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(voice.IsSoundPlayingAny());

    // A listener may count sounds of its own; one that fails is logged and the count so far stands.
    voice.OnSoundPlayingRequest += engine::Delegate<void(std::string_view, int&)>::Lambda([](std::string_view name, int& n) {
        if (name.empty()) throw std::runtime_error("counter broke");
        ++n;
    });
    EXPECT_TRUE(voice.IsSoundPlaying("elsewhere", false));
    // This query passes an empty name to the listener, which throws before it counts. The count
    // stays at 0 and the answer is false.
    EXPECT_FALSE(voice.IsSoundPlayingAny());
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "Audio group VOICE"));
}

// The warning comes when a request is destroyed unstarted, so each one lives in its own braces and
// is gone before the log is read.
TEST_F(PlayRequestTest, NeverStartedWarningOnlyOnTheEditorPlatform) {
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::Editor}) {
        SCOPED_TRACE(engine::PlatformName(platform));
        ASSERT_TRUE(engine::Application::SetPlatform(platform));
        h.ClearLogs();
        { AudioHandler dropped = AudioControllerBase::Play("a").Group(1); }
        { AudioHandler disabled = AudioControllerBase::Play("a"); disabled.DisableWarning(); }
        { AudioHandler none = AudioControllerBase::Play("x"); }
        AudioControllerBase::Play("b").Start();
        const bool editor = platform == engine::RuntimePlatform::Editor;
        int warnings = 0;
        for (const engine::LogMessage& m : h.logs()) warnings += m.text.find("did not call Start()") != std::string::npos;
        // Of the four requests only the first warns. The second has the warning switched off, the
        // third has no clip that could have played, and the fourth was started.
        EXPECT_EQ(warnings, editor ? 1 : 0);
        EXPECT_EQ(h.HasLog(engine::LogLevel::Error, "Sound won't be played because you did not call Start()\nPlay(a)"),
                  editor);
    }
}

using Zorv::AudioHandlerExtensions;
using ExtensionsTest = audio_test::AudioTest;

// The nested calls run from the inside out, starting with the group. Each setter hands back the
// request it was given, so nesting works like a chain.
TEST_F(ExtensionsTest, SettersByStreamGroupOnStoredAndFreshRequests) {
    AudioHandler stored = AudioControllerBase::Play("a");
    AudioHandler& same = AudioHandlerExtensions::SetMixerGroup(
        AudioHandlerExtensions::SetIntervals(
            AudioHandlerExtensions::SetIgnorePause(
                AudioHandlerExtensions::SetPitch(
                    AudioHandlerExtensions::SetLoop(AudioHandlerExtensions::SetVolume(
                                                        AudioHandlerExtensions::SetGroup(stored, StreamGroup::MUSIC), 0.5f),
                                                    true),
                    1.5f),
                true),
            {0.2f}),
        {"Music"});
    // Comparing addresses proves that the setters changed the stored request itself and not a
    // copy.
    EXPECT_EQ(&same, &stored);
    EXPECT_EQ(stored.stream_group_id, 2);
    EXPECT_FLOAT_EQ(stored.volume, 0.5f);
    EXPECT_TRUE(stored.loop);
    EXPECT_FLOAT_EQ(stored.pitch, 1.5f);
    EXPECT_TRUE(stored.ignore_pause);
    EXPECT_EQ(stored.intervals, std::vector<float>{0.2f});
    EXPECT_EQ(stored.mixer_group.name, "Music");
    // This request is never started, so on the Editor platform its destruction would otherwise log
    // a warning.
    stored.DisableWarning();

    // Here the request is a temporary. It lives until the end of the full expression, so it has to
    // be started within it.
    auto sound = AudioHandlerExtensions::Group(AudioControllerBase::Play("b"), StreamGroup::VOICE).Start();
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_TRUE(AudioHandlerExtensions::Container(StreamGroup::VOICE)->IsSoundPlaying("b", false));
}

}  // namespace

namespace {

using LoggingTest = audio_test::AudioTest;

// Counts matching lines where HasLog only tells whether there is one, so a message logged twice by
// mistake is noticed. Level and fragment must both match, and each match adds 1.
int Count(const engine::testing::Harness& h, engine::LogLevel level, std::string_view fragment) {
    int n = 0;
    for (const engine::LogMessage& m : h.logs()) n += m.level == level && m.text.find(fragment) != std::string::npos;
    return n;
}

// A completion listener on an endless sound is never called: the Editor platform says so, once
// for the request and once for the handle; the sound still takes the listener.
TEST_F(LoggingTest, CompletionListenerOnAnEndlessSoundWarnsOnTheEditorPlatform) {
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::Editor}) {
        ASSERT_TRUE(engine::Application::SetPlatform(platform));
        h.ClearLogs();
        int stops = 0;
        PlayingSound sound = AudioControllerBase::Play("b").Loop(true).OnComplete([] {}).Start();
        sound.OnComplete([] {}).OnStop([&] { ++stops; });
        const int expected = platform == engine::RuntimePlatform::Editor ? 2 : 0;
        EXPECT_EQ(Count(h, engine::LogLevel::Error, "while the sound is in the loop"), expected);
        // No frame is run before the check, so a live sound calls its stop listeners from inside
        // Stop(). Only a handle that is already dead puts them off to the next frame.
        sound.Stop();
        EXPECT_EQ(stops, 1);
    }
}

// Debug lines only with audio_controller_debug; errors always; the tag is coloured on the Editor.
TEST_F(LoggingTest, DebugLinesFollowTheSettingsSwitch) {
    for (bool debug : {false, true}) {
        Zorv::ZorvSettingsData settings;
        settings.audio_controller_debug = debug;
        Zorv::ZorvSettings::SetForTests(settings);
        h.ClearLogs();
        AudioController::PlaySound("b", StreamGroup::FX);
        AudioControllerBase::StopSound("b");
        // Group 9 does not exist. Its exception must be logged in both passes, since the switch
        // covers only the debug lines.
        AudioControllerBase::Play("a").Group(9).Start();
        // Every group is asked, and each says so.
        EXPECT_EQ(Count(h, engine::LogLevel::Info, "Audio ► StopSound b with fade 0"), debug ? 3 : 0);
        EXPECT_EQ(Count(h, engine::LogLevel::Info, "Audio: [FX] AudioSources [b] Play"), debug ? 1 : 0);
        EXPECT_EQ(Count(h, engine::LogLevel::Exception, "Audio Groups are not initialized!"), 1);
    }
    EXPECT_EQ(AudioControllerBase::logTag(), "Audio ► ");
    ASSERT_TRUE(engine::Application::SetPlatform(engine::RuntimePlatform::Editor));
    EXPECT_EQ(AudioControllerBase::logTag(), "<color=#9200E1><b>Audio ► </b></color>");
}

}  // namespace
