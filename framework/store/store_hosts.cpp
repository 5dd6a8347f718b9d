/*
 * Supplies host names for store addresses, asking the project settings on each call. Every lookup
 * passes through StoreTexts::IsHostName, and a default-constructed ZorvSettingsData provides the
 * fallback.
 */
#include "framework/store/store_hosts.hpp"

#include "engine/core/log.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/store/store_texts.hpp"

namespace Zorv::AppStore {

namespace {

// The log line names the setting but leaves out its refused value.
std::string Checked(const std::string& value, const std::string& fallback, const char* name) {
    if (StoreTexts::IsHostName(value)) return value;
    engine::Log::Error(std::string("Store settings: '") + name + "' is not a host name; the default is used");
    return fallback;
}

}  // namespace

std::string StoreHosts::AndroidStore() {
    static const ZorvSettingsData defaults;
    return Checked(ZorvSettings::settings().android_store_host, defaults.android_store_host, "android_store_host");
}

std::string StoreHosts::IosStore() {
    static const ZorvSettingsData defaults;
    return Checked(ZorvSettings::settings().ios_store_host, defaults.ios_store_host, "ios_store_host");
}

std::string StoreHosts::IosLookup() {
    static const ZorvSettingsData defaults;
    return Checked(ZorvSettings::settings().ios_lookup_host, defaults.ios_lookup_host, "ios_lookup_host");
}

std::string StoreHosts::DynamicLinkOrigin(const std::string& middle) {
    static const ZorvSettingsData defaults;
    const ZorvSettingsData& s = ZorvSettings::settings();
    // The check runs on the joined text because the parts need not be host names alone: a domain
    // starting with a dot fails by itself but passes behind a prefix.
    std::string host = s.dynamic_link_prefix + middle + s.dynamic_link_domain;
    if (!StoreTexts::IsHostName(host)) {
        engine::Log::Error("Store settings: the dynamic-link prefix and domain make no host name; the defaults are used");
        // Prefix and domain are replaced as a pair, so a custom part is not mixed with a default
        // one.
        host = defaults.dynamic_link_prefix + middle + defaults.dynamic_link_domain;
    }
    return "https://" + host;
}

}  // namespace Zorv::AppStore
