#pragma once
// Zorv::LastPageAd: fills the ad service's "last page", its cross-promotion of another app of the
// same developer. Init (called by the ad manager once its manager exists outside test-ad mode)
// puts the fallback page of the project settings in place, then, at most every two days, looks up
// the developer's most important app in the public store (the developer page from the app's own
// store record, then that app's store record) and turns it into the page. The result is cached in
// "LastPageAdTargetInfo.json" in the cache folder, so the other days and runs without internet use
// the cached page.
//
//   Zorv::LastPageAd::Init();
//
// Every failure along the lookup (no own record, no developer id, a store page not loaded, no app
// found, no record, no id in it) logs a warning through the ad manager and falls back to the cache
// (the first two do not); the fallback page stays when nothing replaces it. The time stamp
// "LastPageAdTaregetUpdaeTime" is written only after a successful lookup, so a failure retries at
// the next start. Store ids go into addresses only after their checks (StoreTexts) and
// percent-encoded; a cache file over 64 KiB, not JSON, or whose addresses are not https counts as
// missing. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/services/ad_types.hpp"
#include "framework/store/application_info.hpp"

namespace Zorv {

class LastPageAd {
public:
    static inline constexpr const char* updateTargetTimeStampPref = "LastPageAdTaregetUpdaeTime";
    static inline constexpr const char* cacheTargetInfoFile = "LastPageAdTargetInfo.json";
    static constexpr std::uintmax_t kMaxCacheBytes = 64 * 1024;

    static void Init();
    static bool TryInitFromCache();
    static void OnMostImportantAppLoaded(const std::string* appId);
    static void OnApplicationInfoLoaded(std::shared_ptr<AppStore::ApplicationInfo> info);

    // The page of the project settings, for the running platform.
    static engine::LastPageContent FallbackPage();

private:
    static void FailAndUseCache(const std::string& warning);
    static std::optional<std::string> Destination(const AppStore::ApplicationInfo& info);
};

}  // namespace Zorv
