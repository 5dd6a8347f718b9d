#pragma once
// Zorv::StreamGroup: the game's names for the first three stream groups of the project settings.
// The value is the group id of the audio controller (audio_controller_base.hpp).
namespace Zorv {

enum class StreamGroup { FX = 0, VOICE = 1, MUSIC = 2 };

}  // namespace Zorv
