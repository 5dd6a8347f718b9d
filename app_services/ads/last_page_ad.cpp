/*
 * Fills the last page in stages: Init chooses between the cache and a store lookup, one callback
 * turns the found app id into a store request, and the next turns the store record into a page,
 * hands it over and caches it. The stages share no object, only the stored time stamp and the
 * cache file. Init hands over the settings page before it starts the lookup, so a later failure
 * has something to leave in place. A page read from the cache passes the https checks again before
 * use.
 */
#include "app_services/ads/last_page_ad.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app_services/ads/ads_manager.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/services/ad_network.hpp"
#include "engine/storage/folders.hpp"
#include "engine/storage/json_file.hpp"
#include "framework/base/utils.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/store/account_info.hpp"
#include "framework/store/application_info_loader.hpp"
#include "framework/store/store_hosts.hpp"
#include "framework/store/store_texts.hpp"

namespace Zorv {

using AppStore::StoreTexts;

namespace {

bool Android() { return engine::Application::platform() == engine::RuntimePlatform::Android; }

std::filesystem::path CacheFile() { return engine::Folders::temporaryCachePath() / LastPageAd::cacheTargetInfoFile; }

// A picture address of the page: https or nothing.
std::string Picture(const std::string& address) { return StoreTexts::IsHttpsAddress(address) ? address : std::string(); }

void Hand(const engine::LastPageContent& page) { engine::AdNetwork::Current().SetLastPageContent(page); }

}  // namespace

engine::LastPageContent LastPageAd::FallbackPage() {
    const ZorvSettingsData& s = ZorvSettings::settings();
    const std::string& developerPage = Android() ? s.last_page_android_developer_url : s.last_page_ios_developer_url;
    // An address that is not https becomes empty text while the rest of the page is kept, so a bad
    // picture address costs only that picture.
    return {s.last_page_developer_name, s.last_page_slogan, Picture(developerPage), Picture(s.last_page_image_url),
            Picture(s.last_page_icon_url)};
}

void LastPageAd::Init() {
    const bool online = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    // The cache is tried when the last lookup is under two days old or the device is offline. If
    // it gives no page, the code falls through to the lookup: with a one-day-old stamp and a
    // deleted cache file, HasTimePassed is false, TryInitFromCache returns false, and the store is
    // asked again.
    if ((!Utils::HasTimePassed(updateTargetTimeStampPref, 2, true) || !online) && TryInitFromCache()) return;
    Hand(FallbackPage());
    std::shared_ptr<AppStore::ApplicationInfo> own = AppStore::ApplicationInfo::GetCurrent();
    if (!own) {
        AdsManager::LogWarning("Last Page Ad init failed: AppStore info of current Application not found");
        return;
    }
    if (own->artistId.empty()) {
        AdsManager::LogWarning("Last Page Ad init failed: Acount ID for current Application not found");
        return;
    }
    // Both lookup callbacks are static functions, so no LastPageAd object has to outlive the
    // requests.
    AppStore::AccountInfo::Create(engine::Application::platform(), &LastPageAd::OnMostImportantAppLoaded)
        ->LoadMostImportantApp(own->artistId);
}

// The result of the cache read is ignored on purpose: without a usable cache file, the page that
// Init handed over simply stays.
void LastPageAd::FailAndUseCache(const std::string& warning) {
    AdsManager::LogWarning(warning);
    TryInitFromCache();
}

void LastPageAd::OnMostImportantAppLoaded(const std::string* appId) {
    if (!appId || appId->empty()) {
        FailAndUseCache("Last Page Ad init failed: Target Application ID not found");
        return;
    }
    // The id is written into the record before the request, as the bundle id on Android and as the
    // track id on every other platform, because Destination builds the address from those fields.
    auto record = std::make_shared<AppStore::ApplicationInfo>();
    const int language = static_cast<int>(engine::Application::systemLanguage());
    std::string url;
    if (Android()) {
        record->bundleId = *appId;
        url = AppStore::ApplicationInfoLoader::GetAndroidAppInfoURL(*appId, language);
    } else {
        record->trackId = *appId;
        url = AppStore::ApplicationInfoLoader::GetiOSAppInfoURLByiTunesId(*appId, language);
    }
    auto loader = AppStore::ApplicationInfoLoader::Create(engine::Application::platform(), &LastPageAd::OnApplicationInfoLoaded);
    loader->info = record;
    loader->LoadAppInfo(url);
}

// Returns no value only after FailAndUseCache has run, so the caller must just stop; logging or
// reading the cache again would do the work twice.
std::optional<std::string> LastPageAd::Destination(const AppStore::ApplicationInfo& info) {
    if (Android()) {
        if (info.bundleId.empty()) {
            FailAndUseCache("Last Page Ad init failed: Target Application bundle ID is empty");
            return std::nullopt;
        }
        if (!StoreTexts::IsPackageName(info.bundleId)) {
            FailAndUseCache("Last Page Ad init failed: Target Application bundle ID fails its check");
            return std::nullopt;
        }
        // The referrer is encoded as a whole, so its inner separators stay part of one value:
        // "utm_source=ZORVTargetAd&utm_medium" travels as
        // "utm_source%3DZORVTargetAd%26utm_medium". Unencoded, the store address would end the
        // referrer at the first "&".
        return "https://" + AppStore::StoreHosts::AndroidStore() + "/store/apps/details?id=" +
               StoreTexts::PercentEncode(info.bundleId) + "&referrer=" +
               StoreTexts::PercentEncode("utm_source=ZORVTargetAd&utm_medium=zorv_lastpage&utm_campaign=" +
                                         engine::Application::identifier());
    }
    if (info.trackId.empty()) {
        FailAndUseCache("Last Page Ad init failed: Target Application iTunes ID is empty");
        return std::nullopt;
    }
    // The bundle id is optional here: an empty one passes, but one that is present must be well
    // formed. The track id goes into the addresses below without encoding, so they rely on this
    // check.
    if (!StoreTexts::IsStoreId(info.trackId) || (!info.bundleId.empty() && !StoreTexts::IsPackageName(info.bundleId))) {
        FailAndUseCache("Last Page Ad init failed: Target Application ids fail their checks");
        return std::nullopt;
    }
    const std::string storePage = "https://" + AppStore::StoreHosts::IosStore() + "/us/app/id" + info.trackId;
    // Without a bundle id there is nothing to put into "ibi", so the plain store page is used:
    // track id "123" gives a path ending in "/us/app/id123".
    if (info.bundleId.empty()) return storePage;
    std::shared_ptr<AppStore::ApplicationInfo> own = AppStore::ApplicationInfo::GetCurrent();
    // The store page is encoded because it is a whole address carried as the value of "link".
    // Unlike the Android referrer, the campaign fields are separate parameters of the outer
    // address. The campaign is this app's own track id, or empty when its record is not available.
    return AppStore::StoreHosts::DynamicLinkOrigin(info.trackId) + "/?link=" + StoreTexts::PercentEncode(storePage) +
           "&ibi=" + StoreTexts::PercentEncode(info.bundleId) + "&isi=" + info.trackId +
           "&utm_source=ZORVTargetAd&utm_medium=zorv_lastpage&utm_campaign=" +
           StoreTexts::PercentEncode(own ? own->trackId : std::string()) + "&efr=1";
}

void LastPageAd::OnApplicationInfoLoaded(std::shared_ptr<AppStore::ApplicationInfo> info) {
    if (!info) {
        FailAndUseCache("Last Page Ad init failed: Target Application Info not loaded");
        return;
    }
    std::optional<std::string> destination = Destination(*info);
    if (!destination) return;
    // The text is shortened in the shared record itself, so any other holder of the record sees
    // the short version too.
    info->description = AppStore::ApplicationInfoLoader::ShortDescription(info->description);
    const engine::LastPageContent page{info->trackName, info->description, *destination, Picture(info->imageURL()),
                                       Picture(info->artworkUrl100)};
    // The stamp marks the lookup, not the cache write. If the write below fails, a start within
    // the next two days uses an older cache file if one is there, or looks up again if there is
    // none.
    Utils::SetCurrentTimeToPref(updateTargetTimeStampPref);
    Hand(page);
    // These five keys must match the ones TryInitFromCache reads; a key renamed on one side only
    // would read back as empty text.
    const nlohmann::json cache = {{"headline", page.headline},
                                  {"adText", page.adText},
                                  {"destinationURL", page.destinationURL},
                                  {"imageURL", page.imageURL},
                                  {"iconURL", page.iconURL}};
    try {
        // With the replace handler, invalid UTF-8 in store texts becomes the replacement
        // character; the default handler would throw and the page would not be cached.
        const std::string text = cache.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!engine::WriteFileAtomically(CacheFile(), text))
            throw std::runtime_error("the cache file " + CacheFile().string() + " cannot be written");
    } catch (const std::exception& e) {
        // A failed write is only logged, since the page has already been handed over for this run.
        Utils::LogException(e, "Save Last Page Ad Content to cache");
    }
}

// Returns true only when a cached page was handed over. Each other outcome returns false and
// leaves the current page untouched, which lets Init go on to the lookup.
bool LastPageAd::TryInitFromCache() {
    const std::filesystem::path file = CacheFile();
    std::error_code missing;
    // The overload with an error code does not throw, so a missing file or folder is an ordinary
    // false without a logged exception.
    if (!std::filesystem::is_regular_file(file, missing)) return false;
    try {
        // The size is checked before the file is read into memory; exactly 65536 bytes still pass,
        // 65537 do not.
        if (std::filesystem::file_size(file) > kMaxCacheBytes) throw std::length_error("the cache file is too large");
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json root = nlohmann::json::parse(text.str());
        if (!root.is_object()) throw std::invalid_argument("the cache is not a JSON object");
        // A missing or null member reads as empty text. A member of another type, such as a
        // number, makes get throw, and the handler below rejects the whole cache.
        auto member = [&](const char* key) {
            auto it = root.find(key);
            if (it == root.end() || it->is_null()) return std::string();
            return it->get<std::string>();
        };
        const engine::LastPageContent page{member("headline"), member("adText"), member("destinationURL"),
                                           member("imageURL"), member("iconURL")};
        // A page without a destination leads nowhere, so it counts as no cache, without a logged
        // exception.
        if (page.destinationURL.empty()) return false;
        if (!StoreTexts::IsHttpsAddress(page.destinationURL) || Picture(page.imageURL) != page.imageURL ||
            Picture(page.iconURL) != page.iconURL)
            throw std::invalid_argument("the cached page holds an address that is not https");
        Hand(page);
        AdsManager::Log("Last Page Ad init from cache");
        return true;
    } catch (const std::exception& e) {
        Utils::LogException(e, "Read Last Page Ad Content from Cache");
        return false;
    }
}

}  // namespace Zorv
