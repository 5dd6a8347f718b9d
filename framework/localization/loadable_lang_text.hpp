#pragma once
// Zorv::Localization::LoadableLangText: loads one language's text table as a loadable, so the next
// scene transition can wait for it.
//
//   auto text = std::make_shared<LoadableLangText>(settings.localized_text_path, TextFormat::JsonSingleRoot,
//       [](std::shared_ptr<LocalizationText> table, bool ok, Lang lang) { ... }, Lang::Russian);
//   text->LoadOnZeroScene();
//
// The identifier is the table's path without extension (PathInfo::PathResource). A packaged
// resource is read and parsed. An https address is read from the cache file
// <cache>/CachedText/<last segment><app version>.t when that parses, else downloaded from the
// identifier plus the format's extension (at most kDownloadTimeoutSeconds and kMaxDownloadBytes; a
// timeout or an oversized reply fails like any error) and, when it parses, written to the cache one
// frame later. The result callback is called once with the table or none. A format that the loader
// does not read (none, Obsolete) is logged at construction; the loadable then ends at once, done,
// calling nothing.
// progress() cycles 0 -> 1 every second of game time (no measured progress).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "framework/localization/localization_text.hpp"
#include "engine/routine/routine.hpp"
#include "framework/localization/path_info.hpp"
#include "framework/scenes/loadable_object.hpp"

namespace Zorv::Localization {

class LoadableLangText : public LoadableObject {
public:
    using LoadResult = std::function<void(std::shared_ptr<LocalizationText> result, bool successfully,
                                          Languages::Language lang)>;

    static constexpr const char* cacheFolder = "/CachedText/";
    static constexpr int kDownloadTimeoutSeconds = 20;
    static constexpr std::size_t kMaxDownloadBytes = 1024u * 1024u;

    LoadableLangText(const PathInfo& path, TextFormat format, LoadResult onDone, Languages::Language targetLang);

    float progress() const override;
    std::shared_ptr<engine::IEnumerator> GetInstruction() override;

    // The cache file of this table; none when the cache folder cannot be made.
    std::optional<std::filesystem::path> CachePath() const;

    TextFormat format = TextFormat::none;
    Languages::Language targetLang = Languages::Language::None;
    LoadResult onDone;
    std::shared_ptr<LocalizationText> result;

private:
    engine::Routine Load(std::shared_ptr<LoadableLangText> self);
    bool LoadFromResources();
    bool TryCache(const std::optional<std::filesystem::path>& cache);
    bool supported_ = false;
};

}  // namespace Zorv::Localization
