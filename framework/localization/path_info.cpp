/*
 * Joins a root, optional folders, the lower-case language name and the postfix into resource and
 * bundle paths. Both root getters start from PlainRoot: GetRootForResource shortens the root for
 * packaged resources, while GetRoot drops it, and a missing root is what makes Path choose the
 * local layout and IsHttps answer false. No result is kept, so a path built from the settings
 * follows their current values on each call.
 */
#include "framework/localization/path_info.hpp"

#include <functional>

#include "engine/core/log.hpp"
#include "engine/storage/resources.hpp"
#include "framework/base/zorv_settings.hpp"

namespace Zorv {

namespace {

// None gives an empty name, so the path goes straight from root or folder to postfix. Only A to Z
// are changed, which keeps the result independent of the C locale.
std::string LowerName(Languages::Language lang) {
    if (lang == Languages::Language::None) return {};
    std::string name(Languages::Name(lang));
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// Searching backwards from position 0 can match only at the very start, so this is a prefix test.
// A missing root is not https.
bool StartsWithHttps(const std::optional<std::string>& root) { return root && root->rfind("https://", 0) == 0; }

// The last two segments: what follows the slash before the last slash; the whole text otherwise.
std::string LastTwoSegments(const std::string& root) {
    std::size_t last = root.rfind('/');
    // A slash at position 0 has to stop here: last - 1 would wrap round to the largest size, the
    // search would find the same slash again, and "/Text" would come back as "Text".
    if (last == std::string::npos || last == 0) return root;
    std::size_t before = root.rfind('/', last - 1);
    if (before == std::string::npos) return root;
    // A trailing slash closes an empty last segment, so "a/b/" gives "b/".
    return root.substr(before + 1);
}

}  // namespace

// The "main" prefix is resolved here and not stored, so equality and Hash still see the literal
// word. An empty prefix gives nullopt, which callers treat as having no root.
std::optional<std::string> PathInfo::PlainRoot() const {
    if (prefix == main_project_folder) return ZorvSettings::settings().global_bundle_storage_path;
    if (prefix.empty()) return std::nullopt;
    return prefix;
}

std::optional<std::string> PathInfo::GetRootForResource(Languages::Language lang, bool allow_local_lang,
                                                        bool force_local) const {
    std::optional<std::string> root = PlainRoot();
    // force_local cuts the root whatever the language; otherwise the language must be in local
    // storage and the caller must allow it.
    if (root && (force_local || (allow_local_lang && Languages::IndexOfLocalStorage(lang) >= 0)))
        root = LastTwoSegments(*root);
    return root;
}

std::optional<std::string> PathInfo::GetRoot(Languages::Language lang, bool allow_local_lang) const {
    if (allow_local_lang && Languages::IndexOfLocalStorage(lang) >= 0) return std::nullopt;
    return PlainRoot();
}

std::string PathInfo::PathResource(Languages::Language lang, bool allow_local_lang, bool force_local) const {
    // No separator is added, so the prefix must bring any slash it needs. Without a root the path
    // starts at the language: postfix ".json" and English give "english.json".
    return GetRootForResource(lang, allow_local_lang, force_local).value_or("") + LowerName(lang) + postfix;
}

std::string PathInfo::Path(Languages::Language lang) const {
    return Path(lang, engine::Resources::root().string(), GetPlatformFolderName(),
                ZorvSettings::settings().global_assets_version_folder(), false, true);
}

std::string PathInfo::Path(Languages::Language lang, std::string_view platform, std::string_view version,
                           bool allow_editor_redirect) const {
    return Path(lang, engine::Resources::root().string(), platform, version, allow_editor_redirect, true);
}

std::string PathInfo::Path(Languages::Language lang, std::string_view local_root, std::string_view platform,
                           std::string_view version, bool allow_editor_redirect, bool allow_local_lang) const {
    (void)allow_editor_redirect;
    std::string path;
    if (std::optional<std::string> root = GetRoot(lang, allow_local_lang)) {
        path = *root;
        if (!platform.empty()) path += std::string(platform) + "/";
        if (!version.empty()) path += std::string(version) + "/";
    } else {
        // The local layout leaves the version out: local root "res" with the same values gives
        // "res/AndroidBundles/english_ui".
        if (!local_root.empty()) path += std::string(local_root) + "/";
        if (!platform.empty()) path += std::string(platform) + "/";
    }
    return path + LowerName(lang) + postfix;
}

bool PathInfo::IsHttps(Languages::Language lang, bool allow_local_lang) const {
    return StartsWithHttps(GetRoot(lang, allow_local_lang));
}

bool PathInfo::IsLocal(Languages::Language lang, bool allow_local_lang) const {
    // The exact opposite of IsHttps, so a missing root and a root with another scheme both count
    // as local.
    return !StartsWithHttps(GetRoot(lang, allow_local_lang));
}

std::string PathInfo::GetPlatformFolderName() { return GetPlatformFolderName(engine::Application::platform()); }

std::string PathInfo::GetPlatformFolderName(engine::RuntimePlatform platform) {
    using engine::RuntimePlatform;
    switch (platform) {
        case RuntimePlatform::OSXPlayer:
            return std::string("StandaloneOSX") + postfix_bundles;
        case RuntimePlatform::WindowsPlayer:
            return std::string("StandaloneWindows") + postfix_bundles;
        case RuntimePlatform::IPhonePlayer:
            return std::string("iOS") + postfix_bundles;
        case RuntimePlatform::Android:
            return std::string("Android") + postfix_bundles;
        default:
            return std::string(engine::PlatformName(platform)) + postfix_bundles;
    }
}

void PathInfo::ClearOtherCachedVersions(std::string_view bundle, std::string_view version) {
    std::string name(bundle);
    // Keeps what follows the last slash: "menus/ui" is logged as "ui".
    if (std::size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    engine::Log::Info("PathInfo: no bundle cache here; nothing to clear for " + name + " other than version " +
                      std::string(version));
}

std::size_t PathInfo::Hash() const {
    std::size_t h = std::hash<std::string>{}(prefix);
    // Shifting the first hash into the mix makes the order of the two strings count, so swapping
    // prefix and postfix normally gives another hash. It uses the same two fields as operator==,
    // as hashed containers require.
    return h ^ (std::hash<std::string>{}(postfix) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

std::string PathInfo::ToString() const { return Path(Languages::Language::None, "", "", "", false, true); }

}  // namespace Zorv
