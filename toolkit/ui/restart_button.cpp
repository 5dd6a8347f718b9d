/*
 * Picks the target at each click, so None means whichever scene is current then.
 */
#include "toolkit/ui/restart_button.hpp"

#include "app_services/scene_loader/scene_loader.hpp"

void RestartButton::OnButtonClick() {
    const Zorv::Scenes target = _scene == Zorv::Scenes::None ? Zorv::SceneLoader::GetCurrentScene() : _scene;
    Zorv::SceneLoader::SwitchToScene(target, -1.f);
}
