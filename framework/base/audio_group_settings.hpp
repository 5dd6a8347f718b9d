#pragma once
// Zorv::Audio::AudioGroupSettings: one stream group's settings in the project settings
// (audio_groups, indexed by group: FX 0, VOICE 1, MUSIC 2). volume_multiplier is a linear gain 0..1.
#include <string>

namespace Zorv::Audio {

struct AudioGroupSettings {
    static constexpr int FX = 0;
    static constexpr int VOICE = 1;
    static constexpr int MUSIC = 2;

    AudioGroupSettings() = default;
    AudioGroupSettings(bool isMusicLike, bool isSoloGroup, float volume_multiplier)
        : isMusicLike(isMusicLike), isSoloGroup(isSoloGroup), volume_multiplier(volume_multiplier) {}

    // "FX", "VOICE", "MUSIC" for the three groups, "Id <index>" for any other index.
    static std::string GetDefaultNameGroup(int index);

    bool isMusicLike = false;        // behaves as music (one track, cross-scene)
    bool isSoloGroup = false;        // a new sound stops the group's playing one
    float volume_multiplier = 1.f;   // linear gain applied to the group
};

}  // namespace Zorv::Audio
