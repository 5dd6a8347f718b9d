/*
 * Marks this initialiser as done, then starts the localization manager, handing it ownership of
 * the resource storage; passing Language::None names no language, which leaves the choice to
 * detection.
 */
#include "app_services/startup/init_localization.hpp"

#include <memory>

#include "framework/base/awake_static.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/localization/localization_resources.hpp"

namespace Zorv::Localization {

void InitLocalization::Init() {
    AwakeStatic::Done("Zorv::Localization::InitLocalization");
    LocalizationManager::Initialize(std::make_unique<LocalizationResources>(), Languages::Language::None);
}

}  // namespace Zorv::Localization
