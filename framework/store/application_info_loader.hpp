#pragma once
// Zorv::AppStore::ApplicationInfoLoader: reads one store page into a store record: the Android
// store's app page (HTML, scraped by markers) or the iOS lookup reply (JSON). A loader serves one
// request and must be owned by a shared_ptr (Create), which the running request keeps alive.
//
//   auto loader = ApplicationInfoLoader::Create(RuntimePlatform::Android, [](auto info) { Use(info); });
//   loader->LoadAppInfo(ApplicationInfoLoader::GetAndroidAppInfoURL("com.example.app", 30));
//
// The callback gets the parsed record, or null for a failed request, an empty reply or a page that
// does not parse; it runs once, on the persistent routine host, and is cleared before it runs.
// What a page gives is checked before it is kept (StoreTexts): a developer path that fails its
// check and picture addresses that are not https are left empty; a lookup record whose ids fail is
// refused (null). Page text is made valid UTF-8. A page without the picture marker is written, at
// most 64 KiB of it, to "LastPageAdContent.data" in the cache folder for a look later.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/web_request.hpp"
#include "engine/platform/platform.hpp"
#include "engine/routine/routine.hpp"
#include "framework/store/application_info.hpp"

namespace Zorv::AppStore {

class ApplicationInfoLoader : public std::enable_shared_from_this<ApplicationInfoLoader> {
public:
    using Result = std::function<void(std::shared_ptr<ApplicationInfo>)>;

    struct AppiOSLookup {
        std::vector<ApplicationInfo> results;
    };

    static inline constexpr const char* kDumpFileName = "LastPageAdContent.data";
    static constexpr std::size_t kDumpLimitBytes = 64 * 1024;
    static constexpr std::size_t kMaxDescriptionChars = 100;  // longer: 95 characters and "..."

    ApplicationInfoLoader(engine::RuntimePlatform platform, Result result);
    static std::shared_ptr<ApplicationInfoLoader> Create(engine::RuntimePlatform platform, Result result) {
        return std::make_shared<ApplicationInfoLoader>(platform, std::move(result));
    }

    Result onLoaded;
    engine::WebRequestAsyncOperationPtr operation;
    engine::RuntimePlatform platform;
    std::shared_ptr<ApplicationInfo> info;  // may be set before loading

    // `appId` and the language code are percent-encoded into the query.
    static std::string GetAndroidAppInfoURL(std::string_view appId, int lang);
    static std::string GetiOSAppInfoURLByiTunesId(std::string_view iTunesId, int lang);
    // `lang` is a system language number (Languages::Language); unlisted ones give "en" / "us".
    static std::string GetLanguageISO2(int lang, engine::RuntimePlatform platform);

    engine::WebRequestAsyncOperationPtr LoadAppInfo(const std::string& url);

    std::shared_ptr<ApplicationInfo> ParseAndroidPage(std::string_view data);
    std::shared_ptr<ApplicationInfo> ParseiOSPage(std::string_view data);

    // The first `limit` characters (code points) of a description, "..." added when it was longer
    // than kMaxDescriptionChars (then 95 are kept).
    static std::string ShortDescription(std::string_view text);

private:
    static engine::Routine Await(std::shared_ptr<ApplicationInfoLoader> self,
                                 std::shared_ptr<engine::WebRequest> request);
    void Complete(engine::WebRequest& request);
};

}  // namespace Zorv::AppStore
