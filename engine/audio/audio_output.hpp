#pragma once
// AudioOutput: where playing sounds are heard, behind one narrow interface. The runtime keeps the
// clock of every source itself (see audio_system.hpp), so positions, ends and loops are the same
// with every output; an output only renders the voices it is told about.
//   null   silent and deterministic; the default, and what headless runs and tests use
//   mixer  SDL2_mixer on the machine's sound device (the window build)
// A voice is one sound of one source (its clip, or one of its one-shots). Gains are final (source
// volume, mute, one-shot scale and listener volume already applied), 0..1.
#include <memory>

#include "engine/audio/audio_clip.hpp"

namespace engine {

using VoiceId = int;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual const char* name() const = 0;
    virtual bool isSilent() const = 0;

    // Starts the clip at `position` seconds; a looping voice repeats until stopped.
    virtual void StartVoice(VoiceId voice, const AudioClip& clip, double position, bool loop, float gain) = 0;
    // Harmless for a voice that already ended or never started.
    virtual void StopVoice(VoiceId voice) = 0;
    virtual void SetVoicePaused(VoiceId voice, bool paused) = 0;
    virtual void SetVoiceGain(VoiceId voice, float gain) = 0;
    // Frame hook for outputs that do housekeeping (e.g. dropping decoded clips nobody plays).
    virtual void Update() {}
};

std::unique_ptr<AudioOutput> CreateNullAudioOutput();
// Opens SDL2_mixer on the default sound device; null (with the reason logged as a warning) when
// there is no device.
std::unique_ptr<AudioOutput> CreateMixerAudioOutput();

}  // namespace engine
