/*
 * Keeps the static audio state (stream groups, play gate, initialised flag) and builds play
 * requests from names or clips. Public operations reach EnsureInitialised directly or through
 * GetGroups and similar calls, so the first use sets everything up. Play only prepares a request;
 * when that request is started, it comes back to IsValidPlay and GetGroup to learn whether and
 * where it may sound. Scene events close and open the gate in between. Nothing is locked, so the
 * state relies on use from one thread.
 */
#include "app_services/audio/audio_controller_base.hpp"

#include <charconv>
#include <exception>
#include <stdexcept>

#include "engine/audio/audio_listener.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/prefs.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/base/utils.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/services/next_frame_call.hpp"

namespace Zorv::Audio {
namespace {

using SceneManagement::SceneLoaderBase;

// Recognised only in lists of two or more names; a single name is looked up as a clip whatever it
// starts with.
constexpr std::string_view kPauseMark = "||";

// "||0.5" -> 0.5; false when the text after the bars is no number.
bool ParsePause(std::string_view item, float& seconds) {
    // The caller must have checked for the mark, because substr throws on an item shorter than it.
    const std::string_view text = item.substr(kPauseMark.size());
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, seconds);
    // The whole text has to be consumed: "||0.5s" stops at the "s" and fails. The output may have
    // been written by then, so it counts only when the result is true.
    return error == std::errc() && at == end;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) text += ", ";
        text += names[i];
    }
    return text;
}

}  // namespace

void AudioControllerBase::EnsureInitialised() {
    if (initialised_) return;
    // Set before the work below, so that a call back into the controller during setup returns at
    // once instead of initialising again.
    initialised_ = true;
    valid_play = true;
    const float volume = engine::Prefs::GetFloat(main_volume_pref, 1.f);
    engine::AudioListener::SetVolume(volume);
    engine::AudioListener::SetPause(false);
    ADS::Core::AdsInterop::SetMuteSounds(volume < 0.01f);
    const std::vector<AudioGroupSettings>& settings = ZorvSettings::settings().audio_groups;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        // The position in the settings becomes the group id. Containers are held by unique_ptr, so
        // pointers given out by GetGroup stay valid while the vector grows, until ResetForTests
        // clears it.
        groups.push_back(std::make_unique<AudioStreamContainer>(
            settings[i], AudioGroupSettings::GetDefaultNameGroup(static_cast<int>(i))));
    }
    SceneLoaderBase::AddScreenObscured(&AudioControllerBase::OnScreenObscured);
    SceneLoaderBase::AddLoadProgressListener(&AudioControllerBase::OnLoadProgressChange);
}

void AudioControllerBase::ResetForTests() {
    // Subscriptions exist only after initialisation, and the same function pointers that were
    // added are removed. The next use then subscribes afresh.
    if (initialised_) {
        SceneLoaderBase::RemoveScreenObscured(&AudioControllerBase::OnScreenObscured);
        SceneLoaderBase::RemoveLoadProgressListener(&AudioControllerBase::OnLoadProgressChange);
    }
    for (const auto& group : groups) {
        // The source objects are reached through the containers, so they are destroyed before the
        // list is cleared.
        if (group->src_parent) engine::Destroy(group->src_parent.get());
    }
    groups.clear();
    valid_play = true;
    initialised_ = false;
    engine::AudioListener::SetVolume(1.f);
    engine::AudioListener::SetPause(false);
}

// Music plays on through the transition. With the gate closed, a started request gets the empty
// handle until IsValidPlay answers true again.
void AudioControllerBase::OnScreenObscured() {
    ReleaseLeaveMusic();
    valid_play = false;
}

// Works in both directions: 0.6 opens the gate, while 0.5 or less closes it, even if it was open.
void AudioControllerBase::OnLoadProgressChange(float progress) { valid_play = progress > 0.5f; }

void AudioControllerBase::Pause(bool pause) {
    EnsureInitialised();
    engine::AudioListener::SetPause(pause);
}

void AudioControllerBase::SetVolume(float volume, bool save_prefs) {
    EnsureInitialised();
    engine::AudioListener::SetVolume(volume);
    // A temporary change ends here, leaving the stored volume and the ad flag as they were.
    if (!save_prefs) return;
    engine::Prefs::SetFloat(main_volume_pref, volume);
    ADS::Core::AdsInterop::SetMuteSounds(volume < 0.01f);
    // Stored like every other audio setting: saved with the next frame's merged save.
    NextFrameCall::SavePrefs();
}

bool AudioControllerBase::IsMuted() {
    EnsureInitialised();
    // Compares with exactly 0, whereas the ad flag uses a threshold: a stored volume of 0.005
    // mutes ads but gives false here.
    return engine::AudioListener::volume() == 0.f;
}

// Groups are split by IsMusicLike, not by id, so this and SetMusicVolume together cover every
// group without overlap.
void AudioControllerBase::SetSoundsVolume(float volume, bool save_prefs) {
    for (AudioStreamContainer* group : GetGroups()) {
        if (!group->IsMusicLike()) group->SetVolume(volume, save_prefs);
    }
}

void AudioControllerBase::SetMusicVolume(float volume, bool save_prefs) {
    for (AudioStreamContainer* group : GetGroups()) {
        if (group->IsMusicLike()) group->SetVolume(volume, save_prefs);
    }
}

int AudioControllerBase::StopSound(std::string_view snd_name, float fade_duration) {
    int count = 0;
    for (AudioStreamContainer* group : GetGroups()) count += group->StopSound(snd_name, fade_duration);
    return count;
}

AudioStreamContainer* AudioControllerBase::GetGroup(int index) {
    EnsureInitialised();
    try {
        // With three groups the valid ids are 0 to 2; -1 or 3 throws. The exception is caught just
        // below, so callers see a logged failure and null, which they must check.
        if (index < 0 || static_cast<std::size_t>(index) >= groups.size()) {
            throw std::out_of_range("Index was outside the bounds of the array: group " + std::to_string(index) +
                                    " of " + std::to_string(groups.size()));
        }
        return groups[static_cast<std::size_t>(index)].get();
    } catch (const std::exception& e) {
        Utils::LogException(e, "Audio Groups are not initialized!");
        return nullptr;
    }
}

// Returns a separate list of non-owning pointers, so callers do not iterate over the groups vector
// itself.
std::vector<AudioStreamContainer*> AudioControllerBase::GetGroups() {
    EnsureInitialised();
    std::vector<AudioStreamContainer*> list;
    list.reserve(groups.size());
    for (const auto& group : groups) list.push_back(group.get());
    return list;
}

bool AudioControllerBase::IsSoundPlaying(std::string_view snd_name, bool searchInWholeSequence) {
    for (AudioStreamContainer* group : GetGroups()) {
        if (group->IsSoundPlaying(snd_name, searchInWholeSequence)) return true;
    }
    return false;
}

void AudioControllerBase::ReleaseLeaveMusic() {
    for (AudioStreamContainer* group : GetGroups()) {
        if (!group->group_settings.isMusicLike) group->StopSounds(0.f);
    }
}

bool AudioControllerBase::IsValidPlay() {
    EnsureInitialised();
    // Asking can also reopen the gate: if a transition ended without reporting progress above 0.5,
    // the first query after loading stops sets valid_play back to true.
    if (!valid_play && !SceneLoaderBase::IsLoadingLevel()) valid_play = true;
    return valid_play;
}

std::string AudioControllerBase::logTag() {
    return Utils::isEditor() ? "<color=#9200E1><b>Audio ► </b></color>" : "Audio ► ";
}

void AudioControllerBase::LogMessage(std::string_view msg, bool error) {
    if (error) {
        engine::Log::Error(logTag() + std::string(msg));
    } else if (ZorvSettings::settings().audio_controller_debug) {
        engine::Log::Info(logTag() + std::string(msg));
    }
}

engine::AudioClipPtr AudioControllerBase::LookUpClip(std::string_view name) { return LocalizationManager::GetSound(name); }

AudioHandler AudioControllerBase::Play(const std::vector<std::string>& names) {
    EnsureInitialised();
    if (names.empty()) {
        LogMessage("ArgumentNull - Audio clip names can not be empty!", true);
        return AudioHandler();
    }
    AudioHandler request;
    if (names.size() == 1) {
        // A missing clip leaves the request empty but still usable: Start() queues its completion
        // callbacks and returns the empty handle.
        if (engine::AudioClipPtr clip = LookUpClip(names.front())) request.audio_clips.push_back(std::move(clip));
    } else {
        // Pauses add up here until a clip is found, and a missing clip does not reset them. {"a",
        // "||0.5", "x", "||0.2", "b"} with x missing gives clips {a, b} and intervals {0, 0.7}.
        float pending = 0.f;
        std::vector<engine::AudioClipPtr> clips;
        std::vector<float> intervals;
        for (const std::string& item : names) {
            if (item.starts_with(kPauseMark)) {
                float seconds = 0.f;
                if (ParsePause(item, seconds)) pending += seconds;
                continue;
            }
            engine::AudioClipPtr clip = LookUpClip(item);
            if (!clip) continue;
            // Pushed together with its clip, so intervals[i] is the wait before clips[i].
            intervals.push_back(pending);
            clips.push_back(std::move(clip));
            pending = 0.f;
        }
        // A list made only of pauses ends here too.
        if (clips.empty()) {
            LogMessage("No sound was found for a queue! Sound Names: " + JoinNames(names), true);
            return AudioHandler();
        }
        // A pause after the last clip becomes one extra entry: {"a", "||1"} gives one clip and
        // intervals {0, 1}.
        if (pending > 0.f) intervals.push_back(pending);
        request.audio_clips = std::move(clips);
        request.intervals = std::move(intervals);
    }
    // A non-empty text arms the warning in the request's destructor. It stays empty when no clip
    // was found, so a missing clip is not reported again as a forgotten Start().
    if (Utils::isEditor() && !request.audio_clips.empty()) request.start_call_stack = "Play(" + JoinNames(names) + ")";
    return request;
}

AudioHandler AudioControllerBase::Play(const std::vector<engine::AudioClipPtr>& clips) {
    EnsureInitialised();
    if (clips.empty()) {
        LogMessage("ArgumentNull - AudioClips can not be empty!", true);
        return AudioHandler();
    }
    // Null entries are kept, unlike in the name form, so intervals set by the caller still line up
    // with the clips by index.
    AudioHandler request(clips);
    if (Utils::isEditor()) request.start_call_stack = "Play(" + std::to_string(clips.size()) + " clips)";
    return request;
}

PlayingSound AudioControllerBase::PlayVoice(std::string_view snd_name, float volume_override, bool loop) {
    // With duplicates off, asking for a line that is already playing in the group updates the
    // running stream and returns its handle instead of starting a second one.
    return Play(snd_name).Group(AudioGroupSettings::VOICE).Volume(volume_override).AllowDuplicate(false).Loop(loop).Start();
}

PlayingSound AudioControllerBase::PlayMusic(std::string_view name, float volume, bool loop) {
    return Play(name).Group(AudioGroupSettings::MUSIC).Volume(volume).AllowDuplicate(false).Loop(loop).Start();
}

}  // namespace Zorv::Audio
