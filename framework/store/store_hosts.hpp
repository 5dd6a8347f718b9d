#pragma once
// Zorv::AppStore::StoreHosts: the store hosts and the dynamic-link parts from the project settings,
// checked as plain host names: a setting that is no host name is logged and the built-in default is
// used, so no setting can turn a store address into another kind of address.
#include <string>

namespace Zorv::AppStore {

class StoreHosts {
public:
    // Sent with every store request, as the store pages expect of a desktop browser.
    static inline constexpr const char* kUserAgent =
        "Mozilla/5.0 (Windows; U; WindowsNT 5.1; en-US; rv1.8.1.6) Gecko/20070725 Firefox/2.0.0.6";

    static std::string AndroidStore();  // "play.google.com" by default
    static std::string IosStore();      // "apps.apple.com"
    static std::string IosLookup();     // "itunes.apple.com"
    // "https://" + prefix + middle + domain; `middle` is the store id of a promoted app, or empty.
    static std::string DynamicLinkOrigin(const std::string& middle);
};

}  // namespace Zorv::AppStore
