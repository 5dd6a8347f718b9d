/*
 * Saves a file by filling a hidden temporary beside it, syncing that and renaming it over the
 * target, so a reader finds either the old content or the new one whole. The same routine serves
 * direct calls and a single background thread fed from a queue. Failures of queued writes are kept
 * per path until they are taken or a later queued write of that path succeeds. Reads do not look
 * into the queue, so code that reads back a queued file must call FinishFileWrites first.
 */
#include "engine/storage/json_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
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

// Atomic because a test sets it on one thread while the background writer may read it on another.
std::atomic<AtomicWriteStage> injectedFailure{AtomicWriteStage::None};

bool Injected(AtomicWriteStage stage) {
    return injectedFailure == stage;
}

std::string ErrnoText(int code) {
    return std::error_code(code, std::generic_category()).message();
}

// write may accept fewer bytes than offered, so the loop goes on from where it stopped. On false,
// errno holds the cause for the caller to report.
bool WriteAll(int fd, std::string_view bytes) {
    // A simulated full disk still writes part of the data, as a real one does.
    std::string_view payload = Injected(AtomicWriteStage::Write) ? bytes.substr(0, bytes.size() / 2) : bytes;
    size_t done = 0;
    while (done < payload.size()) {
        ssize_t written = ::write(fd, payload.data() + done, payload.size() - done);
        if (written < 0) {
            // A signal arrived before anything was written; the same bytes are offered again.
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
    // A bare name such as "save.json" has an empty parent, which stands for the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The temporary sits in the target's own folder because rename cannot cross file systems. In
// process 812 the first write, to "saves/a.json", uses "saves/.a.json.tmp-812-0".
fs::path TemporaryNameFor(const fs::path& path) {
    static std::atomic<unsigned> counter{0};
    // Hidden, and unique per process and write, so a reader listing the folder never takes it for
    // the real file and two writers never share one.
    std::string name(1, '.');
    name.append(path.filename().string()).append(".tmp-");
    name.append(std::to_string(::getpid())).append("-").append(std::to_string(counter++));
    return path.parent_path() / name;
}

// The background writer: one thread that takes queued writes in order. It starts with the first
// write handed to it and, at exit, finishes the queue before it stops.
class BackgroundWriter {
public:
    static BackgroundWriter& Get() {
        static BackgroundWriter writer;
        return writer;
    }

    void Add(fs::path path, std::string bytes) {
        std::lock_guard lock(mutex_);
        // A newer write replaces the bytes of one still waiting and keeps its place: a, b, a
        // queued in a row writes the newest a, then b. A job already being written has left the
        // queue, so it is not altered and the new bytes wait behind it.
        for (Job& job : queue_) {
            if (job.path == path) {
                job.bytes = std::move(bytes);
                return;
            }
        }
        queue_.push_back(Job{std::move(path), std::move(bytes)});
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        wake_.notify_all();
    }

    void Finish() {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough, since the last job leaves it before reaching the disk;
        // busy_ covers that gap.
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

    bool TakeFailure(const fs::path& path) {
        std::lock_guard lock(mutex_);
        // Erasing makes the answer one-shot: a second call gives false unless another write has
        // failed. The path must be spelled as it was when queued.
        return failed_.erase(path) > 0;
    }

    ~BackgroundWriter() {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock, so the worker cannot miss it between testing its condition and
            // going to sleep. The lock is released before the join, as the worker needs it to
            // finish.
            stopping_ = true;
            wake_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
    }

private:
    struct Job {
        fs::path path;
        std::string bytes;
    };

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            // A stop request also ends this wait, but the thread leaves only once the queue is
            // empty, so pending saves still get written.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, with nothing left to write
            Job job = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            // The disk work runs unlocked so that Add does not block behind a slow write; the job
            // is a local copy by now.
            lock.unlock();
            const bool ok = WriteFileAtomically(job.path, job.bytes);
            lock.lock();
            busy_ = false;
            if (ok) {
                failed_.erase(job.path);
            } else {
                failed_.insert(job.path);
            }
            if (queue_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::set<fs::path> failed_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace

void WriteFileAtomicallyLater(const fs::path& path, std::string bytes) {
    BackgroundWriter::Get().Add(path, std::move(bytes));
}

void FinishFileWrites() { BackgroundWriter::Get().Finish(); }

bool TakeFileWriteFailure(const fs::path& path) { return BackgroundWriter::Get().TakeFailure(path); }

void SetAtomicWriteFailureForTests(AtomicWriteStage stage) {
    injectedFailure = stage;
}

std::optional<std::string> ReadFileBytes(const fs::path& path) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    // Tested ahead of the error code so that a missing file, an ordinary case on a first run,
    // gives nullopt without a log line.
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
    // Only the input stream is checked: copying an empty file sets the fail bit on the output
    // stream, yet an empty string is the right result.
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
        // Empty text does not parse either, so an empty file gives nullopt here although
        // ReadFileBytes returns it.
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
    // A path ending in a slash, such as "saves/", has no file name and is refused before any
    // folder is made.
    if (path.empty() || !path.has_filename()) return fail("no file name", EINVAL);

    fs::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) return fail("creating " + folder.string(), error.value());
    }

    fs::path temporary = TemporaryNameFor(path);
    // O_EXCL makes the open fail if the name exists, so a leftover temporary is not written into.
    int fd = Injected(AtomicWriteStage::Open)
                 ? (errno = EACCES, -1)
                 : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail("opening a temporary file", errno);

    auto abandon = [&](const std::string& what) {
        // Saved first because close and unlink may overwrite errno.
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
    // The data must reach the disk before the rename; otherwise a power cut could leave the real
    // name on an incomplete file.
    if (::fsync(fd) != 0) return abandon("flushing to disk");
    int closing = ::close(fd);
    // Cleared even when closing failed, so that abandon does not close a number another thread may
    // have been given since.
    fd = -1;
    if (closing != 0) return abandon("closing");
    if (Injected(AtomicWriteStage::Rename)) {
        errno = EXDEV;
        return abandon("replacing the old file");
    }
    // Until this call the old file is untouched, so every earlier failure leaves the previous save
    // in place.
    if (::rename(temporary.c_str(), path.c_str()) != 0) return abandon("replacing the old file");
    SyncFolder(folder);
    return true;
}

}  // namespace engine
