#pragma once
// Reads the layout of a sound file (WAV or Ogg Vorbis/Opus) from its headers alone, without
// decoding, so clip lengths are right even where no audio device or decoder is present (headless
// runs, tests). Used by AudioClips; the output backends decode the files themselves.
//
// Units: samples per channel, frequency in Hz.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct ClipFileInfo {
    bool ok = false;
    std::string error;        // why the file was refused, when !ok
    std::int64_t samples = 0; // per channel
    int channels = 0;
    int frequency = 0;        // Hz
};

class ClipFileReader {
public:
    // Chooses the format by the file's first bytes, not its extension.
    static ClipFileInfo Read(const std::filesystem::path& file);
    static ClipFileInfo ReadWav(std::string_view bytes);
    static ClipFileInfo ReadOgg(std::string_view bytes);
};

}  // namespace engine
