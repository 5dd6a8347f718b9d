/*
 * A play request that is configured, started once, and then acts as a front for the sound it
 * started. Before the start, setters write into the request; afterwards they either go to
 * playingSound or are refused with a logged error. StartOn tries its outcomes in order: nothing to
 * play, gate closed, no group, joining a running duplicate, and finally a fresh stream. started_
 * is set whichever outcome follows, so a refused request is not tried again by a second Start().
 */
#include "app_services/audio/audio_handler.hpp"

#include <algorithm>
#include <cmath>

#include "app_services/audio/audio_controller_base.hpp"
#include "app_services/audio/audio_stream.hpp"
#include "app_services/audio/audio_stream_container.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "framework/base/utils.hpp"
#include "framework/services/next_frame_call.hpp"

namespace Zorv::Audio {

AudioHandler::AudioHandler(std::vector<engine::AudioClipPtr> clips, std::vector<float> clipIntervals)
    : intervals(std::move(clipIntervals)), audio_clips(std::move(clips)) {}

// start_call_stack is deliberately not copied: the original alone reports a forgotten Start(), and
// a discarded copy stays silent. A copy of a started request counts as started as well.
AudioHandler::AudioHandler(const AudioHandler& other)
    : loop(other.loop),
      volume(other.volume),
      stream_group_id(other.stream_group_id),
      duplicates_allowed(other.duplicates_allowed),
      ignore_pause(other.ignore_pause),
      repeats(other.repeats),
      pitch(other.pitch),
      intervals(other.intervals),
      mixer_group(other.mixer_group),
      complete_action(other.complete_action),
      audio_clips(other.audio_clips),
      playingSound(other.playingSound),
      started_(other.started_) {}

AudioHandler& AudioHandler::operator=(const AudioHandler& other) {
    if (this != &other) {
        // Copying first leaves the target untouched if an allocation throws. The move then brings
        // in an empty call stack, so the overwritten request no longer warns.
        AudioHandler copy(other);
        *this = std::move(copy);
    }
    return *this;
}

AudioHandler::AudioHandler(AudioHandler&& other) noexcept
    : loop(other.loop),
      volume(other.volume),
      stream_group_id(other.stream_group_id),
      duplicates_allowed(other.duplicates_allowed),
      ignore_pause(other.ignore_pause),
      repeats(other.repeats),
      pitch(other.pitch),
      intervals(std::move(other.intervals)),
      mixer_group(std::move(other.mixer_group)),
      complete_action(std::move(other.complete_action)),
      audio_clips(std::move(other.audio_clips)),
      playingSound(std::move(other.playingSound)),
      start_call_stack(std::move(other.start_call_stack)),
      started_(other.started_) {
    // A moved-from string has unspecified content; without the clear, the emptied request could
    // still log a warning when destroyed.
    other.start_call_stack.clear();
}

AudioHandler& AudioHandler::operator=(AudioHandler&& other) noexcept {
    // Without this check a self-move would reach the clear below and lose the call stack.
    if (this == &other) return *this;
    loop = other.loop;
    volume = other.volume;
    stream_group_id = other.stream_group_id;
    duplicates_allowed = other.duplicates_allowed;
    ignore_pause = other.ignore_pause;
    repeats = other.repeats;
    pitch = other.pitch;
    intervals = std::move(other.intervals);
    mixer_group = std::move(other.mixer_group);
    complete_action = std::move(other.complete_action);
    audio_clips = std::move(other.audio_clips);
    playingSound = std::move(other.playingSound);
    start_call_stack = std::move(other.start_call_stack);
    other.start_call_stack.clear();
    started_ = other.started_;
    return *this;
}

// Start() empties the text, so text still present here means the request was dropped unstarted.
AudioHandler::~AudioHandler() {
    if (!start_call_stack.empty() && Utils::isEditor()) {
        AudioControllerBase::LogMessage("Sound won't be played because you did not call Start()\n" + start_call_stack,
                                        true);
    }
}

// Guards settings that cannot change once the sound runs. The setter still returns the request
// after a refusal, so a call chain continues.
bool AudioHandler::Configurable(const char* label) const {
    if (!started_) return true;
    AudioControllerBase::LogMessage(std::string("Can't be changed ") + label + " after start", true);
    return false;
}

AudioHandler& AudioHandler::Group(int index) {
    if (Configurable("Group")) stream_group_id = index;
    return *this;
}

AudioHandler& AudioHandler::AllowDuplicate(bool allowed) {
    if (Configurable("AllowDuplicate")) duplicates_allowed = allowed;
    return *this;
}

AudioHandler& AudioHandler::IgnorePause(bool ignore) {
    if (Configurable("Ignore Pause")) ignore_pause = ignore;
    return *this;
}

AudioHandler& AudioHandler::Intervals(std::vector<float> values) {
    if (Configurable("Intervals")) intervals = std::move(values);
    return *this;
}

AudioHandler& AudioHandler::AddIntervals(const std::vector<float>& values) {
    if (!Configurable("Intervals") || values.empty()) return *this;
    // An empty list takes the values whole. Otherwise only the overlap is added: {0.5} plus {1, 1}
    // gives {1.5}, and the second value is dropped.
    if (intervals.empty()) {
        intervals = values;
        return *this;
    }
    const std::size_t n = std::min(intervals.size(), values.size());
    for (std::size_t i = 0; i < n; ++i) intervals[i] += values[i];
    return *this;
}

AudioHandler& AudioHandler::Volume(float value) {
    // Replaced before the branch, so the stored value and a running sound treat a negative volume
    // alike.
    if (value < 0.f) value = 1.f;
    return Configure([&] { volume = value; }, [&] { playingSound.Volume(value); });
}

AudioHandler& AudioHandler::Pitch(float value) {
    return Configure([&] { pitch = value; }, [&] { playingSound.Pitch(value); });
}

AudioHandler& AudioHandler::Loop(bool value) {
    return Configure(
        [&] {
            loop = value;
            // Both fields must agree: StartOn reads repeats when it joins a running sequence and
            // loop when it joins a single clip.
            repeats = value ? -1 : 0;
        },
        [&] { playingSound.Loop(value); });
}

AudioHandler& AudioHandler::MixerGroup(const AudioMixerGroup& group) {
    return Configure([&] { mixer_group = group; }, [&] { playingSound.MixerGroup(group); });
}

AudioHandler& AudioHandler::OnComplete(std::function<void()> callback) {
    // An empty function would throw std::bad_function_call when invoked, so it is never queued.
    if (!callback) return *this;
    if (started_) {
        playingSound.OnComplete(std::move(callback));
    } else {
        complete_action.push_back(std::move(callback));
    }
    return *this;
}

PlayingSound AudioHandler::Start() { return StartOn(nullptr); }

PlayingSound AudioHandler::Start(engine::AudioSource* source) { return StartOn(source); }

PlayingSound AudioHandler::StartOn(engine::AudioSource* source) {
    // Cleared before any early return, so every outcome of a start silences the destructor's
    // warning.
    start_call_stack.clear();
    if (started_) return playingSound;
    started_ = true;

    // A looped clip has repeats -1 and still counts as single. One clip with intervals {0.5} does
    // not, because the wait needs sequence playback.
    const bool single = audio_clips.size() < 2 && repeats < 2 && intervals.empty();
    const bool playable =
        std::any_of(audio_clips.begin(), audio_clips.end(), [](const engine::AudioClipPtr& c) { return c != nullptr; });
    // A single play of a missing clip has nothing to play either.
    if (audio_clips.empty() || !playable || (single && !audio_clips.front())) {
        // Callers waiting for completion are still answered, but through NextFrameCall rather than
        // from inside Start().
        for (std::function<void()>& listener : complete_action) NextFrameCall::AddPlain(std::move(listener));
        complete_action.clear();
        playingSound = PlayingSound::Empty;
        return playingSound;
    }
    // Asked only at the start, so a request built while the gate was closed can still play if it
    // is started later.
    if (!AudioControllerBase::IsValidPlay()) {
        playingSound = PlayingSound::Empty;
        return playingSound;
    }
    AudioStreamContainer* group = AudioControllerBase::GetGroup(stream_group_id);
    if (!group) {
        playingSound = PlayingSound::Empty;
        return playingSound;
    }

    // The first clip may be null in a sequence whose later clips exist; the duplicate search is
    // then skipped. Only the first clip's name is compared.
    if (!duplicates_allowed && audio_clips.front()) {
        if (std::shared_ptr<AudioStream> running = group->FindPlaying(audio_clips.front()->name())) {
            // The listeners join those already on the stream, and the newer request's volume,
            // pitch, mixer group and looping replace the running ones. Its intervals are not
            // applied.
            for (std::function<void()>& listener : complete_action) running->OnComplete.push_back(std::move(listener));
            complete_action.clear();
            running->SetVolume(volume);
            running->SetPitch(pitch);
            running->SetOutputMixerGroup(mixer_group);
            running->SetLoops(running->IsSequence() ? repeats : (loop ? -1 : 0));
            playingSound = PlayingSound(running);
            return playingSound;
        }
    }

    // Placed after the duplicate branch, so it runs only when a new stream is about to be used.
    group->OnPrepareNewSound();
    std::shared_ptr<AudioStream> stream = source ? AudioStream::Create(source, *group) : group->GetEmpty();
    playingSound = stream->Play(*this, single);
    return playingSound;
}

// Estimates one pass in seconds; repeats are not counted. Clips of 2 s and 3 s with intervals {0,
// 0.5} at pitch 2 give 0.1 + 1 + 0.5 + 1.5 = 3.1, plus one frame time per clip. Pauses are not
// scaled by pitch.
float AudioHandler::CalculateFullLength() const {
    float total = 0.1f;
    float pending = 0.f;
    // The sign of the pitch does not affect duration, and a pitch near 0 counts as 1 to avoid
    // dividing by zero.
    const float speed = std::fabs(pitch) > 1e-6f ? std::fabs(pitch) : 1.f;
    for (std::size_t i = 0; i < audio_clips.size(); ++i) {
        // Added before the null check, so the wait of a missing clip carries over to the next one,
        // or to the final sum if none follows.
        if (i < intervals.size()) pending += intervals[i];
        if (!audio_clips[i]) continue;
        total += pending + audio_clips[i]->length() / speed + engine::Time::deltaTime();
        pending = 0.f;
    }
    return total + pending;
}

}  // namespace Zorv::Audio
