#pragma once
// Zorv::Audio::AudioHandler: a play request. Ask the audio controller for one by clip names,
// configure it fluently and start it; starting returns the PlayingSound handle.
//
//   AudioControllerBase::Play("Great job").Group(1).AllowDuplicate(false).Start();
//   AudioControllerBase::Play("a", "||0.5", "b", "||1").Start();   // a, 0.5 s, b, 1 s, complete
//
// Before start the setters configure the request. After start Volume, Pitch, Loop, MixerGroup and
// OnComplete act on the sound's handle, while Group, AllowDuplicate, IgnorePause and Intervals log
// "Can't be changed <label> after start" and change nothing. A request is started once.
// Starting: no clips queues the completion listeners for the next frame and gives the empty
// handle; a refusing play gate (scene transition) or a missing group gives the empty handle and
// calls nothing; with duplicates off a clip that already plays in the group is joined (the running
// sound takes the request's listeners, volume, pitch, mixer group and loop or repetitions);
// otherwise the group's solo rule runs and a stream starts: a single play for fewer than two clips
// without repetitions or intervals, else a sequence.
// `intervals[i]` is the pause before clip i; an entry at index clips.size() is a pause after the
// last clip. With the Editor platform a request with clips that is dropped unstarted logs
// "Sound won't be played because you did not call Start()". Seconds; volume 0..1. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "app_services/audio/audio_mixer_group.hpp"
#include "app_services/audio/playing_sound.hpp"
#include "engine/audio/audio_clip.hpp"

namespace engine {
class AudioSource;
}

namespace Zorv::Audio {

class AudioHandler {
public:
    AudioHandler() = default;
    explicit AudioHandler(std::vector<engine::AudioClipPtr> clips, std::vector<float> clipIntervals = {});
    // A copy is a fresh, unstarted-warning-free request with the same settings.
    AudioHandler(const AudioHandler& other);
    AudioHandler& operator=(const AudioHandler& other);
    AudioHandler(AudioHandler&& other) noexcept;
    AudioHandler& operator=(AudioHandler&& other) noexcept;
    ~AudioHandler();

    AudioHandler& Group(int index);
    AudioHandler& AllowDuplicate(bool allowed);
    AudioHandler& IgnorePause(bool ignore);
    AudioHandler& Intervals(std::vector<float> values);
    // Adds element by element over the shorter length, or takes the values when there are none.
    AudioHandler& AddIntervals(const std::vector<float>& values);
    AudioHandler& Volume(float value);  // negative means 1
    AudioHandler& Pitch(float value);
    AudioHandler& Loop(bool value);
    bool Loop() const { return loop; }
    AudioHandler& MixerGroup(const AudioMixerGroup& group);
    AudioHandler& OnComplete(std::function<void()> callback);

    PlayingSound Start();
    PlayingSound Play() { return Start(); }
    [[deprecated(
        "Not recomended! Better use PlayingSound instead. On destroy custom AudioSources should stop playback in "
        "AudioController!")]] PlayingSound
    Start(engine::AudioSource* source);

    bool isSoundStarted() const { return playingSound.IsPlaying(); }
    // Seconds of the whole sequence: 0.1, plus each clip (length / |pitch| + this frame's time) with
    // the pauses before it; the trailing pause and repetitions are not counted.
    float CalculateFullLength() const;
    // No never-started warning for this request.
    void DisableWarning() { start_call_stack.clear(); }

    bool loop = false;
    float volume = 1.f;
    int stream_group_id = 0;
    bool duplicates_allowed = true;
    bool ignore_pause = false;
    int repeats = 0;
    float pitch = 1.f;
    std::vector<float> intervals;
    AudioMixerGroup mixer_group;
    std::vector<std::function<void()>> complete_action;
    std::vector<engine::AudioClipPtr> audio_clips;
    PlayingSound playingSound;
    // With the Editor platform: what the request was made from, for the never-started warning.
    std::string start_call_stack;

private:
    // False (and the error) once started.
    bool Configurable(const char* label) const;
    PlayingSound StartOn(engine::AudioSource* source);
    // Before start the request is configured, after start its sound.
    template <class Request, class Sound>
    AudioHandler& Configure(Request onRequest, Sound onSound) {
        if (started_) {
            onSound();
        } else {
            onRequest();
        }
        return *this;
    }

    bool started_ = false;
};

}  // namespace Zorv::Audio
