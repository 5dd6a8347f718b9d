/*
 * Turns extensionless names into files below one root folder and reads or lists them. Lookups pass
 * through Find, which has InsideRoot vet the name, joins it to the current root and probes the
 * extensions in order; the loaders then hand the resulting path to the readers in json_file.hpp.
 * ListFiles works the other way round, walking a folder and turning files back into names the
 * lookups accept. The root is worked out anew at each call, so a new override applies from the
 * next lookup.
 */
#include "engine/storage/resources.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/storage/json_file.hpp"

#ifndef STARPORT_RESOURCES_DIR
#define STARPORT_RESOURCES_DIR "./resources"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path& RootOverride() {
    static fs::path root;
    return root;
}

// A resource path must stay inside the root, whatever the caller was handed (a scene field, a
// downloaded table).
std::optional<fs::path> InsideRoot(std::string_view path, std::string_view caller) {
    auto refuse = [&](const char* why) -> std::optional<fs::path> {
        Log::Error("Resources: " + std::string(caller) + " refused \"" + std::string(path) + "\": " + why);
        return std::nullopt;
    };
    // File calls of the system end a path at the first NUL, so the file opened would differ from
    // the name checked here.
    if (path.find('\0') != std::string_view::npos) return refuse("it contains a NUL character");
    fs::path relative(path);
    if (relative.has_root_path()) return refuse("resource paths are relative to the resources folder");
    // Whole components are compared, so a name like a..b passes, while a/../b is refused even
    // though it would end up inside the root.
    for (const fs::path& part : relative) {
        if (part == "..") return refuse("it leaves the resources folder");
    }
    return relative;
}

bool IsFile(const fs::path& path) {
    std::error_code error;
    // The error_code form turns a missing or unreachable file into false instead of an exception.
    return fs::is_regular_file(path, error);
}

bool IsHidden(const fs::path& name) {
    std::string text = name.string();
    return !text.empty() && text.front() == '.';
}

std::optional<fs::path> Find(std::string_view path, const Resources::Extensions& extensions,
                             std::string_view caller) {
    // An empty name would stand for the root folder itself; it counts as not found, with no log
    // entry.
    if (path.empty()) return std::nullopt;
    std::optional<fs::path> relative = InsideRoot(path, caller);
    if (!relative) return std::nullopt;
    fs::path base = Resources::root() / *relative;
    for (const std::string& extension : extensions) {
        fs::path candidate = base;
        // Appending, unlike replace_extension, keeps dots in the name: Maps/level.1 becomes
        // Maps/level.1.json, not Maps/level.json.
        candidate += extension;
        if (IsFile(candidate)) return candidate;
    }
    if (IsFile(base)) return base;
    return std::nullopt;
}

}  // namespace

fs::path Resources::root() {
    if (!RootOverride().empty()) return RootOverride();
    // A variable that is set but empty counts as not set.
    if (const char* fromEnvironment = std::getenv("STARPORT_RESOURCES");
        fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    return STARPORT_RESOURCES_DIR;
}

void Resources::SetRoot(const fs::path& dir) {
    RootOverride() = dir;
}

// The order decides which file wins when several share a name: with en.txt and en.json present,
// LoadText reads en.txt.
const Resources::Extensions& Resources::TextExtensions() {
    static const Extensions extensions = {".txt", ".json", ".xml", ".csv", ".bytes"};
    return extensions;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::optional<fs::path> file = Find(path, TextExtensions(), "LoadText");
    if (!file) return std::nullopt;
    return ReadFileBytes(*file);
}

std::optional<std::string> Resources::LoadJsonText(std::string_view path) {
    static const Extensions json = {".json"};
    std::optional<fs::path> file = Find(path, json, "LoadJsonText");
    if (!file) return std::nullopt;
    // Find may have settled on the name as written, without .json; the content is still checked as
    // JSON here.
    return ReadJsonFile(*file);
}

bool Resources::Exists(std::string_view path, const Extensions& extensions) {
    return Find(path, extensions, "Exists").has_value();
}

std::optional<fs::path> Resources::FindFile(std::string_view path, const Extensions& extensions) {
    return Find(path, extensions, "FindFile");
}

std::vector<std::string> Resources::ListFiles(std::string_view folder, const Extensions& extensions) {
    std::vector<std::string> found;
    std::optional<fs::path> relative = InsideRoot(folder, "ListFiles");
    if (!relative) return found;
    // An empty folder name is accepted, unlike in Find, and lists everything below the root.
    fs::path base = root() / *relative;
    std::error_code error;
    if (!fs::is_directory(base, error)) return found;

    fs::recursive_directory_iterator walk(base, fs::directory_options::skip_permission_denied, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::directory_entry& entry = *walk;
        if (IsHidden(entry.path().filename())) {
            // Skipping the entry alone would still let the walk descend into a hidden folder and
            // list its contents.
            if (entry.is_directory(error)) walk.disable_recursion_pending();
            continue;
        }
        if (!entry.is_regular_file(error)) continue;
        fs::path extension = entry.path().extension();
        bool wanted = extensions.empty() ||
                      std::find(extensions.begin(), extensions.end(), extension.string()) != extensions.end();
        if (!wanted) continue;
        // For the folder Sprites, the file Sprites/Map/rocket.png is Map/rocket.png relative to
        // base; joined to the folder and stripped of its extension it becomes Sprites/Map/rocket.
        fs::path name = *relative / entry.path().lexically_relative(base);
        name.replace_extension();
        found.push_back(name.lexically_normal().generic_string());
    }
    if (error) Log::Warning("Resources: listing " + base.string() + " stopped early: " + error.message());
    // The walk has no fixed order, and unique removes just neighbouring duplicates, so sorting has
    // to come first.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace engine
