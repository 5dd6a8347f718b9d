#pragma once
// Small sound files written by tests: WAV headers with silent data and minimal Ogg streams, so
// clip loading can be checked against known layouts without any real recording.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace audio_test {

inline void PutU16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
inline void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void PutU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 16-bit PCM WAV; `declaredData` overrides the data chunk size (to fake a truncated file).
inline std::string WavBytes(std::uint32_t samples, std::uint16_t channels, std::uint32_t frequency,
                            std::int64_t declaredData = -1) {
    std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * 2);
    std::uint32_t dataSize = samples * blockAlign;
    std::string out = "RIFF";
    PutU32(out, 36 + dataSize);
    out += "WAVE";
    out += "LIST";  // an unrelated chunk before the format, as some writers add
    PutU32(out, 4);
    out += "INFO";
    out += "fmt ";
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, channels);
    PutU32(out, frequency);
    PutU32(out, frequency * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, 16);
    out += "data";
    PutU32(out, declaredData >= 0 ? static_cast<std::uint32_t>(declaredData) : dataSize);
    out.append(dataSize, '\0');
    return out;
}

inline std::string OggPage(std::uint64_t granule, std::uint32_t serial, std::uint32_t sequence,
                           const std::string& packet) {
    std::string out = "OggS";
    out += '\0';  // version
    out += static_cast<char>(sequence == 0 ? 0x02 : 0x00);
    PutU64(out, granule);
    PutU32(out, serial);
    PutU32(out, sequence);
    PutU32(out, 0);  // checksum (not checked by the reader)
    out += static_cast<char>(1);
    out += static_cast<char>(packet.size());
    out += packet;
    return out;
}

// An Ogg Vorbis stream whose last page ends at `samples`.
inline std::string OggVorbisBytes(std::uint64_t samples, std::uint8_t channels, std::uint32_t frequency) {
    std::string id("\x01vorbis", 7);
    PutU32(id, 0);
    id += static_cast<char>(channels);
    PutU32(id, frequency);
    id.append(13, '\0');
    std::string out = OggPage(0, 7, 0, id);
    out += OggPage(samples / 2, 7, 1, std::string(10, 'a'));
    out += OggPage(samples, 7, 2, std::string(10, 'b'));
    return out;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace audio_test
