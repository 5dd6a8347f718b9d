/*
 * Turns one-call play forms and StreamGroup arguments into work for AudioControllerBase and
 * AudioHandler. A play form builds a request with Play, sets group, volume and loop on it, and
 * starts it last, because a started request no longer accepts a group or intervals. The group
 * operations look up their container first and fall back to doing nothing, false or 0 when the
 * lookup gives null. No state is kept here: groups and the play gate belong to the base class.
 */
#include "app_services/audio/audio_controller.hpp"

#include "engine/audio/audio_source.hpp"

// The deprecated forms are defined here and call each other.
#pragma clang diagnostic ignored "-Wdeprecated-declarations"

namespace Zorv {
namespace {

using Audio::AudioHandler;
using Audio::PlayingSound;

// The enumerator's value is used directly as the index into AudioControllerBase::groups, so the
// order of StreamGroup must match the order of the settings' audio groups.
int Id(StreamGroup group) { return static_cast<int>(group); }

// The name-list rule: an interval above 0 comes before every clip, the first one included.
AudioHandler& WithInterval(AudioHandler& request, std::size_t names, float interval) {
    // One entry per name is enough even when some names are pauses, because AddIntervals ignores
    // the surplus once the request has intervals. {"a", "||0.5", "b"} with interval 1 arrives as
    // clips {a, b} with {0, 0.5} and leaves with {1, 1.5}.
    if (interval > 0.f) request.AddIntervals(std::vector<float>(names, interval));
    return request;
}

}  // namespace

Audio::AudioStreamContainer* AudioController::GetGroup(StreamGroup group) { return GetGroup(Id(group)); }

PlayingSound AudioController::PlaySound(std::string_view snd_name, StreamGroup group, float volume_override, bool loop) {
    return Play(snd_name).Group(Id(group)).Volume(volume_override).Loop(loop).Start();
}

PlayingSound AudioController::PlaySound(const std::vector<std::string>& snd_name, StreamGroup group, float interval,
                                        float volume_override, bool loop) {
    AudioHandler request = Play(snd_name);
    return WithInterval(request.Group(Id(group)).Volume(volume_override).Loop(loop), snd_name.size(), interval).Start();
}

PlayingSound AudioController::PlaySound(const engine::AudioClipPtr& clip, StreamGroup group, float volume_override,
                                        bool loop) {
    // A null clip still makes a list of one, so Play does not report an empty list; Start() then
    // finds nothing playable and returns the empty handle.
    return Play(std::vector<engine::AudioClipPtr>{clip}).Group(Id(group)).Volume(volume_override).Loop(loop).Start();
}

PlayingSound AudioController::PlaySound(const std::vector<engine::AudioClipPtr>& clips, StreamGroup group,
                                        const std::vector<float>& intervals, float volume_override, bool loop) {
    // Intervals replaces the list instead of adding to it. A non-empty list makes even one clip
    // play as a sequence.
    return Play(clips).Group(Id(group)).Volume(volume_override).Loop(loop).Intervals(intervals).Start();
}

void AudioController::Release(StreamGroup group) {
    if (auto* container = GetGroup(group)) container->StopSounds(0.f);
}

bool AudioController::IsSoundPlaying(std::string_view snd_name, StreamGroup group) {
    auto* container = GetGroup(group);
    return container && container->IsSoundPlaying(snd_name, false);
}

int AudioController::StopSound(std::string_view snd_name, StreamGroup group) {
    auto* container = GetGroup(group);
    return container ? container->StopSound(snd_name, 0.f) : 0;
}

void AudioController::MuteStreams(StreamGroup group, bool param, bool save_settings) {
    if (auto* container = GetGroup(group)) container->Mute(param, save_settings);
}

void AudioController::SetStreamsVolume(StreamGroup group, float volume) {
    if (auto* container = GetGroup(group)) container->Volume(volume);
}

float AudioController::GetGroupVolume(StreamGroup group) {
    auto* container = GetGroup(group);
    return container ? container->Volume() : 0.f;
}

// Enabling means unmuting, hence the negation. This touches the MUSIC group alone, while
// SetMusicVolume reaches every music-like group.
void AudioController::EnableMusic(bool param) { MuteStreams(StreamGroup::MUSIC, !param, true); }

float AudioController::GetStreamVolume(StreamGroup group) { return GetGroupVolume(group); }

void AudioController::SetStreamsVolume(float volume, bool is_music) {
    if (is_music) {
        SetMusicVolume(volume, false);
    } else {
        SetSoundsVolume(volume, false);
    }
}

namespace {

// Shared tail of the source-based forms. Intervals must already be in the request when it arrives,
// since it is started here. An empty on_complete is ignored by OnComplete.
float StartOnSource(AudioHandler& request, engine::AudioSource* source, StreamGroup group, float volume_override,
                    bool loop, float pitch, std::function<void()> on_complete) {
    request.Group(Id(group)).Volume(volume_override).Loop(loop).Pitch(pitch).OnComplete(std::move(on_complete));
    return request.Start(source).TimeLeft();
}

}  // namespace

float AudioController::PlaySound(const engine::AudioClipPtr& clip, engine::AudioSource* source, StreamGroup group,
                                 float volume_override, bool loop, float pitch, std::function<void()> on_complete) {
    AudioHandler request = Play(std::vector<engine::AudioClipPtr>{clip});
    return StartOnSource(request, source, group, volume_override, loop, pitch, std::move(on_complete));
}

float AudioController::PlaySound(const std::vector<engine::AudioClipPtr>& clips, engine::AudioSource* source,
                                 StreamGroup group, const std::vector<float>& intervals, float volume_override,
                                 bool loop, float pitch, std::function<void()> on_complete) {
    AudioHandler request = Play(clips);
    request.Intervals(intervals);
    return StartOnSource(request, source, group, volume_override, loop, pitch, std::move(on_complete));
}

float AudioController::PlaySound(const std::vector<std::string>& names, engine::AudioSource* source, StreamGroup group,
                                 float interval, float volume_override, bool loop, float pitch,
                                 std::function<void()> on_complete) {
    AudioHandler request = Play(names);
    // The returned reference can be dropped because the request is edited in place.
    WithInterval(request, names.size(), interval);
    return StartOnSource(request, source, group, volume_override, loop, pitch, std::move(on_complete));
}

namespace Audio {

bool Common::IsMusicLikeGroup(StreamGroup group) {
    auto* container = AudioController::GetGroup(group);
    return container && container->IsMusicLike();
}

bool Common::IsGroupSettingsMuted(StreamGroup group) {
    // A missing group counts as not music-like, so it is answered with FX's flag after its failed
    // lookup is logged.
    auto* flagGroup = AudioController::GetGroup(IsMusicLikeGroup(group) ? StreamGroup::MUSIC : StreamGroup::FX);
    return flagGroup && flagGroup->IsMuted();
}

float Common::GetGroupVolume(StreamGroup group) { return AudioController::GetGroupVolume(group); }

bool Common::IsSoloGroup(StreamGroup group) {
    auto* container = AudioController::GetGroup(group);
    return container && container->Solo();
}

engine::AudioClipPtr LanguageAudio::GetSoundByName(std::string_view name, bool) {
    return AudioControllerBase::LookUpClip(name);
}

}  // namespace Audio
}  // namespace Zorv
