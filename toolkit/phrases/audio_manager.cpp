/*
 * Plays fixed voice lines through VoiceGroup; praise and consolation give way to a line already
 * sounding, start and end lines do not.
 */
#include "toolkit/phrases/audio_manager.hpp"

#include "app_services/audio/audio_controller.hpp"
#include "engine/core/random.hpp"
#include "toolkit/phrases/voice_group.hpp"

namespace {

template <std::size_t N>
const char* DrawOne(const std::array<const char*, N>& lines) {
    // Relies on Range leaving out its upper bound: 5 lines give indices 0 to 4.
    return lines[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(N)))];
}

}  // namespace

void AudioManager::PlayHappy() {
    if (VoiceGroup::IsBusy()) return;
    VoiceGroup::Play({DrawOne(kHappy)});
}

void AudioManager::PlaySad() {
    if (VoiceGroup::IsBusy()) return;
    VoiceGroup::Play({DrawOne(kSad)});
}

void AudioManager::StartPhrase() { VoiceGroup::Play({kStart.begin(), kStart.end()}); }

void AudioManager::EndPhrase() { VoiceGroup::Play({DrawOne(kEnd)}); }
