#pragma once
// Zorv::AppStore::ApplicationInfo: a store record of an app (name, icon, screenshots, description,
// ids, version), in the shape of the iOS store's lookup reply: a JSON object whose keys are the
// field names. The app's own record is read, never written: from "AppStoreInfo.json" in the cache
// folder when that file holds a record that passes the checks, else from the packaged text
// "AndroidAppStoreInfo" or "iOSAppStoreInfo".
//
//   if (auto self = ApplicationInfo::GetCurrent()) Use(self->trackId, self->accountId());
//
// Reading (FromJson) takes the eight fields when present; `trackId` and `artistId` may also be JSON
// numbers, as the lookup service writes them. A record that fails Check() (ids and addresses as
// StoreTexts says: a package name, digits-only store ids, a developer path, https pictures) counts as
// missing wherever the app's own record is read.
// State: `current` (main thread only), read once and kept for the run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.hpp"

namespace Zorv::AppStore {

class ApplicationInfo {
public:
    static inline constexpr const char* kCacheFileName = "AppStoreInfo.json";
    static inline constexpr const char* kAndroidResource = "AndroidAppStoreInfo";
    static inline constexpr const char* kIosResource = "iOSAppStoreInfo";

    std::string artworkUrl100;                    // icon address
    std::vector<std::string> ipadScreenshotUrls;  // screenshot addresses
    std::string trackName;                        // app name
    std::string description;
    std::string trackId;   // numeric store id (iOS)
    std::string artistId;  // developer account id (iOS) or developer page path (Android)
    std::string version;
    std::string bundleId;  // package id

    static inline std::shared_ptr<ApplicationInfo> current;

    const std::string& name() const { return trackName; }
    const std::string& iconURL() const { return artworkUrl100; }
    const std::string& accountId() const { return artistId; }
    // The first screenshot address, or empty.
    std::string imageURL() const { return ipadScreenshotUrls.empty() ? std::string() : ipadScreenshotUrls.front(); }
    // The screenshots become this one address.
    void SetImageURL(std::string url) { ipadScreenshotUrls = {std::move(url)}; }

    // The app's own record, or null.
    static std::shared_ptr<ApplicationInfo> GetCurrent();
    static std::shared_ptr<ApplicationInfo> GetCurrentFromResources(engine::RuntimePlatform platform);

    // Throws std::exception subclasses for text that is no JSON object or has fields of another shape.
    static ApplicationInfo FromJson(std::string_view text);
    std::string ToJson() const;
    // Empty when every id and address passes its check; else what failed.
    std::string Check() const;

    static void ResetForTests() { current.reset(); }
};

}  // namespace Zorv::AppStore
