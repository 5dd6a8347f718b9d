#pragma once
// AudioManager: a scene component with four fixed sets of voice lines, all played in the VOICE group.
//
//   PlayHappy()    one random praise line, unless a voice line is sounding already
//   PlaySad()      one random consolation line ("qx-bm-63" stands twice), same rule
//   StartPhrase()  "bm-75", "qx-bm-91", "bm-76" as one sequence, no check
//   EndPhrase()    one random end line, no check
//
// A skipped PlayHappy or PlaySad queues nothing. Random numbers come from engine::Random.
#include <array>

#include "engine/core/component.hpp"

class AudioManager : public engine::Component {
public:
    static constexpr std::array<const char*, 5> kHappy = {"qx-bm-40", "qx-bm-23", "qx-bm-18", "qx-bm-25", "qx-bm-28"};
    static constexpr std::array<const char*, 5> kSad = {"qx-bm-75", "qx-bm-58", "qx-bm-63", "qx-bm-63", "qx-bm-67"};
    static constexpr std::array<const char*, 3> kStart = {"bm-75", "qx-bm-91", "bm-76"};
    static constexpr std::array<const char*, 3> kEnd = {"qx-bm-40", "qx-bm-23", "qx-bm-25"};

    void PlayHappy();
    void PlaySad();
    void StartPhrase();
    void EndPhrase();
};
