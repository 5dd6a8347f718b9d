/*
 * Holds the streams of one sound group and applies the group's volume, mute and time scale to
 * them. GetEmpty reuses an idle stream on the group's own object or creates one, while streams on
 * other sources stay listed until they stop and unbind themselves. Volume and mute are read from
 * the preferences at construction and written back on request. Stop and is-playing queries cover
 * the group's own streams and also pass a counter to outside callbacks, which can add sounds of
 * their own. Loops that stop streams run over a snapshot, because stopping can change the list.
 */
#include "app_services/audio/audio_stream_container.hpp"

#include <algorithm>
#include <charconv>
#include <exception>
#include <string>

#include "app_services/audio/audio_controller_base.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/prefs.hpp"
#include "framework/base/utils.hpp"
#include "framework/services/next_frame_call.hpp"

namespace Zorv::Audio {

// The preference keys end in the group's name, so two groups with the same name would share their
// saved settings. With nothing saved the group starts at volume 1, unmuted.
AudioStreamContainer::AudioStreamContainer(const AudioGroupSettings& settings, std::string name)
    : stream_type_name(std::move(name)), group_settings(settings), solo_playing(settings.isSoloGroup) {
    volume = engine::Prefs::GetFloat(settings_volume_pref + stream_type_name, 1.f);
    mute = engine::Prefs::GetInt(settings_muted_pref + stream_type_name, 0) == 1;
    SourceParent();
}

engine::GameObject& AudioStreamContainer::SourceParent() {
    if (!src_parent) {
        engine::GameObject& parent = engine::GameObject::Create("[" + stream_type_name + "] AudioSources");
        // Keeps the pooled sources, and the sounds on them, across scene loads.
        engine::DontDestroyOnLoad(parent);
        src_parent = &parent;
    }
    return *src_parent;
}

// The count goes to the callbacks by reference. If one throws, the exception is logged and the
// count keeps what was added so far. An empty name stands for any sound.
void AudioStreamContainer::AskCounter(CounterCallback& callback, std::string_view name, int& count) {
    try {
        callback.Invoke(name, count);
    } catch (const std::exception& e) {
        Utils::LogException(e, "Audio group " + stream_type_name);
    }
}

void AudioStreamContainer::SetVolume(float value, bool save_prefs) {
    if (save_prefs) {
        // Saves the value without the group's multiplier, which would otherwise be applied a
        // second time after loading.
        engine::Prefs::SetFloat(settings_volume_pref + stream_type_name, value);
        NextFrameCall::SavePrefs();
    }
    // Three factors meet on the source: multiplier 0.5 and value 0.8 give 0.4, and a stream with
    // own volume 0.5 then plays at 0.2.
    const float effective = group_settings.volume_multiplier * value;
    for (const std::shared_ptr<AudioStream>& stream : Snapshot()) {
        if (stream->src) stream->src->SetVolume(effective * stream->volume_self);
    }
    try {
        OnGroupVolumeChanged.Invoke(effective);
    } catch (const std::exception& e) {
        Utils::LogException(e, "Audio group " + stream_type_name);
    }
    volume = value;
}

void AudioStreamContainer::Mute(bool value, bool save_prefs) {
    // Kept for later sounds too, as Play copies it to the source.
    mute = value;
    if (save_prefs) {
        engine::Prefs::SetInt(settings_muted_pref + stream_type_name, value ? 1 : 0);
        NextFrameCall::SavePrefs();
    }
    for (const std::shared_ptr<AudioStream>& stream : Snapshot()) {
        if (stream->src) stream->src->SetMute(value);
    }
    groupMuted.Invoke(value);
}

void AudioStreamContainer::HandleTimeScale(bool value) {
    handle_time_scale = value;
    for (const std::shared_ptr<AudioStream>& stream : Snapshot()) {
        // Puts back the unscaled pitch. With scaling on, WaitForEndAudio applies the time scale at
        // its next poll.
        if (stream->src) stream->src->SetPitch(stream->pitch_self);
    }
}

int AudioStreamContainer::StopSound(std::string_view snd_name, float fade_duration) {
    if (snd_name.empty()) return 0;
    char fade[32];
    const auto written = std::to_chars(fade, fade + sizeof(fade), fade_duration);
    AudioControllerBase::LogMessage("StopSound " + std::string(snd_name) + " with fade " +
                                    std::string(fade, written.ptr));
    int count = 0;
    // A stream on a caller's source unbinds itself when stopped, which would break a loop over the
    // live list.
    for (const std::shared_ptr<AudioStream>& stream : Snapshot()) {
        if (!stream->IsPlayingClip(snd_name, true)) continue;
        stream->Stop(fade_duration);
        ++count;
    }
    AskCounter(OnStopSound, snd_name, count);
    return count;
}

void AudioStreamContainer::StopSounds(float fade_duration) {
    int count = static_cast<int>(elements.size());
    for (const std::shared_ptr<AudioStream>& stream : Snapshot()) stream->Stop(fade_duration);
    AskCounter(OnStopSound, {}, count);
}

bool AudioStreamContainer::IsSoundPlaying(std::string_view snd_name, bool searchInWholeSequence) {
    if (snd_name.empty()) return false;
    for (const std::shared_ptr<AudioStream>& stream : elements) {
        if (stream->IsPlayingClip(snd_name, searchInWholeSequence)) return true;
    }
    // Outside callbacks are asked only when none of the group's own streams matches.
    int counter = 0;
    AskCounter(OnSoundPlayingRequest, snd_name, counter);
    return counter > 0;
}

bool AudioStreamContainer::IsSoundPlayingAny() {
    for (const std::shared_ptr<AudioStream>& stream : elements) {
        if (stream->playing) return true;
    }
    int counter = 0;
    AskCounter(OnSoundPlayingRequest, {}, counter);
    return counter > 0;
}

// Returns the first match in binding order; a sequence matches by any of its clips.
std::shared_ptr<AudioStream> AudioStreamContainer::FindPlaying(std::string_view snd_name) const {
    if (snd_name.empty()) return nullptr;
    for (const std::shared_ptr<AudioStream>& stream : elements) {
        if (stream->IsPlayingClip(snd_name, true)) return stream;
    }
    return nullptr;
}

PlayingSound AudioStreamContainer::GetPlaying(std::string_view snd_name) const {
    std::shared_ptr<AudioStream> stream = FindPlaying(snd_name);
    return stream ? PlayingSound(stream) : PlayingSound::Empty;
}

void AudioStreamContainer::OnPrepareNewSound() {
    if (!solo_playing) return;
    // Starts at the number of bound streams and loses one for each that is spared: with 5 bound
    // and 2 holding completion listeners, the callbacks receive 3.
    int counter = static_cast<int>(elements.size());
    for (const std::shared_ptr<AudioStream>& stream : Snapshot()) {
        // Stopping would discard completion listeners uncalled, so a sound that has some plays on
        // beside the new one and is logged.
        if (stream->OnComplete.empty()) {
            stream->Stop(0.f);
            continue;
        }
        --counter;
        AudioControllerBase::LogMessage("[" + stream_type_name + "] Sound " + stream->GetClipName() +
                                            " cannot be stopped due to SOLO playback, as it has listeners for OnComplete.",
                                        true);
    }
    AskCounter(OnStopSound, {}, counter);
}

std::shared_ptr<AudioStream> AudioStreamContainer::GetEmpty() {
    engine::GameObject& parent = SourceParent();
    for (const std::shared_ptr<AudioStream>& stream : elements) {
        // An idle stream on a caller's source is passed over; only sources on the group's own
        // object are reused.
        if (!stream->playing && stream->IsAttachedTo(parent)) return stream;
    }
    AudioControllerBase::LogMessage("Creating new stream on group " + stream_type_name);
    // A warning only: the new stream is created all the same.
    if (Utils::isEditor() && static_cast<int>(elements.size()) >= kStreamsWarning) {
        std::string text = "Too many [" + std::to_string(elements.size()) + "] sound streams are created for " +
                           stream_type_name +
                           " group.\nIt is recommended to take measures to reduce their number.\nList active streams now:\n";
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (elements[i]->playing && elements[i]->IsAttachedTo(parent)) {
                text += std::to_string(i) + ". " + elements[i]->GetClipName() + "\n";
            }
        }
        AudioControllerBase::LogMessage(text, true);
    }
    engine::AudioSource& source =
        parent.AddComponent<engine::AudioSource>(engine::AudioSourceDef{.playOnAwake = false});
    // Create also binds the stream, so it is in the list before the caller gets it.
    return AudioStream::Create(&source, *this);
}

void AudioStreamContainer::BindStream(const std::shared_ptr<AudioStream>& stream) {
    // Binding twice has no effect; a duplicate entry would be counted and stopped twice.
    if (!stream || std::find(elements.begin(), elements.end(), stream) != elements.end()) return;
    elements.push_back(stream);
}

// Compares addresses only, so an unknown pointer removes nothing. The entry may be the last owner,
// so a caller still using the stream must hold its own share.
void AudioStreamContainer::UnbindStream(const AudioStream* stream) {
    std::erase_if(elements, [stream](const std::shared_ptr<AudioStream>& s) { return s.get() == stream; });
}

}  // namespace Zorv::Audio
