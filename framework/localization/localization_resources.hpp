#pragma once
// Zorv::Localization::LocalizationResources: the clip storage over the packaged sounds. Made, it
// loads every clip below "Sounds/NonLanguage/"; a language's clips come from
// "Sounds/MultiLanguage/<member name>/" when the language is made ready.
//
//   Zorv::LocalizationManager::Initialize(std::make_unique<LocalizationResources>(), Lang::None);
//
// A switch to the loaded language does nothing; one to a language that is not in the settings'
// available list is logged and changes nothing.
#include "framework/localization/localization_storage.hpp"

namespace Zorv::Localization {

class LocalizationResources : public LocalizationStorage {
public:
    static constexpr const char* multilanguage_path = "Sounds/MultiLanguage/";
    static constexpr const char* nonlanguage_path = "Sounds/NonLanguage/";

    LocalizationResources();

    void InitLanguage() override;
    void InitLanguage(Languages::Language required_lang) override;

private:
    void InitLanguageSounds(Languages::Language lang);
};

}  // namespace Zorv::Localization
