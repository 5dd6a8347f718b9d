#pragma once
// Reading and safely replacing files on disk, for every module that saves something (preferences,
// saves, analytics, notification lists).
//
// WriteFileAtomically never leaves a half-written file behind: the bytes go to a temporary file in
// the same folder, which is flushed to disk (fsync) and then renamed over the target, so a crash or a
// full disk leaves either the old file or the new one. On failure the temporary file is removed, the
// old file is untouched, the failure is logged with the path, and false is returned. Missing parent
// folders are created.
//
// The readers return nullopt for a missing file without logging (callers decide whether that is a
// first run or a fault); a file that exists but cannot be read, or for ReadJsonFile is not valid
// JSON, is logged as an error naming the file. Game code parses the text with nlohmann-json in its
// own .cpp files.
//
// WriteFileAtomicallyLater hands the same work to the background writer, one thread of its own, and
// returns at once, so a frame never waits for the disk. Writes land in the order they were handed
// over; a write still waiting is replaced by a later one of the same path (the newer state is what
// is wanted). FinishFileWrites waits until every handed-over write is done; a synchronous write of
// a file that may have one waiting calls it first, so the files never go back in time.
//
// State: the background writer's queue (any thread) and the test failure hook below.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole file as bytes.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);
// The whole file, checked to be one valid JSON document.
std::optional<std::string> ReadJsonFile(const std::filesystem::path& path);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
void WriteFileAtomicallyLater(const std::filesystem::path& path, std::string bytes);
void FinishFileWrites();
// True once after a background write of `path` failed (logged there): its owner writes it again.
bool TakeFileWriteFailure(const std::filesystem::path& path);

// Makes every following atomic write fail at the given stage, as a full disk or a lost device
// would, until set back to None. Tests use it because permissions do not stop a root user.
enum class AtomicWriteStage { None, Open, Write, Sync, Rename };
void SetAtomicWriteFailureForTests(AtomicWriteStage stage);

}  // namespace engine
