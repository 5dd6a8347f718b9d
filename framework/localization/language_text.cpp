/*
 * Looks up a fixed alias on activation and follows changes until deactivation. Refresh ignores its
 * language argument, since the lookup takes only a key and a fallback.
 */
#include "framework/localization/language_text.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/text_follow.hpp"

namespace Zorv::Localization {

void LanguageText::OnActivate() {
    // Refreshes at once, because changes made while inactive were not followed.
    Refresh(LocalizationManager::GetLanguage());
    detail::Follow(this, true);
}

void LanguageText::OnDeactivate() { detail::Follow(this, false); }

void LanguageText::Refresh(Languages::Language) {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    switch (alias) {
        case AliasNames::play_btn: text->text = detail::Lookup("play_btn", LocalizationText::empty); break;
    }
}

}  // namespace Zorv::Localization
