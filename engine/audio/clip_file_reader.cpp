/*
 * Works out a clip's length by hopping from header to header through the file's bytes, never
 * touching the sound data itself. Read loads the whole file and picks a parser by its first four
 * bytes. The WAV parser walks chunks until the sound data and divides its size by the block size;
 * the Ogg parser walks every page and takes the last sample position. Each length field is checked
 * against the bytes present before it is used, and each refusal goes through Fail.
 */
#include "engine/audio/clip_file_reader.hpp"

#include <fstream>
#include <sstream>
#include <iterator>
#include <limits>

namespace engine {
namespace {

// Little-endian: 44 AC 00 00 gives 0xAC44, 44100. The casts to unsigned char stop bytes from 0x80
// up from sign-extending over the others. The caller must have checked that four bytes exist at
// `at`.
std::uint32_t ReadU32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

std::uint16_t ReadU16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint64_t ReadU64(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint64_t>(ReadU32(bytes, at)) | static_cast<std::uint64_t>(ReadU32(bytes, at + 4)) << 32;
}

// The reason is worded as a predicate ("is truncated ..."), to follow the file's name in a
// message.
ClipFileInfo Fail(std::string why) {
    ClipFileInfo info;
    info.error = std::move(why);
    return info;
}

constexpr std::uint16_t kWavePcm = 1;
constexpr std::uint16_t kWaveFloat = 3;
constexpr std::uint16_t kWaveExtensible = 0xFFFE;
// Writers that stream to a pipe cannot seek back, so they leave these placeholders as the size.
constexpr std::uint32_t kStreamingSizeA = 0;
constexpr std::uint32_t kStreamingSizeB = 0xFFFFFFFFu;

}  // namespace

ClipFileInfo ClipFileReader::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail("cannot be opened");
    // One buffered read: every clip of the game is read at start-up, and a character-by-character
    // copy took a tenth of it.
    std::ostringstream read;
    // An empty file leaves the string empty, which ends in the last refusal below.
    read << in.rdbuf();
    const std::string bytes = std::move(read).str();
    if (bytes.size() >= 4 && bytes.compare(0, 4, "RIFF") == 0) return ReadWav(bytes);
    if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0) return ReadOgg(bytes);
    return Fail("is neither a WAV nor an Ogg file");
}

ClipFileInfo ClipFileReader::ReadWav(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return Fail("has no RIFF/WAVE header");
    }
    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    std::int64_t factSamples = -1;
    std::size_t at = 12;
    // Runs only while a full 8-byte chunk header is left, which also keeps `available` from
    // wrapping below zero.
    while (at + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(at, 4);
        std::uint32_t size = ReadU32(bytes, at + 4);
        std::size_t body = at + 8;
        std::size_t available = bytes.size() - body;
        if (id == "fmt ") {
            if (size < 16 || available < 16) return Fail("has a short format chunk");
            format = ReadU16(bytes, body);
            channels = ReadU16(bytes, body + 2);
            rate = ReadU32(bytes, body + 4);
            // Bytes for one sample across all channels: 4 for 16-bit stereo.
            blockAlign = ReadU16(bytes, body + 12);
            haveFormat = true;
        } else if (id == "fact" && size >= 4 && available >= 4) {
            factSamples = ReadU32(bytes, body);
        } else if (id == "data") {
            if (!haveFormat) return Fail("has sound data before its format chunk");
            // A rate past the int range would come out negative.
            if (channels == 0 || rate == 0 || rate > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ||
                blockAlign == 0) {
                return Fail("has an invalid format chunk");
            }
            std::uint64_t dataSize = size;
            if (size == kStreamingSizeA || size == kStreamingSizeB) {
                dataSize = available;
            } else if (dataSize > available) {
                return Fail("is truncated (data chunk larger than the file)");
            }
            ClipFileInfo info;
            bool plain = format == kWavePcm || format == kWaveFloat || format == kWaveExtensible;
            // With a fixed block size the count is bytes / blockAlign: 176400 / 4 = 44100.
            // Compressed formats have no such fixed ratio, so their fact chunk's count is
            // preferred when there is one.
            info.samples = plain || factSamples < 0 ? static_cast<std::int64_t>(dataSize / blockAlign) : factSamples;
            info.channels = channels;
            info.frequency = static_cast<int>(rate);
            if (info.samples <= 0) return Fail("holds no samples");
            info.ok = true;
            return info;
        }
        // Chunks are padded to an even length, so a size of 5 at body 20 leads to 26. The 64-bit
        // sum cannot wrap, even where size_t has 32 bits.
        std::uint64_t next = static_cast<std::uint64_t>(body) + size + (size & 1u);
        if (next > bytes.size()) break;
        at = static_cast<std::size_t>(next);
    }
    return Fail("has no data chunk");
}

ClipFileInfo ClipFileReader::ReadOgg(std::string_view bytes) {
    constexpr std::size_t kPageHeader = 27;
    std::size_t at = 0;
    bool first = true;
    std::uint32_t serial = 0;
    int channels = 0, frequency = 0;
    std::int64_t preSkip = 0;
    // -1 until a page gives a position, so a file with header pages only is refused as empty.
    std::int64_t lastGranule = -1;
    while (at + kPageHeader <= bytes.size()) {
        if (bytes.substr(at, 4) != "OggS") return Fail("has a broken Ogg page at byte " + std::to_string(at));
        std::uint64_t granule = ReadU64(bytes, at + 6);
        std::uint32_t pageSerial = ReadU32(bytes, at + 14);
        std::size_t segments = static_cast<unsigned char>(bytes[at + 26]);
        if (at + kPageHeader + segments > bytes.size()) return Fail("is truncated inside an Ogg page");
        std::size_t bodySize = 0;
        // The page stores its body length as a table of byte-sized pieces: 255, 255 and 10 make
        // 520.
        for (std::size_t i = 0; i < segments; ++i) bodySize += static_cast<unsigned char>(bytes[at + kPageHeader + i]);
        std::size_t body = at + kPageHeader + segments;
        if (body + bodySize > bytes.size()) return Fail("is truncated inside an Ogg page");
        std::string_view packet = bytes.substr(body, bodySize);
        if (first) {
            first = false;
            // The first page fixes which stream is measured; pages of other streams mixed into the
            // file are stepped over.
            serial = pageSerial;
            if (packet.size() >= 16 && packet.substr(0, 7) == std::string_view("\x01vorbis", 7)) {
                channels = static_cast<unsigned char>(packet[11]);
                // A rate past the int range turns negative here and is refused after the loop.
                frequency = static_cast<int>(ReadU32(packet, 12));
            } else if (packet.size() >= 19 && packet.substr(0, 8) == "OpusHead") {
                channels = static_cast<unsigned char>(packet[9]);
                // Samples the Opus decoder throws away at the start. The positions count them, so
                // they come off the length at the end.
                preSkip = ReadU16(packet, 10);
                frequency = 48000;  // Opus always decodes at 48 kHz
            } else {
                return Fail("is an Ogg stream of neither Vorbis nor Opus");
            }
        } else if (pageSerial == serial && granule != std::numeric_limits<std::uint64_t>::max()) {
            // The last position wins, as it counts the samples from the start of the stream. All
            // bits set means no packet ends on that page, so it is passed over.
            lastGranule = static_cast<std::int64_t>(granule);
        }
        at = body + bodySize;
    }
    if (first) return Fail("has no Ogg pages");
    if (channels <= 0 || frequency <= 0) return Fail("has an invalid stream header");
    // A granule position with the top bit set reads as negative here: no samples either.
    if (lastGranule <= preSkip) return Fail("holds no samples");
    // Opus with a last position of 48312 and a pre-skip of 312 gives 48000 samples, one second.
    // For Vorbis nothing is subtracted.
    const std::int64_t samples = lastGranule - preSkip;
    ClipFileInfo info;
    info.ok = true;
    info.samples = samples;
    info.channels = channels;
    info.frequency = frequency;
    return info;
}

}  // namespace engine
