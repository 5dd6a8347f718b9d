/*
 * Connects the button on its own object to a switch to the main menu at creation; without a button
 * it logs an error and connects nothing.
 */
#include "map/map_button_to_menu.hpp"

#include "app_services/scene_loader/scene_loader.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"

void MapButtonToMenu::OnCreate() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("MapButtonToMenu: no button on " + gameObject().name);
        return;
    }
    button->onClick += engine::Delegate<void()>::Bound(
        this, [] { Zorv::SceneLoader::SwitchToScene(Zorv::Scenes::MainMenu, -1.f); });
}
