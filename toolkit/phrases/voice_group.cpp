/*
 * Reaches the VOICE group in two ways: the busy check asks the group's own container, while
 * playing passes the group's number along with the clips.
 */
#include "toolkit/phrases/voice_group.hpp"

#include "app_services/audio/audio_controller.hpp"

bool VoiceGroup::IsBusy() {
    Zorv::Audio::AudioStreamContainer* voice = Zorv::AudioController::GetGroup(Zorv::StreamGroup::VOICE);
    return voice && voice->IsSoundPlayingAny();
}

Zorv::Audio::PlayingSound VoiceGroup::Play(const std::vector<std::string>& clips) {
    return Zorv::Audio::AudioControllerBase::Play(clips).Group(static_cast<int>(Zorv::StreamGroup::VOICE)).Start();
}
