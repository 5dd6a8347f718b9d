#pragma once
// Zorv::ConstSettings: fixed facts about the app build. GetVersionNumber turns a version text into
// one number by joining its decimal digits ("1.2.3" -> 123); it is 1 for an empty text, a text
// without digits, or digits that overflow an unsigned 32-bit number.
//
// Store links (framework/store/store_links.cpp): the store page of an app and the same page with
// campaign parameters, whose every query value is percent-encoded:
//   GetApplicationMarketURL()   // Android: "market://details?id=com.starport.kids&referrer=utm_source%3DOpenSelf
//                               //           %26utm_medium%3Dzorv_referral"
// On iOS the alias is the numeric store id of the app's own store record (empty without one), and
// the campaign link is a dynamic link whose `link` query value is the store page, itself encoded.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/platform.hpp"

namespace Zorv {

class ConstSettings {
public:
    // The number of the app's own version (engine::Application::version()).
    static std::uint32_t GetVersionNumber();
    static std::uint32_t GetVersionNumber(std::string_view versionText);

    // --- store links ---
    static std::string GetApplicationAlias();
    static std::string GetApplicationAlias(engine::RuntimePlatform platform);
    static std::string GetMarketURL(std::string_view app_alias);
    // An empty utm_medium or utm_campaign (or nullopt) is left out.
    static std::string GetUTMLink(std::string_view app_alias, std::string_view utm_source,
                                  std::string_view utm_medium, std::optional<std::string_view> utm_campaign,
                                  std::string_view bundleName);
    static std::string GetApplicationMarketURL();
};

}  // namespace Zorv
