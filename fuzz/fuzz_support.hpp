#pragma once
// Shared pieces of the fuzz targets (one *_fuzz.cpp per reader, built by the "fuzz" preset):
//   FUZZ_REQUIRE(cond, what)  a broken promise of the reader: prints `what` and aborts, which
//                             libFuzzer records as a finding with the input that caused it
//   Quiet()                   stops the log echo once, so the fuzzer's own lines stay readable
//   ScratchFolder             a folder of its own under the temporary folder, emptied per input
//   Bytes(data, size)         the input as text
//
// A new reader's target is one file:
//   #include "fuzz/fuzz_support.hpp"
//   extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
//       fuzz::Quiet();
//       auto result = Reader::Parse(fuzz::Bytes(data, size));
//       FUZZ_REQUIRE(result.ok || !result.error.empty(), "a refusal names its reason");
//       return 0;
//   }
// plus its seed files in tests/fuzz_corpus/<name>/ (the file name without "_fuzz.cpp").
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"

#define FUZZ_REQUIRE(condition, what)                                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "fuzz: broken promise at %s:%d: %s\n", __FILE__, __LINE__, what); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void Quiet() {
    static const bool once = [] {
        engine::Log::SetEcho(std::getenv("FUZZ_ECHO_LOGS") != nullptr);
        return true;
    }();
    (void)once;
}

class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name)
        : path_(std::filesystem::temp_directory_path() /
                ("starport-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Removes whatever the previous input left, then writes `bytes` as `file`.
    void Reset(const std::string& file, std::string_view bytes) const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
        std::ofstream out(path_ / file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    bool Has(const std::string& file) const {
        std::error_code ignored;
        return std::filesystem::exists(path_ / file, ignored);
    }

private:
    std::filesystem::path path_;
};

}  // namespace fuzz
