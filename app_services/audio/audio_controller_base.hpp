#pragma once
// Zorv::Audio::AudioControllerBase: the static audio controller. Every sound of the game is played
// by clip name through it, in one stream group per entry of the settings' audio_groups (ids in
// settings order; names "FX", "VOICE", "MUSIC", "Id <n>"). It owns the master volume (the engine
// listener's), tells the ad state bridge whether the game is muted, and guards scene transitions:
// once a transition has darkened the screen every sound that is not music is released and new
// sounds are refused until the next scene's load passes half of its progress, or until no
// transition is loading any more.
//
//   AudioControllerBase::Play("Button - Click").Start();                 // FX
//   PlayingSound line = AudioControllerBase::PlayVoice("Tap the red plane");
//   AudioControllerBase::SetVolume(0.f, true);                           // stored, ads muted
//
// Initialisation runs on first use of any member: the master volume from "ZORVMainVolume"
// (default 1), the ad mute flag (volume < 0.01), the groups, and the transition service's
// screen-obscured and load-progress events. Clip names are looked up in the current language's
// sounds, then in the language-independent ones (LookUpClip). LogMessage logs errors always and
// other lines only with the settings' audio_controller_debug, prefixed "Audio ► ".
// Main thread only. State: the statics below, until ResetForTests.
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app_services/audio/audio_handler.hpp"
#include "app_services/audio/audio_stream_container.hpp"
#include "app_services/audio/playing_sound.hpp"
#include "engine/audio/audio_clip.hpp"

namespace Zorv::Audio {

class AudioControllerBase {
public:
    static constexpr const char* main_volume_pref = "ZORVMainVolume";

    static void Pause(bool pause);
    // The listener volume; with save_prefs also stored, the ad mute flag set (volume < 0.01) and
    // the merged preference save requested.
    static void SetVolume(float volume, bool save_prefs);
    static void Mute(bool main_mute, bool save_prefs) { SetVolume(main_mute ? 0.f : 1.f, save_prefs); }
    static bool IsMuted();
    static void SetSoundsVolume(float volume, bool save_prefs);
    static void SetMusicVolume(float volume, bool save_prefs);

    static int StopSound(std::string_view snd_name) { return StopSound(snd_name, 0.f); }
    static int StopSound(std::string_view snd_name, float fade_duration);
    // Null (and a logged failure) for an id without a group.
    static AudioStreamContainer* GetGroup(int index);
    static std::vector<AudioStreamContainer*> GetGroups();
    static bool IsSoundPlaying(std::string_view snd_name, bool searchInWholeSequence);
    static void ReleaseLeaveMusic();
    static bool IsValidPlay();
    static void LogMessage(std::string_view msg, bool error = false);
    static std::string logTag();

    // A request for one named clip, or a sequence of named clips and "||<seconds>" pauses.
    template <class... Names>
        requires(sizeof...(Names) > 0 && (std::convertible_to<const Names&, std::string_view> && ...))
    static AudioHandler Play(const Names&... names) {
        return Play(std::vector<std::string>{std::string(std::string_view(names))...});
    }
    static AudioHandler Play(const std::vector<std::string>& names);
    // A request for clips given directly.
    static AudioHandler Play(const std::vector<engine::AudioClipPtr>& clips);
    static PlayingSound PlayVoice(std::string_view snd_name, float volume_override = 1.f, bool loop = false);
    static PlayingSound PlayMusic(std::string_view name, float volume = 1.f, bool loop = true);

    // The one place a clip name becomes a clip: the current language's clip, else the
    // language-independent one; null (logged by the lookup) when neither exists.
    static engine::AudioClipPtr LookUpClip(std::string_view name);

    // Forgets groups (their source objects are destroyed), gate and subscriptions; sets the
    // listener back to volume 1, no pause.
    static void ResetForTests();

    static inline std::vector<std::unique_ptr<AudioStreamContainer>> groups;
    static inline bool valid_play = true;

protected:
    static void EnsureInitialised();

private:
    static void OnScreenObscured();
    static void OnLoadProgressChange(float progress);

    static inline bool initialised_ = false;
};

}  // namespace Zorv::Audio
