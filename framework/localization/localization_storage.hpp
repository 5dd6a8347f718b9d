#pragma once
// Zorv::Localization::LocalizationStorage: the base of the storage the localization manager
// installs. It knows which language is loaded; a derived storage loads that language's clips and
// then calls SetReadyLanguage.
//
//   class MyStorage : public Zorv::Localization::LocalizationStorage {
//       void InitLanguage() override { InitLanguage(Languages::DetectLanguage(true)); }
//       void InitLanguage(Languages::Language lang) override { /* load clips */ SetReadyLanguage(lang, true); }
//   };
//   Zorv::LocalizationManager::InstallStorage(std::make_unique<MyStorage>());
//
// While nothing is loaded, GetLoadedLang() is the detection without availability check, so the
// current language is known (and nothing is stored) before the first load.
#include "framework/localization/languages.hpp"

namespace Zorv::Localization {

class LocalizationStorage {
public:
    static constexpr const char* log_prefix = "LocalizationManager: ";

    virtual ~LocalizationStorage() = default;

    // Loads the detected language (first start-up) or a required one (every later switch).
    virtual void InitLanguage() = 0;
    virtual void InitLanguage(Languages::Language required_lang) = 0;

    // The loaded language, or Languages::DetectLanguage(false) while none is loaded.
    virtual Languages::Language GetLoadedLang() const;
    virtual bool IsLanguageReady() const;

    Languages::Language loaded_lang = Languages::Language::None;

protected:
    // Marks `lang` loaded and, when `save`, stores it as the choice, so from then on the stored
    // choice wins over the device language. The text load and the ready event that follow a
    // language becoming ready are added here by the localization manager's texts and clips.
    void SetReadyLanguage(Languages::Language lang, bool save);
};

}  // namespace Zorv::Localization
