/*
 * Resolves each folder anew on every query: an override wins, then the environment, then a place
 * below the home folder. Nothing but the failures already reported is remembered between queries,
 * so a changed override or variable shows in the next call. Asking for a path can therefore touch
 * the disk, as folders are created on the way out.
 */
#include "engine/storage/folders.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <system_error>

#include "engine/core/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultAppName = "StarPort";

// The initialisers here are the defaults that ResetToDefaults brings back by assigning a fresh
// object.
struct FolderState {
    std::string appName = kDefaultAppName;
    fs::path persistentOverride;
    fs::path cacheOverride;
    fs::path workingOverride;
    // A folder that cannot be made is reported once, not on every query.
    std::set<fs::path> reportedFailures;
};

FolderState& State() {
    static FolderState state;
    return state;
}

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Services started without a login environment still have a passwd entry.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no size, and 16384 bytes are used then.
    std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with a null result, so both are tested. The entry's strings
    // live in the buffer, so the folder is copied into a path before the buffer goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir) {
        return found->pw_dir;
    }
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    if (error) temp = "/tmp";
    Log::Warning("Folders: no home folder found; using " + temp.string());
    return temp;
}

// The XDG base-directory rules: the variable counts only when set to an absolute path.
fs::path XdgFolder(const char* variable, const fs::path& fallbackBelowHome) {
    if (const char* value = std::getenv(variable); value && *value) {
        // A relative value is ignored and falls through to the home folder.
        fs::path path(value);
        if (path.is_absolute()) return path;
    }
    return HomeFolder() / fallbackBelowHome;
}

fs::path Ensured(fs::path dir) {
    std::error_code error;
    if (fs::is_directory(dir, error)) return dir;
    fs::create_directories(dir, error);
    if (error || !fs::is_directory(dir)) {
        FolderState& state = State();
        // insert reports true only for a path not yet in the set, which keeps the log to one line
        // per folder until a reset empties it.
        if (state.reportedFailures.insert(dir).second) {
            Log::Error("Folders: could not create " + dir.string() + ": " +
                       (error ? error.message() : std::string("a file is in the way")));
        }
    }
    return dir;
}

}  // namespace

fs::path Folders::persistentDataPath() {
    FolderState& state = State();
    if (!state.persistentOverride.empty()) return Ensured(state.persistentOverride);
    // The app name is added only to the default place; an override is used exactly as given. With
    // HOME=/home/me and no XDG_DATA_HOME this is /home/me/.local/share/StarPort.
    return Ensured(XdgFolder("XDG_DATA_HOME", ".local/share") / state.appName);
}

fs::path Folders::temporaryCachePath() {
    FolderState& state = State();
    if (!state.cacheOverride.empty()) return Ensured(state.cacheOverride);
    return Ensured(XdgFolder("XDG_CACHE_HOME", ".cache") / state.appName);
}

fs::path Folders::workingFolder() {
    FolderState& state = State();
    // An override is created when missing, whereas the process's current folder is returned as it
    // is.
    if (!state.workingOverride.empty()) return Ensured(state.workingOverride);
    std::error_code error;
    fs::path current = fs::current_path(error);
    if (error) {
        Log::Error("Folders: the current folder cannot be read: " + error.message());
        return ".";
    }
    return current;
}

void Folders::SetPersistentDataPath(const fs::path& dir) {
    State().persistentOverride = dir;
}
void Folders::SetTemporaryCachePath(const fs::path& dir) {
    State().cacheOverride = dir;
}
void Folders::SetWorkingFolder(const fs::path& dir) {
    State().workingOverride = dir;
}

void Folders::SetDataRoot(const fs::path& dir) {
    // Joining "data" to an empty path would give the relative folder "data", a real override, so
    // clearing needs its own branch. The working folder is not touched either way.
    if (dir.empty()) {
        SetPersistentDataPath({});
        SetTemporaryCachePath({});
        return;
    }
    SetPersistentDataPath(dir / "data");
    SetTemporaryCachePath(dir / "cache");
}

// The reference points into the shared state, so its text changes with SetAppName and
// ResetToDefaults.
const std::string& Folders::appName() {
    return State().appName;
}

void Folders::SetAppName(std::string_view name) {
    // The name must stay a single path component: ".." would lead out of the data folder, and a
    // zero byte would cut the path short in system calls. Only the whole name is compared with the
    // dots, so "a..b" is accepted.
    bool unsafe = name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
                  name.find('\0') != std::string_view::npos;
    if (unsafe) {
        Log::Error("Folders: app name \"" + std::string(name) + "\" cannot be a folder name; keeping \"" +
                   State().appName + "\"");
        return;
    }
    State().appName = std::string(name);
}

void Folders::ResetToDefaults() {
    State() = FolderState{};
}

}  // namespace engine
