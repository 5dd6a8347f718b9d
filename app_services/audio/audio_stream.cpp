/*
 * Runs one engine source through a sound's life. Play configures the source and then either starts
 * a single clip, watched by StopMonitor unless it loops, or hands an AudioSequenceStream to the
 * routine host. Both routines wait on WaitForEndAudio and finish in CompleteStream, which takes
 * the completion listeners and calls the hard Stop. Fades also finish by calling back, and a soft
 * stop's callback is that same Stop, so routines, clip and listeners are released in one place. A
 * routine handle is emptied before its routine ends in Stop, so that Stop does not cancel the
 * routine it is running in.
 */
#include "app_services/audio/audio_stream.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app_services/audio/audio_controller_base.hpp"
#include "app_services/audio/audio_handler.hpp"
#include "app_services/audio/audio_stream_container.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/routine/routine.hpp"
#include "framework/base/utils.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/services/routine_handler.hpp"

namespace Zorv::Audio {
namespace {

// Case is folded on both sides, and a null clip matches no name.
bool SameClipName(const engine::AudioClipPtr& clip, std::string_view name) {
    return clip && engine::AudioClips::FoldCase(clip->name()) == engine::AudioClips::FoldCase(name);
}

// A source that ignores the listener pause fades in unscaled time, in line with the realtime
// pauses a sequence gives it.
float FrameTime(bool realtime) { return realtime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime(); }

std::string ClipListText(const std::vector<engine::AudioClipPtr>& clips) {
    std::vector<std::string> names;
    names.reserve(clips.size());
    for (const engine::AudioClipPtr& clip : clips) names.push_back(clip ? clip->name() : "null");
    return Utils::ConvertToString(names);
}

// The rate is fixed at the start and needs a duration above 0, which SetSmoothVolume checks. From
// 1 to 0.2 over 2 s it is 0.4 per second, so a 0.1 s frame moves the volume by 0.04.
engine::Routine SmoothVolume(std::weak_ptr<AudioStream> weak, float duration, float target,
                             std::function<void()> callback) {
    std::shared_ptr<AudioStream> stream = weak.lock();
    if (!stream) co_return;
    const float rate = std::fabs(stream->volume_self - target) / duration;
    // The strong reference is given up here and again before each yield, so a waiting fade does
    // not keep the stream alive.
    stream.reset();
    while (true) {
        stream = weak.lock();
        if (!stream) co_return;
        // Exact comparison works because the last step below assigns the target itself. The
        // callback therefore runs in the step after the one that reached it.
        if (stream->volume_self == target) {
            // Emptied before the callback, which may be a hard stop and would otherwise cancel
            // this running routine.
            stream->smooth_volume_change_action = {};
            stream.reset();
            if (callback) callback();
            co_return;
        }
        const bool realtime = stream->src && stream->src->ignoreListenerPause();
        const float step = rate * FrameTime(realtime);
        const float v = stream->volume_self;
        stream->SetVolume(std::fabs(target - v) <= step ? target : v + (target > v ? step : -step));
        stream.reset();
        co_yield nullptr;
    }
}

engine::Routine StopMonitor(std::weak_ptr<AudioStream> weak) {
    if (std::shared_ptr<AudioStream> stream = weak.lock()) {
        co_yield std::make_shared<WaitForEndAudio>(stream);
    }
    if (std::shared_ptr<AudioStream> stream = weak.lock()) {
        // CompleteStream reaches KillSoundStopMonitor through Stop; with the handle emptied first
        // it finds nothing to cancel.
        stream->sound_stop_monitor = {};
        stream->CompleteStream();
    }
}

}  // namespace

// The group is kept as a raw pointer and must outlive the stream. A null source is accepted here,
// but Play then refuses with the empty handle.
std::shared_ptr<AudioStream> AudioStream::Create(engine::AudioSource* source, AudioStreamContainer& group) {
    std::shared_ptr<AudioStream> stream(new AudioStream());
    stream->src = source;
    stream->container = &group;
    if (source) {
        source->SetPlayOnAwake(false);
        source->Stop();
    }
    group.BindStream(stream);
    return stream;
}

PlayingSound AudioStream::Play(AudioHandler& request, bool firstOnly) {
    if (!src) {
        AudioControllerBase::LogMessage("Play is called on null AudioSource", true);
        return PlayingSound::Empty;
    }
    // Listeners are moved, not copied, so the request no longer holds them afterwards. The
    // previous sound's stop listeners are dropped below as well.
    OnComplete = std::move(request.complete_action);
    request.complete_action.clear();
    if (Utils::isEditor() && request.repeats < 0 && !OnComplete.empty()) {
        AudioControllerBase::LogMessage(wrongOnCompleteSubscribe, true);
    }
    OnStop.Clear();

    // Set before SetPitch, which reads this flag to decide whether the time scale applies.
    src->SetIgnoreListenerPause(request.ignore_pause);
    mixer_group = request.mixer_group;
    SetPitch(request.pitch);
    src->SetMute(container->mute);
    // Must precede the start: a sequence may end inside its first step, and CompleteStream does
    // nothing on a stream that is not playing.
    playing = true;
    // Raised before the handle is made at the end, so handles to the stream's earlier sound no
    // longer match.
    ++generation;
    SetVolume(request.volume);

    if (firstOnly) {
        src->SetLoop(request.loop);
        src->SetClip(request.audio_clips.empty() ? nullptr : request.audio_clips.front());
        src->SetTimeSamples(0);
        src->Play();
        // A looping clip has no natural end to watch for; SetLoops starts the monitor if looping
        // is turned off later.
        if (!request.loop) StartSoundStopMonitor();
        LogClip("Play");
    } else {
        src->SetLoop(false);
        src->SetTimeSamples(0);
        sequence_playing = std::make_shared<AudioSequenceStream>(shared_from_this(), request);
        if (ZorvSettings::settings().audio_controller_debug) {
            AudioControllerBase::LogMessage("Playing sequence " + ClipListText(request.audio_clips));
        }
        std::shared_ptr<AudioSequenceStream> sequence = sequence_playing;
        engine::RoutineHandle routine = RoutineHandler::Start(std::shared_ptr<engine::IEnumerator>(sequence));
        // The body may already have ended (no clips left to wait on) and dropped the sequence.
        if (sequence_playing == sequence) sequence->routine = routine;
    }
    return PlayingSound(shared_from_this());
}

// The sound's own volume is stored without the group's factor, so the group can rescale it later.
// A group multiplier of 0.5 and an own volume of 0.8 put 0.4 on the source.
void AudioStream::SetVolume(float volume) {
    volume_self = volume;
    if (src) src->SetVolume(container->VolumeMultiplierForStreams() * volume);
}

// The unscaled pitch is stored, since WaitForEndAudio multiplies it by the current time scale
// again and again. Pitch 1.2 at time scale 0.5 plays at 0.6.
void AudioStream::SetPitch(float pitch) {
    pitch_self = pitch;
    if (!src) return;
    const bool scaled = container->HandleTimeScale() && !src->ignoreListenerPause();
    src->SetPitch(scaled ? engine::Time::timeScale() * pitch : pitch);
}

void AudioStream::SetLoops(int repetitions) {
    if (sequence_playing) {
        if (src) src->SetLoop(false);
        // The pass now playing counts as the first: setting 2 here gives one more pass after it.
        sequence_playing->repeats = repetitions;
        return;
    }
    if (repetitions < 0) {
        if (src) src->SetLoop(true);
        KillSoundStopMonitor();
        return;
    }
    if (src) src->SetLoop(false);
    if (repetitions >= 2) {
        LogClip("Set repetitions not supported for started single play. Try set number of repetitions before "
                "Start playback.",
                true);
    }
    // Any count from 0 up ends the play with its clip, so it completes and frees its stream.
    if (playing) StartSoundStopMonitor();
}

float AudioStream::GetTimeLeft() const {
    if (!playing) return 0.1f;
    if (sequence_playing) return sequence_playing->length;
    if (!src || !src->clip()) return 0.1f;
    // A pitch of 0 holds the clip; the time left is then its length at normal speed, never infinite.
    const float speed = std::fabs(pitch_self) > 1e-6f ? std::fabs(pitch_self) : 1.f;
    return src->clip()->length() / speed - src->time();
}

// With the whole-sequence search a clip matches even if it has already played or is still to come;
// without it, the clip now on the source decides.
bool AudioStream::IsPlayingClip(std::string_view clip_name, bool searchInWholeSequence) const {
    if (!playing) return false;
    if (searchInWholeSequence && sequence_playing) {
        return std::any_of(sequence_playing->clips.begin(), sequence_playing->clips.end(),
                           [&](const engine::AudioClipPtr& clip) { return SameClipName(clip, clip_name); });
    }
    return src && SameClipName(src->clip(), clip_name);
}

std::string AudioStream::GetClipName() const {
    if (!src || !src->clip()) return {};
    return src->clip()->name();
}

bool AudioStream::IsAttachedTo(const engine::GameObject& object) const {
    return src && &src->gameObject() == &object;
}

// Decides in Stop whether the stream stays in the group for reuse or is unbound.
bool AudioStream::IsPooled() const { return container && container->src_parent && IsAttachedTo(*container->src_parent); }

void AudioStream::SetSmoothVolume(float duration, float target, std::function<void()> callback) {
    // A replaced fade never calls back, so changing the volume during a soft stop also cancels the
    // hard stop it was leading to.
    RoutineHandler::Stop(smooth_volume_change_action);
    smooth_volume_change_action = {};
    if (duration > 0.f) {
        smooth_volume_change_action =
            RoutineHandler::Start(SmoothVolume(weak_from_this(), duration, std::clamp(target, 0.f, 1.f), std::move(callback)));
        return;
    }
    SetVolume(target);
    if (callback) callback();
}

void AudioStream::Stop(float fade_duration) {
    if (!src) {
        Stop();
        return;
    }
    // Lets a sound that is not looping reach silence before its clip runs out: a 5 s fade with 2 s
    // left is cut to 2 s.
    if (!src->loop()) fade_duration = std::min(fade_duration, GetTimeLeft());
    std::weak_ptr<AudioStream> weak = weak_from_this();
    SetSmoothVolume(fade_duration, 0.f, [weak] {
        if (std::shared_ptr<AudioStream> stream = weak.lock()) stream->Stop();
    });
}

void AudioStream::Stop() {
    // Makes a second stop harmless, including one made by a stop listener, so listeners are told
    // once per sound.
    if (!playing) return;
    std::shared_ptr<AudioStream> keep = shared_from_this();  // unbinding may drop the group's share
    RoutineHandler::Stop(smooth_volume_change_action);
    smooth_volume_change_action = {};
    if (sequence_playing) {
        std::shared_ptr<AudioSequenceStream> sequence = std::move(sequence_playing);
        sequence_playing = nullptr;
        // Cuts the sequence off from the stream: if MoveNext is still called, it finds no owner
        // and ends.
        sequence->stream.reset();
        RoutineHandler::Stop(sequence->routine);
    }
    if (!IsPooled() && container) container->UnbindStream(this);
    KillSoundStopMonitor();
    // Cleared before the stop listeners run, so they see an idle stream, which GetEmpty may
    // already hand out again.
    playing = false;
    if (src) {
        LogClip("Stopped");
        src->Stop();
        src->SetClip(nullptr);
    } else {
        AudioControllerBase::LogMessage("Stop is called on null AudioSource");
    }
    // A hard stop is not a completion, so these are discarded uncalled. CompleteStream has taken
    // its copy out by then.
    OnComplete.clear();
    OnStop.InvokeAndClear();
}

void AudioStream::CompleteStream() {
    if (!playing) return;
    std::shared_ptr<AudioStream> keep = shared_from_this();
    // Taken out before Stop, which clears the member; a listener that starts a new sound on this
    // stream cannot disturb the loop either.
    std::vector<std::function<void()>> listeners = std::move(OnComplete);
    OnComplete.clear();
    LogClip("Completed");
    Stop();
    for (const std::function<void()>& listener : listeners) {
        // Caught per listener, so one that throws does not keep the rest from being called.
        try {
            if (listener) listener();
        } catch (const std::exception& e) {
            Utils::LogException(e, "Audio On Complete");
        }
    }
}

void AudioStream::StartSoundStopMonitor() {
    // Keeps one monitor per stream; a second would complete the sound twice over.
    if (sound_stop_monitor.IsRunning()) return;
    sound_stop_monitor = RoutineHandler::Start(StopMonitor(weak_from_this()));
}

void AudioStream::KillSoundStopMonitor() {
    RoutineHandler::Stop(sound_stop_monitor);
    sound_stop_monitor = {};
}

void AudioStream::LogClip(std::string_view msg, bool error) const {
    if (!error && !ZorvSettings::settings().audio_controller_debug) return;
    const std::string where = src ? src->gameObject().name : std::string("source is missing");
    const std::string text = "Audio: " + where + " [" + GetClipName() + "] " + std::string(msg);
    if (error) {
        engine::Log::Error(text);
    } else {
        engine::Log::Info(text);
    }
}

// --- sequence ---

AudioSequenceStream::AudioSequenceStream(const std::shared_ptr<AudioStream>& owner, const AudioHandler& request)
    : stream(owner),
      clips(request.audio_clips),
      intervals(request.intervals),
      length(request.CalculateFullLength()),
      repeats(request.repeats) {}

void AudioSequenceStream::Reset() {
    delayNow = true;
    index = 0;
}

// Each index is visited twice, first for its pause and then for its clip, with delayNow telling
// which is due. Clips a, b with intervals 0, 0.5: the first step skips the zero pause and plays a,
// the next waits 0.5 s, the next plays b, and the one after finds index 2 past both lists and
// completes or repeats.
bool AudioSequenceStream::MoveNext() {
    // Completing makes the stream drop its share of this object while the method is still running.
    std::shared_ptr<AudioSequenceStream> self = shared_from_this();
    while (true) {
        std::shared_ptr<AudioStream> owner = stream.lock();
        if (!owner || !owner->src) return false;
        // Checked against the intervals rather than the clips, so an entry just past the last clip
        // is still waited for.
        if (delayNow && index >= 0 && static_cast<std::size_t>(index) < intervals.size()) {
            const float pause = intervals[static_cast<std::size_t>(index)];
            delayNow = false;
            if (pause <= 0.f) continue;  // no pause: the clip starts in this step, not a frame later
            if (owner->src->ignoreListenerPause()) {
                current_ = engine::WaitForSecondsRealtime{pause};
            } else {
                current_ = engine::WaitForSeconds{pause};
            }
            return true;
        }
        if (static_cast<std::size_t>(index) < clips.size()) {
            const engine::AudioClipPtr& clip = clips[static_cast<std::size_t>(index)];
            if (clip) {
                owner->src->SetClip(clip);
                owner->src->Play();
                current_ = std::make_shared<WaitForEndAudio>(owner);
            } else {
                current_ = nullptr;
            }
            ++index;
            delayNow = true;
            return true;
        }
        // Both 0 and 1 mean no further pass. A count of 3 falls to 2 and then 1, giving three
        // passes; a negative one moves away from 0 and goes on until stopped.
        if (repeats == 0 || repeats == 1) {
            owner->CompleteStream();
            return false;
        }
        --repeats;
        index = 0;
        delayNow = true;
    }
}

// --- end wait ---

bool WaitForEndAudio::keepWaiting() {
    try {
        std::shared_ptr<AudioStream> owner = stream.lock();
        if (!owner || !owner->src) return false;
        engine::AudioSource& source = *owner->src;
        // Applied at each poll, so a time scale change reaches a clip that is already playing.
        if (owner->container && owner->container->HandleTimeScale() && !source.ignoreListenerPause()) {
            source.SetPitch(owner->pitch_self * engine::Time::timeScale());
        }
        // A paused source is not playing but keeps a nonzero position, so the wait goes on;
        // stopped at position 0 counts as ended.
        return source.isPlaying() || source.timeSamples() != 0;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Zorv::Audio
