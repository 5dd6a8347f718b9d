#include "framework/localization/localization_storage.hpp"

namespace Zorv::Localization {

Languages::Language LocalizationStorage::GetLoadedLang() const {
    return loaded_lang != Languages::Language::None ? loaded_lang : Languages::DetectLanguage(false);
}

bool LocalizationStorage::IsLanguageReady() const { return loaded_lang != Languages::Language::None; }

void LocalizationStorage::SetReadyLanguage(Languages::Language lang, bool save) {
    loaded_lang = lang;
    if (save) Languages::SaveSetting(lang);
}

}  // namespace Zorv::Localization
