#pragma once
// AudioClip: one sound asset, as the rest of the runtime sees it: its name (the file name without
// extension, UTF-8 as written), its length and its sample layout. Clips are shared and immutable;
// AudioClips::Load hands them out by name, and tests may make one in code with Create.
//
// Units: samples are frames per channel (a stereo second at 44100 Hz is 44100 samples), frequency
// is in Hz, length in seconds. The decoded sound itself is the output backend's business; the clip
// only remembers the file it came from.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    // A clip with no file behind it (silent on a real device); null when the layout is not
    // positive (logged).
    static std::shared_ptr<const AudioClip> Create(std::string name, std::int64_t samples, int channels,
                                                   int frequency);

    AudioClip(std::string name, std::int64_t samples, int channels, int frequency,
              std::filesystem::path file = {});

    const std::string& name() const { return name_; }
    std::int64_t samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    float length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }
    double lengthAsDouble() const { return static_cast<double>(samples_) / frequency_; }
    // The file the clip was read from; empty for clips made in code.
    const std::filesystem::path& file() const { return file_; }

private:
    std::string name_;
    std::int64_t samples_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    std::filesystem::path file_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
