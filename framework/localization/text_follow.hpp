#pragma once
// Shared by the text components (LanguageTextKey, LanguageText): following the language and its
// text table, and the lookup that keeps the default until a table is loaded.
#include <string>

#include "framework/localization/localization_manager.hpp"

namespace Zorv::Localization::detail {

using LanguageHandler = SafeEvent<void(Languages::Language)>::Handler;


// Both the switch and the later arrival of the language's table refresh a text.
template <class T>
inline void Follow(T* text, bool on) {
    if (on) {
        LocalizationManager::OnLanguageLoaded += LanguageHandler(text, &T::Refresh);
        LocalizationManager::OnLanguageTextLoaded += LanguageHandler(text, &T::Refresh);
    } else {
        LocalizationManager::OnLanguageLoaded -= LanguageHandler(text, &T::Refresh);
        LocalizationManager::OnLanguageTextLoaded -= LanguageHandler(text, &T::Refresh);
    }
}

// The table's text, or the default while no table is loaded yet (a scene built before start-up
// ends); the text-ready event brings the real one.
inline std::string Lookup(const std::string& key, const std::string& defaultValue) {
    if (!LocalizationManager::localization_text()) return defaultValue;
    return LocalizationManager::GetString(key, defaultValue);
}


}  // namespace Zorv::Localization::detail
