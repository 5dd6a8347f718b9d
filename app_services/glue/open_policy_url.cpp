/*
 * Picks one of four addresses from the settings by platform and by openTermsOfUse. The choice is
 * made anew at each call, so a click follows the current values, while the check for an empty
 * address runs only in OnBegin.
 */
#include "app_services/glue/open_policy_url.hpp"

#include "engine/core/game_object.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/services/url_opener.hpp"
#include "framework/base/zorv_settings.hpp"

namespace Zorv {

std::string OpenPolicyURL::GetURL() const {
    const ZorvSettingsData& s = ZorvSettings::settings();
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer) {
        return openTermsOfUse ? s.ios_terms_url : s.ios_policy_url;
    }
    return openTermsOfUse ? s.android_terms_url : s.android_policy_url;
}

void OpenPolicyURL::OnBegin() {
    if (GetURL().empty()) gameObject().SetActive(false);
}

void OpenPolicyURL::Click(engine::PointerEventData&) { engine::UrlOpener::Open(GetURL()); }

}  // namespace Zorv
