#pragma once
// Zorv::Audio::AudioStreamContainer: one stream group of the audio controller: its settings entry,
// a pool of playback streams whose sources sit on a persistent object "[<name>] AudioSources", a
// stored volume and a stored mute flag. Music-like groups play on through scene transitions; in a
// solo group a new sound stops the group's sounds first (except those with completion listeners).
//
//   AudioStreamContainer* voice = AudioControllerBase::GetGroup(1);
//   if (voice && !voice->IsSoundPlayingAny()) ...
//   voice->SetVolume(0.5f, true);       // stored under "zorvgroupvolumeVOICE", saved next frame
//
// Effective loudness of a stream: group volume x volume_multiplier x the stream's own volume; the
// master volume acts on top through the listener. Stored: "zorvgroupvolume" + name (float, 1) and
// "zorvgroupmuted" + name (int, 1 = muted), read once when the group is made. Clip names compare
// without regard to case. The counter callbacks let other code add sounds of its own to a count;
// a failing listener is logged ("Audio group " + name) and the count reached so far is kept.
// Seconds throughout. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app_services/audio/audio_stream.hpp"
#include "app_services/audio/playing_sound.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "framework/base/audio_group_settings.hpp"
#include "framework/events/safe_event.hpp"

namespace engine {
class GameObject;
class AudioSource;
}  // namespace engine

namespace Zorv::Audio {

class AudioStreamContainer {
public:
    static constexpr const char* settings_volume_pref = "zorvgroupvolume";
    static constexpr const char* settings_muted_pref = "zorvgroupmuted";
    // Streams a group may hold before the development warning.
    static constexpr int kStreamsWarning = 16;

    // A clip name (empty: none) and the count so far, which a listener may raise.
    using CounterCallback = engine::Event<std::string_view, int&>;

    AudioStreamContainer(const AudioGroupSettings& settings, std::string name);

    bool IsMusicLike() const { return group_settings.isMusicLike; }
    bool IsMuted() const { return mute; }
    bool Solo() const { return solo_playing; }
    float Volume() const { return volume; }
    void Volume(float value) { SetVolume(value, false); }
    bool HandleTimeScale() const { return handle_time_scale; }
    void HandleTimeScale(bool value);
    float VolumeMultiplierForStreams() const { return volume * group_settings.volume_multiplier; }

    void SetVolume(float value, bool save_prefs);
    void Mute(bool value, bool save_prefs);

    // Number of streams stopped (plus what OnStopSound adds); an empty name returns 0 at once.
    int StopSound(std::string_view snd_name, float fade_duration);
    void StopSounds(float fade_duration);

    bool IsSoundPlaying(std::string_view snd_name, bool searchInWholeSequence);
    bool IsSoundPlayingAny();
    // A handle on the first stream that plays the clip anywhere in its sequence, or the empty one.
    PlayingSound GetPlaying(std::string_view snd_name) const;
    // The stream behind GetPlaying, or null.
    std::shared_ptr<AudioStream> FindPlaying(std::string_view snd_name) const;

    // The solo rule, before every new sound of the group.
    void OnPrepareNewSound();
    // A pooled stream that is not playing; the pool grows by one when every stream is busy.
    std::shared_ptr<AudioStream> GetEmpty();
    void BindStream(const std::shared_ptr<AudioStream>& stream);
    void UnbindStream(const AudioStream* stream);

    // The persistent object of the pooled sources (made again if it was destroyed).
    engine::GameObject& SourceParent();

    std::string stream_type_name;
    AudioGroupSettings group_settings;
    engine::Ref<engine::GameObject> src_parent;
    std::vector<std::shared_ptr<AudioStream>> elements;
    float volume = 1.f;
    bool handle_time_scale = false;
    bool mute = false;
    bool solo_playing = false;
    CounterCallback OnSoundPlayingRequest;
    CounterCallback OnStopSound;
    engine::Event<float> OnGroupVolumeChanged;
    SafeEvent<void(bool)> groupMuted;

private:
    // Invokes a counter callback; a failure is logged and the count so far stands.
    void AskCounter(CounterCallback& callback, std::string_view name, int& count);
    // A snapshot: stopping a stream may unbind it from `elements`.
    std::vector<std::shared_ptr<AudioStream>> Snapshot() const { return elements; }
};

}  // namespace Zorv::Audio
