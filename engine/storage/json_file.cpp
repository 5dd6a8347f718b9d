#include "engine/storage/json_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

AtomicWriteStage injectedFailure = AtomicWriteStage::None;

bool Injected(AtomicWriteStage stage) {
    return injectedFailure == stage;
}

std::string ErrnoText(int code) {
    return std::error_code(code, std::generic_category()).message();
}

bool WriteAll(int fd, std::string_view bytes) {
    // A simulated full disk still writes part of the data, as a real one does.
    std::string_view payload = Injected(AtomicWriteStage::Write) ? bytes.substr(0, bytes.size() / 2) : bytes;
    size_t done = 0;
    while (done < payload.size()) {
        ssize_t written = ::write(fd, payload.data() + done, payload.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    if (Injected(AtomicWriteStage::Write)) {
        errno = ENOSPC;
        return false;
    }
    return true;
}

// The rename is only durable once the folder entry itself reaches the disk. Some file systems
// cannot sync a folder; the data is already safe then, so that is not reported.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

fs::path TemporaryNameFor(const fs::path& path) {
    static std::atomic<unsigned> counter{0};
    // Hidden, and unique per process and write, so a reader listing the folder never takes it for
    // the real file and two writers never share one.
    std::string name(1, '.');
    name.append(path.filename().string()).append(".tmp-");
    name.append(std::to_string(::getpid())).append("-").append(std::to_string(counter++));
    return path.parent_path() / name;
}

}  // namespace

void SetAtomicWriteFailureForTests(AtomicWriteStage stage) {
    injectedFailure = stage;
}

std::optional<std::string> ReadFileBytes(const fs::path& path) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (error || !fs::is_regular_file(status)) {
        Log::Error("Files: " + path.string() + " is not a readable file" +
                   (error ? ": " + error.message() : std::string()));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Files: could not open " + path.string() + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        Log::Error("Files: could not read " + path.string());
        return std::nullopt;
    }
    return std::move(bytes).str();
}

std::optional<std::string> ReadJsonFile(const fs::path& path) {
    std::optional<std::string> text = ReadFileBytes(path);
    if (!text) return std::nullopt;
    try {
        nlohmann::json document = nlohmann::json::parse(*text);
        (void)document;  // only the reason it fails is wanted here
    } catch (const nlohmann::json::exception& e) {
        Log::Error("Files: " + path.string() + " is not valid JSON: " + e.what());
        return std::nullopt;
    }
    return text;
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    auto fail = [&](const std::string& what, int code) {
        Log::Error("Files: could not save " + path.string() + " (" + what + ": " + ErrnoText(code) + ")");
        return false;
    };
    if (path.empty() || !path.has_filename()) return fail("no file name", EINVAL);

    fs::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) return fail("creating " + folder.string(), error.value());
    }

    fs::path temporary = TemporaryNameFor(path);
    int fd = Injected(AtomicWriteStage::Open)
                 ? (errno = EACCES, -1)
                 : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail("opening a temporary file", errno);

    auto abandon = [&](const std::string& what) {
        int code = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return fail(what, code);
    };
    if (!WriteAll(fd, bytes)) return abandon("writing");
    if (Injected(AtomicWriteStage::Sync)) {
        errno = EIO;
        return abandon("flushing to disk");
    }
    if (::fsync(fd) != 0) return abandon("flushing to disk");
    int closing = ::close(fd);
    fd = -1;
    if (closing != 0) return abandon("closing");
    if (Injected(AtomicWriteStage::Rename)) {
        errno = EXDEV;
        return abandon("replacing the old file");
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) return abandon("replacing the old file");
    SyncFolder(folder);
    return true;
}

}  // namespace engine
