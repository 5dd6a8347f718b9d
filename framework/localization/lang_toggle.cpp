/*
 * Ties a toggle to one language: activation arms the handler, the start turns on the current
 * language's toggle, and later turn-ons go to Languages::SetLanguage.
 */
#include "framework/localization/lang_toggle.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/localization/localization_manager.hpp"

namespace Zorv::Localization {

void LangToggle::OnCreate() {
    if (!Languages::IsAvailable(lang)) {
        gameObject().SetActive(false);
        // Leaving here skips ToggleButton's own creation step for the hidden toggle.
        return;
    }
    ToggleButton::OnCreate();
}

void LangToggle::OnActivate() { initialized = true; }

void LangToggle::OnBegin() {
    if (toggle && LocalizationManager::GetLanguage() == lang) toggle->SetIsOn(true);
}

void LangToggle::OnValueChanged(bool isOn) {
    if (initialized && isOn) Languages::SetLanguage(lang);
}

}  // namespace Zorv::Localization
