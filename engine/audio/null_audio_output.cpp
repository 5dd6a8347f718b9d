#include "engine/audio/audio_output.hpp"

namespace engine {
namespace {

// Nothing is heard: the runtime's source clock already gives every sound its real length.
class NullAudioOutput final : public AudioOutput {
public:
    const char* name() const override { return "null"; }
    bool isSilent() const override { return true; }
    void StartVoice(VoiceId, const AudioClip&, double, bool, float) override {}
    void StopVoice(VoiceId) override {}
    void SetVoicePaused(VoiceId, bool) override {}
    void SetVoiceGain(VoiceId, float) override {}
};

}  // namespace

std::unique_ptr<AudioOutput> CreateNullAudioOutput() { return std::make_unique<NullAudioOutput>(); }

}  // namespace engine
