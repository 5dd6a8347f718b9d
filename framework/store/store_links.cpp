// The store links of Zorv::ConstSettings (declared in framework/base/const_settings.hpp).
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "framework/base/const_settings.hpp"
#include "framework/store/application_info.hpp"
#include "framework/store/store_hosts.hpp"
#include "framework/store/store_texts.hpp"

namespace Zorv {

using AppStore::StoreTexts;

std::string ConstSettings::GetApplicationAlias() { return GetApplicationAlias(engine::Application::platform()); }

std::string ConstSettings::GetApplicationAlias(engine::RuntimePlatform platform) {
    // On iOS the store knows an app by its numeric track id, elsewhere the application identifier
    // serves as the alias.
    if (platform != engine::RuntimePlatform::IPhonePlayer) return engine::Application::identifier();
    auto info = AppStore::ApplicationInfo::GetCurrent();
    // A record of another bundle would link to the wrong app, so it is refused; the empty alias
    // then makes GetMarketURL return an empty link.
    if (!info || info->bundleId != engine::Application::identifier() || info->trackId.empty()) return {};
    return info->trackId;
}

std::string ConstSettings::GetMarketURL(std::string_view app_alias) {
    if (app_alias.size() < 2) {
        engine::Log::Error("ConstSettings: GetMarketURL( app_alias ) is empty");
        return {};
    }
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::OSXPlayer:
        case engine::RuntimePlatform::WindowsPlayer:
            return {};
        case engine::RuntimePlatform::IPhonePlayer:
            // The alias lands in the path: only a numeric store id may.
            if (!StoreTexts::IsStoreId(app_alias)) {
                engine::Log::Error("ConstSettings: GetMarketURL( app_alias ) is not a store id");
                return {};
            }
            return "https://" + AppStore::StoreHosts::IosStore() + "/us/app/id" + std::string(app_alias);
        default:
            // The alias becomes a query value, so a '&' in it is written as %26 and cannot start
            // another parameter.
            return "market://details?id=" + StoreTexts::PercentEncode(app_alias);
    }
}

std::string ConstSettings::GetUTMLink(std::string_view app_alias, std::string_view utm_source,
                                      std::string_view utm_medium, std::optional<std::string_view> utm_campaign,
                                      std::string_view bundleName) {
    std::string market = GetMarketURL(app_alias);
    // Without a market link there is nothing to extend, and without a source the plain link is
    // returned even if a medium or campaign was given.
    if (market.empty() || utm_source.empty()) return market;
    // A missing campaign and an empty one are treated alike: the parameter is left out.
    const std::string_view campaign = utm_campaign.value_or(std::string_view{});
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::IPhonePlayer: {
            // The alias can go into the path as it is: on this platform GetMarketURL returned a
            // link only after checking that it is all digits.
            const std::string store =
                "https://" + AppStore::StoreHosts::IosStore() + "/app/apple-store/id" + std::string(app_alias);
            std::string link = AppStore::StoreHosts::DynamicLinkOrigin("") + "/?link=" + StoreTexts::PercentEncode(store);
            if (!bundleName.empty()) {
                link += "&ibi=" + StoreTexts::PercentEncode(bundleName);
                link += "&isi=" + StoreTexts::PercentEncode(app_alias);
            }
            link += "&utm_source=" + StoreTexts::PercentEncode(utm_source);
            if (!utm_medium.empty()) link += "&utm_medium=" + StoreTexts::PercentEncode(utm_medium);
            if (!campaign.empty()) link += "&utm_campaign=" + StoreTexts::PercentEncode(campaign);
            return link + "&efr=1";
        }
        case engine::RuntimePlatform::Android: {
            // The referrer is a query of its own, carried as one encoded value.
            std::string referrer = "utm_source=" + StoreTexts::PercentEncode(utm_source);
            if (!utm_medium.empty()) referrer += "&utm_medium=" + StoreTexts::PercentEncode(utm_medium);
            if (!campaign.empty()) referrer += "&utm_campaign=" + StoreTexts::PercentEncode(campaign);
            // The values are thus encoded twice: source "a b" gives "utm_source=a%20b", then
            // "utm_source%3Da%2520b". One decoding returns the inner query with its own '&' and
            // '=' still distinct from encoded ones.
            return market + "&referrer=" + StoreTexts::PercentEncode(referrer);
        }
        default:
            return market;
    }
}

// An empty alias gives an empty link, so callers must expect one on iOS while no matching record
// with a track id is available.
std::string ConstSettings::GetApplicationMarketURL() {
    const std::string alias = GetApplicationAlias(engine::Application::platform());
    return GetUTMLink(alias, "OpenSelf", "zorv_referral", std::nullopt, alias);
}

}  // namespace Zorv
