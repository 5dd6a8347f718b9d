#pragma once
// Zorv::Audio::AudioMixerGroup: the output mixer group a play request may name. The runtime mixes
// every source straight into the listener and has no mixer groups, so the group is kept by name on
// the stream that plays the request and changes nothing that is heard. An empty name is "none".
#include <string>

namespace Zorv::Audio {

struct AudioMixerGroup {
    std::string name;

    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AudioMixerGroup&) const = default;
};

}  // namespace Zorv::Audio
