/*
 * Runs a scene switch when Escape is reported, with the key handler attached only between
 * activation and deactivation.
 */
#include "app_services/scene_loader/switch_back_to_scene.hpp"

#include "app_services/scene_loader/scene_loader.hpp"
#include "framework/app_events/key_listener.hpp"

namespace Zorv::SceneManagement {

void SwitchBackToScene::OnActivate() {
    KeyListener::AddKey(engine::KeyCode::Escape, {this, &SwitchBackToScene::ProcessKey});
}

// Removal goes by the handler alone, so this delegate must equal the one given to AddKey.
void SwitchBackToScene::OnDeactivate() { KeyListener::RemoveOnKeyPressed({this, &SwitchBackToScene::ProcessKey}); }

void SwitchBackToScene::ProcessKey(engine::KeyCode key) {
    if (key == engine::KeyCode::Escape) Action();
}

// A set sceneName goes to the service as it is, so it may be a scene that Scenes does not list;
// target_scene is converted to its name first.
void SwitchBackToScene::Action() {
    if (sceneName.empty()) {
        SceneLoader::SwitchToScene(target_scene, -1.f);
    } else {
        SceneLoaderBase::SwitchToScene(sceneName, -1.f);
    }
}

}  // namespace Zorv::SceneManagement
