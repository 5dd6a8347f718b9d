#pragma once
// AudioSource: a component that plays one clip at a time (plus any number of overlapping one-shots)
// with its own volume, pitch, mute and loop settings.
//
//   auto& source = object.AddComponent<AudioSource>(AudioSourceDef{.clip = AudioClips::Load("Star"),
//                                                                  .playOnAwake = false});
//   source.Play();
//   if (!source.isPlaying()) ...   // a clip that is not looping ends by itself
//
// Timing is the runtime's own and the same with every output (audio_system.hpp): each frame a
// playing source moves on by |pitch| x the unscaled frame time, so the time scale never slows a
// sound; pitch 0 holds it; a listener pause (AudioListener::SetPause) holds it unless the source
// ignores the listener pause. A clip that is not looping and reaches its end stops: isPlaying()
// becomes false and the position returns to 0. Pause keeps the position; Stop returns it to 0.
// Play on a source that is playing restarts the clip from its start; on a stopped or paused
// source it starts from the current position (0 unless Pause or SetTime left another).
// isPlaying() is true while the clip or a one-shot plays, also while a listener pause holds them,
// and false while the source itself is paused.
//
// Lifecycle: with playOnAwake the source plays its clip on its first activation. Deactivating or
// disabling the source stops it; so does changing its clip. Copies (Instantiate) take the
// settings, never the playback.
//
// Units: seconds; samples per channel of the clip; volume 0..1 (clamped); pitch is a speed factor
// (negative plays at |pitch|; SDL_mixer output cannot change what is heard, only the clock does).
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_output.hpp"
#include "engine/core/component.hpp"

namespace engine {

struct AudioSourceDef {
    AudioClipPtr clip;                 // may be null
    float volume = 1.f;                // 0..1
    float pitch = 1.f;                 // speed factor
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;           // play on the first activation
    bool ignoreListenerPause = false;  // keep playing while AudioListener::pause() is on
};

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(const AudioSourceDef& def);
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // A different clip stops the source first.
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore) { ignoreListenerPause_ = ignore; }

    // A disabled or inactive source refuses to play (logged as a warning); no clip does nothing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays the clip once over whatever plays already, at volume x volumeScale; it follows the
    // source's pitch, mute, pauses and Stop. A null clip is logged as an error.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.f);

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position in the clip: seconds and samples. Writes are limited to the clip; a playing source
    // continues from there.
    float time() const;
    void SetTime(float seconds);
    std::int64_t timeSamples() const;
    void SetTimeSamples(std::int64_t samples);

    // --- driven by the audio system ---
    // Moves the playback on by `seconds` of unscaled time; false once nothing plays any more.
    bool Advance(double seconds, bool listenerPaused);
    // Tells the output the gains and pause states it should have now.
    void SyncOutput(float listenerGain, bool listenerPaused);
    // Starts this source's voices again on a new output.
    void RestartVoices();

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnTeardown() override;

private:
    struct OneShot {
        AudioClipPtr clip;
        float volumeScale = 1.f;
        double position = 0.0;  // seconds
        VoiceId voice = 0;
        float sentGain = -1.f;
    };

    bool hasPlayback() const { return playing_ || !oneShots_.empty(); }
    float GainFor(float scale, float listenerGain) const;
    void StartMainVoice();
    void StopAllVoices();
    void SetPosition(double samples);

    AudioClipPtr clip_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool ignoreListenerPause_ = false;

    bool playing_ = false;       // the clip is started (also while paused)
    bool paused_ = false;        // Pause() holds the clip and the one-shots
    bool awakePlayed_ = false;   // playOnAwake already acted
    double position_ = 0.0;      // samples of the clip
    VoiceId voice_ = 0;          // 0: no voice on the output
    float sentGain_ = -1.f;
    bool sentPaused_ = false;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
