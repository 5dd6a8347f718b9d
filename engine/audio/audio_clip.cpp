/*
 * Makes immutable clip descriptions: the constructor stores its arguments unchecked, while Create
 * checks the layout first for clips made in code.
 */
#include "engine/audio/audio_clip.hpp"

#include "engine/core/log.hpp"

namespace engine {

AudioClip::AudioClip(std::string name, std::int64_t samples, int channels, int frequency,
                     std::filesystem::path file)
    : name_(std::move(name)), samples_(samples), channels_(channels), frequency_(frequency), file_(std::move(file)) {}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::int64_t samples, int channels,
                                                   int frequency) {
    // Zero is refused as well as negatives: length() divides by the frequency, and playback wraps
    // positions by the sample count.
    if (samples <= 0 || channels <= 0 || frequency <= 0) {
        Log::Error("AudioClip::Create: clip '" + name + "' needs positive samples, channels and frequency");
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), samples, channels, frequency);
}

}  // namespace engine
