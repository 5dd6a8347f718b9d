#pragma once
// Zorv::LocalizationManager: the static facade of localization. Here: the current-language query
// that every Russian-or-English text choice asks, and the installed storage it reads.
//
//   if (Zorv::LocalizationManager::GetLanguage() == Languages::Language::Russian) ...
//
// GetLanguage() is the installed storage's GetLoadedLang() (itself the detection without
// availability check while no language is loaded), and Languages::DetectLanguage(false) while no
// storage is installed; so before start-up installs one the device language or the stored choice
// answers, and nothing is stored. Texts by key, clips by name and switching come with the storage
// that start-up installs through InstallStorage.
// State (main thread only): the installed storage, owned here until replaced.
#include <memory>

#include "framework/localization/languages.hpp"
#include "framework/localization/localization_storage.hpp"

namespace Zorv {

class LocalizationManager {
public:
    static constexpr const char* log_prefix = "LocalizationManager: ";

    static Languages::Language GetLanguage();

    // The installed storage; null until one is installed.
    static Localization::LocalizationStorage* storage();
    // Takes ownership and replaces the storage installed before (null uninstalls). Loading a
    // language is the caller's next step (the storage's InitLanguage).
    static void InstallStorage(std::unique_ptr<Localization::LocalizationStorage> storage_handler);

private:
    static std::unique_ptr<Localization::LocalizationStorage>& installed();
};

}  // namespace Zorv
