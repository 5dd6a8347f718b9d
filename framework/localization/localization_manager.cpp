#include "framework/localization/localization_manager.hpp"

#include <utility>

namespace Zorv {

std::unique_ptr<Localization::LocalizationStorage>& LocalizationManager::installed() {
    static std::unique_ptr<Localization::LocalizationStorage> storage;
    return storage;
}

Localization::LocalizationStorage* LocalizationManager::storage() { return installed().get(); }

void LocalizationManager::InstallStorage(std::unique_ptr<Localization::LocalizationStorage> storage_handler) {
    installed() = std::move(storage_handler);
}

Languages::Language LocalizationManager::GetLanguage() {
    if (Localization::LocalizationStorage* current = storage()) return current->GetLoadedLang();
    return Languages::DetectLanguage(false);
}

}  // namespace Zorv
