/*
 * Ties the side effects of a storage test to the lifetime of local objects. Each class makes its
 * change in the constructor, undoes it in the destructor and cannot be copied, so the undo runs
 * once. Objects in one scope are undone in reverse order of declaration, which matters when a
 * variable or a resource root names a scratch folder.
 */
#pragma once
// Helpers for the storage tests: a scratch folder removed afterwards, a log recorder, an environment
// variable set for one test, and whole-file reads and writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace storage_test {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() {
        // The process id keeps test programs running side by side apart, and the random number
        // separates folders made within one process.
        std::random_device seed;
        path_ = fs::temp_directory_path() /
                ("starport-storage-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        // The overload with an error code reports a failed removal there; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const fs::path& relative) const { return path_ / relative; }

private:
    fs::path path_;
};

class LogRecorder {
public:
    LogRecorder() {
        // The listener holds this object's address, so the recorder must stay where it is and
        // unregister before it goes away.
        key_ = engine::Log::AddListener(
            [this](const engine::LogMessage& message) { messages_.push_back(message); });
    }
    ~LogRecorder() { engine::Log::RemoveListener(key_); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // Keeps the order in which the messages arrived.
    std::vector<std::string> Texts(engine::LogLevel level) const {
        std::vector<std::string> texts;
        for (const auto& message : messages_) {
            if (message.level == level) texts.push_back(message.text);
        }
        return texts;
    }
    std::vector<std::string> Errors() const { return Texts(engine::LogLevel::Error); }
    std::vector<std::string> Warnings() const { return Texts(engine::LogLevel::Warning); }
    // Counts messages of every level, so a mere warning makes this false.
    bool Empty() const { return messages_.empty(); }
    void Clear() { messages_.clear(); }

private:
    int key_ = 0;
    std::vector<engine::LogMessage> messages_;
};

// Sets (or, with nullopt, removes) a variable and restores the old value afterwards.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
        // Copied into a string at once, because the pointer from getenv may stop being valid after
        // setenv or unsetenv.
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        if (value) {
            ::setenv(name_.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    // A variable that was not set before is removed again, not left behind as an empty one.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFile(const fs::path& path) {
    // Binary mode keeps line endings and zero bytes as they are on disk. A file that cannot be
    // opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline std::vector<std::string> FileNamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so tests can compare the names only after sorting.
    std::sort(names.begin(), names.end());
    return names;
}

inline bool AnyContains(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& text : texts) {
        if (text.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace storage_test
