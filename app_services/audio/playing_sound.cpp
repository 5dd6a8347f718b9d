/*
 * Handle calls resolve a weak stream reference through Live(), which checks that the stream still
 * plays the generation noted at construction. Setters and the time and loop queries go through
 * Access(), which adds the debug line, while plain state checks and Stop() use Live() and stay
 * silent. Setters return the handle so that calls chain.
 */
#include "app_services/audio/playing_sound.hpp"

#include "app_services/audio/audio_controller_base.hpp"
#include "app_services/audio/audio_stream.hpp"
#include "engine/audio/audio_source.hpp"
#include "framework/services/next_frame_call.hpp"

namespace Zorv::Audio {
namespace {

// Waits while the handle is live; once it is empty, while the play gate refuses.
class WaitForSound : public engine::CustomYieldInstruction {
public:
    explicit WaitForSound(PlayingSound sound) : sound_(std::move(sound)) {}
    bool keepWaiting() override { return sound_.Live() != nullptr || !AudioControllerBase::IsValidPlay(); }

private:
    // A copy of its own, so disposing the caller's handle does not end the wait.
    PlayingSound sound_;
};

}  // namespace

const PlayingSound PlayingSound::Empty{};

PlayingSound::PlayingSound(const std::shared_ptr<AudioStream>& stream) {
    // A null or idle stream leaves the members at their defaults, so the handle equals Empty and
    // logs nothing.
    if (!stream || !stream->playing) return;
    stream_ = stream;
    generation_ = stream->generation;
    allowWarnings = true;
}

AudioStream* PlayingSound::Live() const {
    std::shared_ptr<AudioStream> stream = stream_.lock();
    // A handle holding generation 7 is empty when the stream reports 8, even though that stream is
    // playing again.
    if (!stream || !stream->playing || stream->generation != generation_) return nullptr;
    return stream.get();  // the group (or a playing caller-supplied source's group) keeps it alive
}

AudioStream* PlayingSound::Access() const {
    AudioStream* stream = Live();
    if (!stream && allowWarnings) {
        AudioControllerBase::LogMessage("Can not access the stream because it is already completed!");
    }
    return stream;
}

bool PlayingSound::IsPlaying() const { return Live() != nullptr; }

bool PlayingSound::IsSequence() const {
    AudioStream* stream = Live();
    return stream && stream->IsSequence();
}

float PlayingSound::TimeLeft() const {
    AudioStream* stream = Access();
    return stream ? stream->GetTimeLeft() : 0.1f;
}

int PlayingSound::Loops() const {
    AudioStream* stream = Access();
    if (!stream) return 0;
    // A sequence keeps its own repeat count, so the source's loop flag is consulted for a single
    // play only.
    if (stream->sequence_playing) return stream->sequence_playing->repeats;
    return stream->src && stream->src->loop() ? -1 : 0;
}

PlayingSound& PlayingSound::Volume(float volume) {
    // Only values below 0 are replaced: -0.5 becomes 1, while 0 passes through as silence.
    if (AudioStream* stream = Access()) stream->SetVolume(volume < 0.f ? 1.f : volume);
    return *this;
}

PlayingSound& PlayingSound::Pitch(float pitch) {
    if (AudioStream* stream = Access()) stream->SetPitch(pitch);
    return *this;
}

PlayingSound& PlayingSound::MixerGroup(const AudioMixerGroup& group) {
    if (AudioStream* stream = Access()) stream->SetOutputMixerGroup(group);
    return *this;
}

PlayingSound& PlayingSound::Loop(bool loop) { return Loops(loop ? -1 : 0); }

PlayingSound& PlayingSound::Loops(int repetitions) {
    if (AudioStream* stream = Access()) stream->SetLoops(repetitions);
    return *this;
}

PlayingSound& PlayingSound::OnComplete(std::function<void()> callback) {
    if (!callback) return *this;
    AudioStream* stream = Access();
    if (!stream) {
        // The sound is already over, so the callback is queued instead of run here, and the
        // caller's chained calls finish before it.
        NextFrameCall::AddPlain(std::move(callback));
        return *this;
    }
    // A negative count means endless repetition, which never completes by itself, so the editor
    // gets a message. The callback is added all the same.
    if (Utils::isEditor() && Loops() < 0) AudioControllerBase::LogMessage(AudioStream::wrongOnCompleteSubscribe, true);
    stream->OnComplete.push_back(std::move(callback));
    return *this;
}

PlayingSound& PlayingSound::OnStop(const engine::Delegate<void()>& callback) {
    if (!callback) return *this;
    AudioStream* stream = Access();
    if (!stream) {
        NextFrameCall::Add(callback);
        return *this;
    }
    stream->OnStop += callback;
    return *this;
}

PlayingSound& PlayingSound::OnStop(std::function<void()> callback) {
    if (!callback) return *this;
    return OnStop(engine::Delegate<void()>::Lambda(std::move(callback)));
}

PlayingSound& PlayingSound::Stop() {
    if (AudioStream* stream = Live()) stream->Stop();
    return *this;
}

void PlayingSound::Dispose() {
    stream_.reset();
    generation_ = 0;
    // With the flag cleared as well, later calls on the disposed handle log nothing.
    allowWarnings = false;
}

PlayingSound::operator engine::Yield() const { return std::make_shared<WaitForSound>(*this); }

}  // namespace Zorv::Audio
