/*
 * Looks up text_key on activation and follows changes until deactivation; the language passed to
 * Refresh is not used.
 */
#include "framework/localization/language_text_key.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/text_follow.hpp"

namespace Zorv::Localization {


void LanguageTextKey::OnActivate() {
    Refresh(LocalizationManager::GetLanguage());
    detail::Follow(this, true);
}

void LanguageTextKey::OnDeactivate() { detail::Follow(this, false); }

void LanguageTextKey::Refresh(Languages::Language) {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    // Must come before the write below: once the label is overwritten, the scene's own text can no
    // longer be read from it.
    if (defaultValue.empty()) defaultValue = text->text;
    text->text = detail::Lookup(text_key, defaultValue);
}

}  // namespace Zorv::Localization
