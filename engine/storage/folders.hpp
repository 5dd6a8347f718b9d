#pragma once
// Where the game keeps its files on this machine. Three folders:
//   persistentDataPath  saves, preferences, analytics; survives updates
//                       ($XDG_DATA_HOME/<app>, else ~/.local/share/<app>)
//   temporaryCachePath  anything that can be rebuilt or thrown away
//                       ($XDG_CACHE_HOME/<app>, else ~/.cache/<app>)
//   workingFolder       the folder relative paths are read from (the process's current folder)
// The app name is "StarPort" unless SetAppName changes it. Each folder can be overridden (tests, and
// the game's `--data-dir DIR`, which calls SetDataRoot(DIR) to put data and cache below DIR); an
// empty path clears the override. The persistent and cache folders are created when first asked
// for; a folder that cannot be created is logged as an error and the path is still returned, so the
// write that follows fails and reports it instead of the game stopping.
//
// State (main thread only): the app name and the three overrides, kept in folders.cpp.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Folders {
public:
    static std::filesystem::path persistentDataPath();
    static std::filesystem::path temporaryCachePath();
    static std::filesystem::path workingFolder();

    static void SetPersistentDataPath(const std::filesystem::path& dir);
    static void SetTemporaryCachePath(const std::filesystem::path& dir);
    static void SetWorkingFolder(const std::filesystem::path& dir);
    // Persistent data goes to DIR/data and the cache to DIR/cache.
    static void SetDataRoot(const std::filesystem::path& dir);

    static const std::string& appName();
    // An empty name is refused with a logged error; names with '/' or ".." likewise, since the name
    // becomes a folder below the user's data folder.
    static void SetAppName(std::string_view name);

    // Forgets every override and restores the app name "StarPort".
    static void ResetToDefaults();
};

}  // namespace engine
