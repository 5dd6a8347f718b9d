#include "framework/base/audio_group_settings.hpp"

namespace Zorv::Audio {

std::string AudioGroupSettings::GetDefaultNameGroup(int index) {
    switch (index) {
        case FX: return "FX";
        case VOICE: return "VOICE";
        case MUSIC: return "MUSIC";
        default: return "Id " + std::to_string(index);
    }
}

}  // namespace Zorv::Audio
