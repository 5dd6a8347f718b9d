/*
 * Plays lists of voice lines and stops them when their time is up. The public calls put a list
 * together and pass it to Speak, which plays it, notes the clips to stop in currentAudio and
 * schedules StopSound after the playing time.
 */
#include "toolkit/phrases/audio_manager_light.hpp"

#include <optional>

#include "app_services/audio/audio_controller_base.hpp"
#include "engine/core/log.hpp"
#include "toolkit/extensions.hpp"
#include "toolkit/phrases/voice_group.hpp"

void AudioManagerLight::OnBegin() { PlayAllPhrases(startPhrases); }

float AudioManagerLight::PlayAllPhrases(const std::vector<std::string>& list) { return Speak(list, list); }

void AudioManagerLight::EndPhrase(const std::vector<std::string>& list, bool isHappy) {
    std::vector<std::string> clips = list;
    if (isHappy) {
        std::string line;
        // Without random phrases a happy ending plays nothing at all, not even list.
        if (!DrawRandom(line, "EndPhrase")) return;
        clips.push_back(std::move(line));
    }
    Speak(clips, list);
}

void AudioManagerLight::PlayHappyPhrase() {
    if (VoiceGroup::IsBusy()) return;
    std::string line;
    if (!DrawRandom(line, "PlayHappyPhrase")) return;
    Speak({line}, {line});
}

void AudioManagerLight::StopSound() {
    for (const std::string& clip : currentAudio) Zorv::Audio::AudioControllerBase::StopSound(clip);
}

float AudioManagerLight::Speak(const std::vector<std::string>& clips, const std::vector<std::string>& stopList) {
    float seconds = Zorv::Audio::PlayingSound::Empty;
    if (clips.empty()) {
        engine::Log::Warning("AudioManagerLight: \"" + name() + "\" was given no lines to play");
    } else {
        seconds = VoiceGroup::Play(clips);
    }
    // StopSound reads currentAudio when it runs, so the list is stored before the stop is
    // scheduled.
    currentAudio = stopList;
    Invoke("StopSound", seconds, [this] { StopSound(); });
    return seconds;
}

// On failure line is left unchanged, and caller only serves to name the failed operation in the
// log.
bool AudioManagerLight::DrawRandom(std::string& line, const char* caller) const {
    std::optional<std::string> drawn = Extensions::RandomOne(randomPhrases);
    if (!drawn) {
        engine::Log::Error("AudioManagerLight: \"" + name() + "\" has no random phrases; " + caller +
                           " plays nothing");
        return false;
    }
    line = std::move(*drawn);
    return true;
}
