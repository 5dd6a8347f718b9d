/*
 * Turns a click into a scene switch, clearing the analytics game mode before the switch is
 * requested; the duration of -1 selects the settings' fade.
 */
#include "app_services/scene_loader/go_to_scene_button.hpp"

#include "framework/analytics/analytics_manager.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace Zorv::SceneManagement {

void GoToSceneButton::Click(engine::PointerEventData& eventData) {
    (void)eventData;
    if (resetGameMode) AnalyticsManager::game_mode = 0;
    SceneLoaderBase::SwitchToScene(TargetName(), -1.f);
}

}  // namespace Zorv::SceneManagement
