#pragma once
// The packaged assets under the resources root, found by path without extension, the way scenes
// name them: "LanguageText/en", "Sprites/Map/rocket", "Sounds/click".
//
//   std::optional<std::string> table = Resources::LoadText("LanguageText/en");
//   for (const std::string& path : Resources::ListFiles("Sprites/Map", {".svg", ".png"})) ...
//
// Paths are relative to the root, '/'-separated. A candidate is tried with each extension in the
// order given, then as written; only regular files count. A missing resource reads as nullopt (or
// an empty list) without logging: callers decide whether that is a fault. A path that is absolute
// or climbs out with ".." is refused with a logged error.
//
// The root is, in order: SetRoot's folder, the STARPORT_RESOURCES environment variable, the
// source tree's resources folder this build was configured with, "./resources".
//
// State (main thread only): the root override, in resources.cpp.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    using Extensions = std::vector<std::string>;

    static std::filesystem::path root();
    // An empty path clears the override.
    static void SetRoot(const std::filesystem::path& dir);

    // Text assets: tries .txt, .json, .xml, .csv, .bytes, then the path as written.
    static std::optional<std::string> LoadText(std::string_view path);
    // Record files (.json); a file that is not valid JSON is logged with its name and reads as none.
    static std::optional<std::string> LoadJsonText(std::string_view path);

    static bool Exists(std::string_view path, const Extensions& extensions = {});
    // The full path of the first candidate that is a file.
    static std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                         const Extensions& extensions = {});
    // Every file below the folder (recursively) whose extension is listed (all files when the list
    // is empty; hidden files never), as root-relative paths without extension, sorted by path and
    // without duplicates (a.png and a.svg give one "a"). LoadAll builds on this.
    static std::vector<std::string> ListFiles(std::string_view folder, const Extensions& extensions = {});

    static const Extensions& TextExtensions();
};

}  // namespace engine
