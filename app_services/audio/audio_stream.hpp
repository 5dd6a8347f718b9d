#pragma once
// Zorv::Audio::AudioStream: one playback channel of a stream group: an engine audio source plus the
// sound's own volume and pitch, its completion and stop listeners and, for a sequence, the routine
// that plays several clips with pauses and repetitions. Groups pool their streams and reuse them; a
// play request (audio_handler.hpp) starts one and hands out a PlayingSound on it.
//
// A stream is idle until Play and playing until a hard stop, a soft stop's end or its natural end
// (CompleteStream). On a natural end the stop listeners are told first, then the completion
// listeners, and every handle on the stream is already empty when they run. Streams are shared
// objects: handles and routines hold them weakly; the group owns its pooled ones; a stream on a
// caller-supplied source leaves its group when it stops.
//
// Sequences, the end-of-clip monitor and volume changes run on the persistent routine host
// (Zorv::RoutineHandler), once per frame. Waits run in real time when the source ignores the
// listener pause, else in game time. Seconds throughout; volumes 0..1. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app_services/audio/audio_mixer_group.hpp"
#include "app_services/audio/playing_sound.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/enumerator.hpp"
#include "engine/routine/routine_handle.hpp"
#include "engine/routine/waits.hpp"
#include "framework/events/safe_event.hpp"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace Zorv::Audio {

class AudioHandler;
class AudioSequenceStream;
class AudioStreamContainer;

class AudioStream : public std::enable_shared_from_this<AudioStream> {
public:
    static constexpr const char* wrongOnCompleteSubscribe =
        "You are trying to add a listener to the OnComplete event, while the sound is in the loop. Under these "
        "conditions, the event will never be triggered.\nYou can use the Onstop event that will be triggered when "
        "sound is interrupted.\nThe subscription will still be successful if you are confident that you are doing.";

    // A stream on the source, bound to the group (the group keeps it); the source stops playing on
    // creation.
    static std::shared_ptr<AudioStream> Create(engine::AudioSource* source, AudioStreamContainer& group);

    // Starts the request as a single play (firstOnly) or as a sequence; the request's completion
    // listeners move to the stream.
    PlayingSound Play(AudioHandler& request, bool firstOnly);

    void SetVolume(float volume);
    void SetPitch(float pitch);
    // Sequence: its repetitions. Single play: n < 0 loops; n >= 0 stops looping and lets the clip end.
    void SetLoops(int repetitions);
    void SetOutputMixerGroup(const AudioMixerGroup& group) { mixer_group = group; }

    float GetTimeLeft() const;
    bool IsSequence() const { return static_cast<bool>(sequence_playing); }
    bool IsPlayingClip(std::string_view clip_name, bool searchInWholeSequence) const;
    std::string GetClipName() const;
    bool IsAttachedTo(const engine::GameObject& object) const;
    // The source sits on its group's own object (a pooled stream).
    bool IsPooled() const;

    // Moves the volume to `target` over `duration`, then calls back; 0 or less acts at once.
    void SetSmoothVolume(float duration, float target, std::function<void()> callback);
    // Soft stop: fades out (limited to the time left when not looping), then a hard stop.
    void Stop(float fade_duration);
    // Hard stop: silent at once; the stop listeners are told.
    void Stop();
    // Natural end: hard stop, then the completion listeners.
    void CompleteStream();

    void StartSoundStopMonitor();
    void KillSoundStopMonitor();

    void LogClip(std::string_view msg, bool error = false) const;

    explicit operator bool() const { return static_cast<bool>(src); }

    engine::Ref<engine::AudioSource> src;
    AudioStreamContainer* container = nullptr;
    bool playing = false;
    float volume_self = 1.f;
    float pitch_self = 1.f;
    std::vector<std::function<void()>> OnComplete;
    SafeEvent<void()> OnStop;
    std::shared_ptr<AudioSequenceStream> sequence_playing;
    engine::RoutineHandle sound_stop_monitor;
    engine::RoutineHandle smooth_volume_change_action;
    AudioMixerGroup mixer_group;  // kept by name; the runtime has no mixer
    // Counts the sounds this stream started; a handle is live only for the sound it was made for.
    std::uint64_t generation = 0;

private:
    AudioStream() = default;
};

// The routine that plays a request's clips one after another with their pauses and repetitions.
class AudioSequenceStream : public engine::IEnumerator, public std::enable_shared_from_this<AudioSequenceStream> {
public:
    // Made by AudioStream::Play, which starts it on the routine host.
    AudioSequenceStream(const std::shared_ptr<AudioStream>& stream, const AudioHandler& request);

    bool MoveNext() override;
    engine::Yield Current() const override { return current_; }
    // The pause before the next clip is due again, from the first clip.
    void Reset() override;

    std::weak_ptr<AudioStream> stream;
    std::vector<engine::AudioClipPtr> clips;
    std::vector<float> intervals;
    float length = 0.f;  // the full length, computed once at the start
    int repeats = 0;     // negative endless, 0 or 1 once, n >= 2 n times; counts down
    int index = 0;
    bool delayNow = true;
    engine::RoutineHandle routine;  // on the routine host

private:
    engine::Yield current_;
};

// Waits until the stream's clip has ended (a paused source keeps its position and the wait).
class WaitForEndAudio : public engine::CustomYieldInstruction {
public:
    explicit WaitForEndAudio(const std::shared_ptr<AudioStream>& stream) : stream(stream) {}
    bool keepWaiting() override;

    std::weak_ptr<AudioStream> stream;
};

}  // namespace Zorv::Audio
