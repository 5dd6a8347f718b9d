#pragma once
// VoiceGroup: the two things the phrase players ask of the audio controller's VOICE group: whether
// any sound plays in it, and playing clips by name in it as one sequence (one clip plays alone).
#include <string>
#include <vector>

#include "app_services/audio/playing_sound.hpp"

class VoiceGroup {
public:
    // Any sound of the VOICE group plays now; false when the settings define no such group.
    static bool IsBusy();
    static Zorv::Audio::PlayingSound Play(const std::vector<std::string>& clips);
};
