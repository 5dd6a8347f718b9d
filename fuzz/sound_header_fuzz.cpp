// Sound-file headers (WAV, Ogg Vorbis/Opus) as they come from disk: no crash, no read past the
// bytes, a refusal always names its reason, and an accepted file has a real layout. The first bytes
// also describe a well-formed WAV and Ogg file, which must read back with the layout written.
#include <string>

#include "engine/audio/clip_file_reader.hpp"
#include "fuzz/fuzz_support.hpp"
#include "tests/engine/audio/sound_files.hpp"

namespace {

using engine::ClipFileInfo;
using engine::ClipFileReader;

void RequireSound(const ClipFileInfo& info) {
    if (info.ok) {
        FUZZ_REQUIRE(info.error.empty(), "an accepted file has no error");
        FUZZ_REQUIRE(info.samples > 0 && info.channels > 0 && info.frequency > 0, "an accepted file has a layout");
    } else {
        FUZZ_REQUIRE(!info.error.empty(), "a refused file names its reason");
    }
}

std::uint32_t Take(std::string_view& bytes, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count && !bytes.empty(); ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes.front());
        bytes.remove_prefix(1);
    }
    return value;
}

void RequireWrittenLayoutReadsBack(std::string_view bytes) {
    if (bytes.size() < 6) return;
    const std::uint32_t samples = 1 + Take(bytes, 2);
    const auto channels = static_cast<std::uint16_t>(1 + Take(bytes, 1) % 8);
    const std::uint32_t frequency = 1 + Take(bytes, 3);
    ClipFileInfo wav = ClipFileReader::ReadWav(audio_test::WavBytes(samples, channels, frequency));
    FUZZ_REQUIRE(wav.ok && wav.samples == samples && wav.channels == channels &&
                     wav.frequency == static_cast<int>(frequency),
                 "a well-formed WAV reads back with its layout");

    ClipFileInfo read = ClipFileReader::ReadOgg(
        audio_test::OggVorbisBytes(samples, static_cast<std::uint8_t>(channels), frequency));
    FUZZ_REQUIRE(read.ok && read.samples == samples && read.channels == channels &&
                     read.frequency == static_cast<int>(frequency),
                 "a well-formed Ogg Vorbis stream reads back with its layout");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view bytes = fuzz::Bytes(data, size);
    // Copies of exactly the input's size, so the address sanitizer sees any read past the end.
    const std::string copy(bytes);
    RequireSound(ClipFileReader::ReadWav(copy));
    RequireSound(ClipFileReader::ReadOgg(copy));

    static const fuzz::ScratchFolder folder("sound");
    folder.Reset("clip.bin", bytes);
    const ClipFileInfo fromFile = ClipFileReader::Read(folder.path() / "clip.bin");
    RequireSound(fromFile);
    const bool wav = bytes.starts_with("RIFF"), ogg = bytes.starts_with("OggS");
    FUZZ_REQUIRE(wav || ogg || !fromFile.ok, "a file that is neither WAV nor Ogg is refused");
    if (wav) FUZZ_REQUIRE(fromFile.ok == ClipFileReader::ReadWav(copy).ok, "a RIFF file is read as WAV");
    if (ogg) FUZZ_REQUIRE(fromFile.ok == ClipFileReader::ReadOgg(copy).ok, "an OggS file is read as Ogg");

    RequireWrittenLayoutReadsBack(bytes);
    return 0;
}
