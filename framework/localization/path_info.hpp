#pragma once
// Zorv::PathInfo: where a per-language resource lives: a root (a resource folder, an "https://"
// server address, or "main", which stands for the settings' global_bundle_storage_path), then the
// lower-case language name, then a postfix.
//
//   Zorv::PathInfo texts{"LanguageText/Text", ""};
//   texts.PathResource(Lang::English);            // "LanguageText/Textenglish"
//
// A language listed in the settings' localized_local_storage is read from the packaged resources
// even when the root is a server: the root is cut to its last two path segments
// ("https://cdn.example/LanguageText/Text" gives "LanguageText/Text").
// Bundle paths (Path) put a platform folder ("AndroidBundles", ...) and a version folder between the
// root and the language; without a root they start at the packaged resources folder. There is no
// download cache of bundles here, so ClearOtherCachedVersions only logs.
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/platform.hpp"
#include "framework/localization/languages.hpp"

namespace Zorv {

class PathInfo {
public:
    static constexpr const char* main_project_folder = "main";
    static constexpr const char* postfix_bundles = "Bundles";

    PathInfo() = default;
    PathInfo(std::string prefix_, std::string postfix_) : prefix(std::move(prefix_)), postfix(std::move(postfix_)) {}
    // The prefix is empty when `unique`, "main" otherwise. Only a real bool picks this form, so a
    // text literal as second argument is always the postfix.
    template <class B>
        requires std::same_as<B, bool>
    PathInfo(std::string postfix_, B unique) : postfix(std::move(postfix_)) {
        SetUnique(unique);
    }

    std::string PathResource(Languages::Language lang, bool allow_local_lang = true, bool force_local = false) const;
    std::optional<std::string> GetRootForResource(Languages::Language lang, bool allow_local_lang,
                                                  bool force_local) const;
    // None when the language's text is packaged locally (and allowed), else the plain root.
    std::optional<std::string> GetRoot(Languages::Language lang, bool allow_local_lang) const;

    std::string Path(Languages::Language lang) const;
    std::string Path(Languages::Language lang, std::string_view platform, std::string_view version,
                     bool allow_editor_redirect) const;
    std::string Path(Languages::Language lang, std::string_view local_root, std::string_view platform,
                     std::string_view version, bool allow_editor_redirect, bool allow_local_lang) const;

    bool IsUnique() const { return prefix != main_project_folder; }
    void SetUnique(bool unique) { prefix = unique ? std::string() : std::string(main_project_folder); }
    bool IsHttps(Languages::Language lang, bool allow_local_lang) const;
    bool IsLocal(Languages::Language lang, bool allow_local_lang) const;

    static std::string GetPlatformFolderName();
    static std::string GetPlatformFolderName(engine::RuntimePlatform platform);
    static void ClearOtherCachedVersions(std::string_view bundle, std::string_view version);

    bool operator==(const PathInfo& other) const { return prefix == other.prefix && postfix == other.postfix; }
    std::size_t Hash() const;
    std::string ToString() const;

    std::string prefix;
    std::string postfix;

private:
    std::optional<std::string> PlainRoot() const;
};

}  // namespace Zorv

template <>
struct std::hash<Zorv::PathInfo> {
    std::size_t operator()(const Zorv::PathInfo& path) const { return path.Hash(); }
};
