/*
 * The button's visibility is decided on creation and, where Android had no update to offer yet,
 * again after each version check, through a subscription that teardown takes back.
 */
#include "framework/store/update_app_button.hpp"

#include "engine/core/game_object.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/services/url_opener.hpp"
#include "framework/base/const_settings.hpp"
#include "framework/store/check_version_module.hpp"

namespace Zorv {

void UpdateAppButton::OnCreate() {
    if (engine::Application::platform() == engine::RuntimePlatform::Android) {
        // An update already known leaves the object's active state as it is and needs no
        // subscription.
        if (CheckVersionModule::IsAvailableUpdateApp()) return;
        CheckVersionModule::OnVersionChecked() += engine::Delegate<void(const std::string&)>(
            this, &UpdateAppButton::OnVersionChecked);
    }
    // Also reached off Android, where nothing was subscribed to turn the object on again.
    gameObject().SetActive(false);
}

void UpdateAppButton::OnVersionChecked(const std::string& newVersion) {
    (void)newVersion;
    if (CheckVersionModule::IsAvailableUpdateApp()) gameObject().SetActive(true);
}

void UpdateAppButton::OnTeardown() {
    // Also runs when OnCreate subscribed nothing; the delegate is rebuilt from the same object and
    // method to match the one added.
    CheckVersionModule::OnVersionChecked() -=
        engine::Delegate<void(const std::string&)>(this, &UpdateAppButton::OnVersionChecked);
}

void UpdateAppButton::OnPointerClick(engine::PointerEventData& eventData) {
    (void)eventData;
    engine::OpenUrl(ConstSettings::GetApplicationMarketURL());
}

}  // namespace Zorv
