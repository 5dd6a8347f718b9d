/*
 * Keeps the playback clock of one source and mirrors it to the audio output as voices. Advance
 * counts positions, ends and loops here; the output is only told what to do. Control calls change
 * the state first, then SyncOutput sends the gains and the pause that differ from what was last
 * sent. The clip has one main voice, where id 0 means none, and each one-shot has its own. Playing
 * registers the source with AudioSystem, and Stop, which deactivation and teardown also call,
 * takes it out.
 */
#include "engine/audio/audio_source.hpp"

#include <cmath>

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

float Clamp01(float value) { return value < 0.f ? 0.f : value > 1.f ? 1.f : value; }

}  // namespace

// Unusable numbers in the definition quietly become 1, whereas the setters refuse them and keep
// the old value.
AudioSource::AudioSource(const AudioSourceDef& def)
    : clip_(def.clip),
      volume_(Clamp01(std::isnan(def.volume) ? 1.f : def.volume)),
      pitch_(std::isfinite(def.pitch) ? def.pitch : 1.f),
      mute_(def.mute),
      loop_(def.loop),
      playOnAwake_(def.playOnAwake),
      ignoreListenerPause_(def.ignoreListenerPause) {}

// A copy takes the settings; its playback starts from nothing (voices belong to the original).
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      mute_(other.mute_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      ignoreListenerPause_(other.ignoreListenerPause_) {}

AudioSource::~AudioSource() {
    if (voice_ != 0 || !oneShots_.empty()) StopAllVoices();
}

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the same clip again leaves it playing. A different clip stops everything, one-shots
    // included, and rewinds.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) {
        Log::Error("AudioSource on '" + gameObject().name + "': NaN volume refused");
        return;
    }
    volume_ = Clamp01(volume);
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        Log::Error("AudioSource on '" + gameObject().name + "': pitch " + std::to_string(pitch) + " refused");
        return;
    }
    pitch_ = pitch;
}

void AudioSource::SetMute(bool mute) { mute_ = mute; }

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    // The output loops whole voices, so a playing clip is handed over again with the new setting.
    if (playing_ && voice_ != 0) StartMainVoice();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject().name + "': cannot play a disabled audio source");
        return;
    }
    if (!clip_) return;
    // Only a source that is already running starts over. A paused one goes on from where it was,
    // and a stopped one starts at a position set earlier through SetTime.
    if (playing_ && !paused_) position_ = 0.0;
    playing_ = true;
    paused_ = false;
    AudioSystem::Track(*this);
    StartMainVoice();
    // After a pause the new voice has just been started on hold, because `sentPaused_` is still
    // true; this call releases it.
    SyncOutput(AudioSystem::ListenerGain(), AudioListener::pause());
}

void AudioSource::Stop() {
    // Must come before the one-shots are cleared, since their voice ids are needed to stop them.
    StopAllVoices();
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
    oneShots_.clear();
    AudioSystem::Untrack(*this);
}

void AudioSource::Pause() {
    if (!hasPlayback()) return;
    paused_ = true;
    SyncOutput(AudioSystem::ListenerGain(), AudioListener::pause());
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    SyncOutput(AudioSystem::ListenerGain(), AudioListener::pause());
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) {
        Log::Error("AudioSource on '" + gameObject().name + "': PlayOneShot was called with no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject().name + "': cannot play a disabled audio source");
        return;
    }
    OneShot shot;
    shot.clip = std::move(clip);
    // There is no upper limit here, because GainFor clamps the product: a scale of 1.5 on a volume
    // of 0.5 gives 0.75.
    shot.volumeScale = std::isnan(volumeScale) || volumeScale < 0.f ? 0.f : volumeScale;
    shot.voice = AudioSystem::NewVoice();
    AudioSystem::Track(*this);
    float listenerGain = AudioSystem::ListenerGain();
    shot.sentGain = GainFor(shot.volumeScale, listenerGain);
    AudioSystem::output().StartVoice(shot.voice, *shot.clip, 0.0, false, shot.sentGain);
    oneShots_.push_back(std::move(shot));
    SyncOutput(listenerGain, AudioListener::pause());
}

bool AudioSource::isPlaying() const { return hasPlayback() && !paused_; }

float AudioSource::time() const {
    if (!clip_) return 0.f;
    // `position_` counts samples per channel, so 22050 at 44100 Hz is 0.5 seconds.
    return static_cast<float>(position_ / clip_->frequency());
}

void AudioSource::SetTime(float seconds) {
    if (!clip_) return;
    if (std::isnan(seconds)) {
        Log::Error("AudioSource on '" + gameObject().name + "': NaN time refused");
        return;
    }
    SetPosition(static_cast<double>(seconds) * clip_->frequency());
}

std::int64_t AudioSource::timeSamples() const { return static_cast<std::int64_t>(position_); }

void AudioSource::SetTimeSamples(std::int64_t samples) {
    if (!clip_) return;
    SetPosition(static_cast<double>(samples));
}

// Needs a clip; both callers check for one. The last valid position is samples - 1, so seeking
// beyond the end of a 44100-sample clip lands on 44099 and does not finish it.
void AudioSource::SetPosition(double samples) {
    double last = static_cast<double>(clip_->samples() - 1);
    position_ = samples < 0.0 ? 0.0 : samples > last ? last : samples;
    // The output has no call for seeking, so a new voice is started at the new position.
    if (playing_ && voice_ != 0) StartMainVoice();
}

// Returns whether anything is left to play; a source on hold counts, although its clock stands
// still.
bool AudioSource::Advance(double seconds, bool listenerPaused) {
    if (!hasPlayback()) return false;
    if (paused_ || (listenerPaused && !ignoreListenerPause_)) return true;
    // Only the size of the pitch matters: -1 runs forward like 1, and 0 stands still. Pitch 2 over
    // 0.5 seconds gives a step of 1 second, or 44100 samples at 44100 Hz.
    double step = std::fabs(static_cast<double>(pitch_)) * seconds;
    if (playing_ && clip_) {
        position_ += step * clip_->frequency();
        auto length = static_cast<double>(clip_->samples());
        if (position_ >= length) {
            if (loop_) {
                // fmod copes with a step longer than the clip: 2300 in a clip of 1000 samples
                // becomes 300. The voice is left alone, as the output repeats it by itself.
                position_ = std::fmod(position_, length);
            } else {
                // The end of the clip: stopped, and back at the start for the next Play.
                playing_ = false;
                position_ = 0.0;
                AudioSystem::output().StopVoice(voice_);
                voice_ = 0;
            }
        }
    }
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        // One-shot positions are in seconds, unlike `position_`, and one-shots never loop.
        it->position += step;
        if (it->position >= it->clip->lengthAsDouble()) {
            AudioSystem::output().StopVoice(it->voice);
            it = oneShots_.erase(it);
        } else {
            ++it;
        }
    }
    return hasPlayback();
}

float AudioSource::GainFor(float scale, float listenerGain) const {
    // Mute only sets the gain to zero, so the clock runs on and unmuting comes in at the current
    // position.
    if (mute_) return 0.f;
    return Clamp01(volume_ * scale * listenerGain);
}

void AudioSource::SyncOutput(float listenerGain, bool listenerPaused) {
    AudioOutput& output = AudioSystem::output();
    bool held = paused_ || (listenerPaused && !ignoreListenerPause_);
    if (voice_ != 0) {
        float gain = GainFor(1.f, listenerGain);
        if (gain != sentGain_) output.SetVoiceGain(voice_, gain);
        sentGain_ = gain;
    }
    for (OneShot& shot : oneShots_) {
        float gain = GainFor(shot.volumeScale, listenerGain);
        if (gain != shot.sentGain) output.SetVoiceGain(shot.voice, gain);
        shot.sentGain = gain;
    }
    // The hold is shared by all voices of the source, so one flag is enough to tell whether the
    // output needs to hear of a change.
    if (held != sentPaused_) {
        if (voice_ != 0) output.SetVoicePaused(voice_, held);
        for (OneShot& shot : oneShots_) output.SetVoicePaused(shot.voice, held);
        sentPaused_ = held;
    }
}

void AudioSource::StartMainVoice() {
    AudioOutput& output = AudioSystem::output();
    if (voice_ != 0) output.StopVoice(voice_);
    voice_ = AudioSystem::NewVoice();
    sentGain_ = GainFor(1.f, AudioSystem::ListenerGain());
    output.StartVoice(voice_, *clip_, position_ / clip_->frequency(), loop_, sentGain_);
    // SyncOutput would see no change in the hold and send nothing, so the new voice has to be
    // paused here.
    if (sentPaused_) output.SetVoicePaused(voice_, true);
}

void AudioSource::RestartVoices() {
    if (playing_ && clip_) {
        // Clearing the id keeps StartMainVoice from sending a stop for the old voice. The
        // one-shots likewise get new ids without a stop and go on from their stored positions.
        voice_ = 0;
        StartMainVoice();
    }
    AudioOutput& output = AudioSystem::output();
    for (OneShot& shot : oneShots_) {
        shot.voice = AudioSystem::NewVoice();
        output.StartVoice(shot.voice, *shot.clip, shot.position, false, shot.sentGain);
        if (sentPaused_) output.SetVoicePaused(shot.voice, true);
    }
}

void AudioSource::StopAllVoices() {
    AudioOutput& output = AudioSystem::output();
    if (voice_ != 0) output.StopVoice(voice_);
    voice_ = 0;
    for (OneShot& shot : oneShots_) output.StopVoice(shot.voice);
    // -1 lies outside the 0..1 range of gains, so it cannot be mistaken for one already sent.
    sentGain_ = -1.f;
    sentPaused_ = false;
}

void AudioSource::OnActivate() {
    // Plays on the first activation only; switching the source off and on later does not start it
    // again.
    if (playOnAwake_ && !awakePlayed_) {
        awakePlayed_ = true;
        Play();
    }
}

void AudioSource::OnDeactivate() { Stop(); }

void AudioSource::OnTeardown() { Stop(); }

}  // namespace engine
