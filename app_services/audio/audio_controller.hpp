#pragma once
// Zorv::AudioController: the games' face of the audio controller. It adds one-call PlaySound forms
// that return the sound's handle and group operations that take a Zorv::StreamGroup instead of an
// id; everything of Zorv::Audio::AudioControllerBase (Play, PlayVoice, PlayMusic, StopSound, ...)
// is reachable through it too. Zorv::AudioHandlerExtensions are the request setters by StreamGroup.
//
//   Zorv::AudioController::PlaySound("Star", Zorv::StreamGroup::FX, 1.f, false);
//   Zorv::AudioController::PlaySound({"a", "b"}, Zorv::StreamGroup::VOICE, 0.5f, 1.f, false);
//   Zorv::AudioHandlerExtensions::SetGroup(Zorv::Audio::AudioControllerBase::Play("Star"),
//                                          Zorv::StreamGroup::FX).Start();
//
// The group operations expect the settings to define the three groups; for a missing one they log
// the failure ("Audio Groups are not initialized!") and do nothing (false, 0). The name-list
// PlaySound with an interval above 0 waits that long before every clip, the first one included.
// Seconds; volume 0..1 (negative means 1). Main thread only.
#include <concepts>
#include <string>
#include <type_traits>
#include <utility>
#include <string_view>
#include <vector>

#include "app_services/audio/audio_controller_base.hpp"
#include "app_services/audio/stream_group.hpp"

namespace engine {
class AudioSource;
}

namespace Zorv {

class AudioController : public Audio::AudioControllerBase {
public:
    using Audio::AudioControllerBase::GetGroup;
    using Audio::AudioControllerBase::IsSoundPlaying;
    using Audio::AudioControllerBase::StopSound;

    static Audio::AudioStreamContainer* GetGroup(StreamGroup group);

    static Audio::PlayingSound PlaySound(std::string_view snd_name, StreamGroup group, float volume_override = 1.f,
                                         bool loop = false);
    static Audio::PlayingSound PlaySound(const std::vector<std::string>& snd_name, StreamGroup group, float interval,
                                         float volume_override = 1.f, bool loop = false);
    static Audio::PlayingSound PlaySound(const engine::AudioClipPtr& clip, StreamGroup group, float volume_override = 1.f,
                                         bool loop = false);
    static Audio::PlayingSound PlaySound(const std::vector<engine::AudioClipPtr>& clips, StreamGroup group,
                                         const std::vector<float>& intervals, float volume_override = 1.f,
                                         bool loop = false);

    static void Release(StreamGroup group);
    static bool IsSoundPlaying(std::string_view snd_name, StreamGroup group);
    static int StopSound(std::string_view snd_name, StreamGroup group);
    static void MuteStreams(StreamGroup group, bool param, bool save_settings);
    // Not stored.
    static void SetStreamsVolume(StreamGroup group, float volume);
    static float GetGroupVolume(StreamGroup group);

    [[deprecated]] static void SetStreamsVolume(float volume, StreamGroup group) { SetStreamsVolume(group, volume); }
    [[deprecated("Is deprecated. Use MuteStreams for specific group.")]] static void EnableMusic(bool param);
    [[deprecated("Renamed to GetGroupVolume")]] static float GetStreamVolume(StreamGroup group);
    [[deprecated("You can use SetSoundVolume or SetMusicVolume methods instead.")]] static void SetStreamsVolume(
        float volume, bool is_music);
    // The seconds left of the started sound. A null source plays on a pooled stream.
    [[deprecated("Better use Play() method with AudioHandler")]] static float PlaySound(
        const engine::AudioClipPtr& clip, engine::AudioSource* source, StreamGroup group, float volume_override,
        bool loop, float pitch, std::function<void()> on_complete);
    [[deprecated("Better use Play() method with AudioHandler")]] static float PlaySound(
        const std::vector<engine::AudioClipPtr>& clips, engine::AudioSource* source, StreamGroup group,
        const std::vector<float>& intervals, float volume_override, bool loop, float pitch,
        std::function<void()> on_complete);
    [[deprecated("Better use Play() method with AudioHandler")]] static float PlaySound(
        const std::vector<std::string>& names, engine::AudioSource* source, StreamGroup group, float interval,
        float volume_override, bool loop, float pitch, std::function<void()> on_complete);
};

// A stored request or a fresh one from Play.
template <class H>
concept PlayRequest = std::same_as<std::remove_cvref_t<H>, Audio::AudioHandler>;

// Each setter takes a request and hands the same one back.
class AudioHandlerExtensions {
public:
    using AudioHandler = Audio::AudioHandler;

    static Audio::AudioStreamContainer* Container(StreamGroup type) {
        return Audio::AudioControllerBase::GetGroup(static_cast<int>(type));
    }
    template <PlayRequest H>
    static H&& Group(H&& handler, StreamGroup group) {
        return Apply<H>(handler, [group](AudioHandler& r) { r.Group(static_cast<int>(group)); });
    }
    template <PlayRequest H>
    static H&& SetGroup(H&& handler, StreamGroup group) {
        return Group(std::forward<H>(handler), group);
    }
    template <PlayRequest H>
    static H&& SetVolume(H&& handler, float volume) {
        return Apply<H>(handler, [volume](AudioHandler& r) { r.Volume(volume); });
    }
    template <PlayRequest H>
    static H&& SetLoop(H&& handler, bool loop) {
        return Apply<H>(handler, [loop](AudioHandler& r) { r.Loop(loop); });
    }
    template <PlayRequest H>
    static H&& SetPitch(H&& handler, float pitch) {
        return Apply<H>(handler, [pitch](AudioHandler& r) { r.Pitch(pitch); });
    }
    template <PlayRequest H>
    static H&& SetIgnorePause(H&& handler, bool ignore) {
        return Apply<H>(handler, [ignore](AudioHandler& r) { r.IgnorePause(ignore); });
    }
    template <PlayRequest H>
    static H&& SetIntervals(H&& handler, std::vector<float> intervals) {
        return Apply<H>(handler, [&intervals](AudioHandler& r) { r.Intervals(std::move(intervals)); });
    }
    template <PlayRequest H>
    static H&& SetMixerGroup(H&& handler, const Audio::AudioMixerGroup& group) {
        return Apply<H>(handler, [&group](AudioHandler& r) { r.MixerGroup(group); });
    }

private:
    template <class H, class F>
    static H&& Apply(AudioHandler& handler, F set) {
        set(handler);
        return static_cast<H&&>(handler);
    }
};

namespace Audio {

class [[deprecated("Deprecated")]] Common {
public:
    [[deprecated("Use AudioController.GetGroup().IsMusicLike() instead")]] static bool IsMusicLikeGroup(
        StreamGroup group);
    // Music-like groups answer with MUSIC's mute flag, every other group with FX's.
    [[deprecated("Better use AudioController.GetGroup(group).isMuted() instead")]] static bool IsGroupSettingsMuted(
        StreamGroup group);
    [[deprecated("Use AudioController.GetGroup().Volume instead")]] static float GetGroupVolume(StreamGroup group);
    [[deprecated("Use AudioController.GetGroup().Solo instead")]] static bool IsSoloGroup(StreamGroup group);
};

class [[deprecated("This logic move to LocalizationManager.")]] LanguageAudio {
public:
    // The clip of that name; the flag is ignored.
    static engine::AudioClipPtr GetSoundByName(std::string_view name, bool multilanguage);
};

}  // namespace Audio
}  // namespace Zorv
