#pragma once
// Zorv::SceneManagement::SwitchBackToScene: the back key (Escape, the phone's back button) switches
// to a set scene while this component is active. sceneName (a scene name), when not empty, wins
// over target_scene (a member of the scene list); the switch uses the settings' fade.
//
//   auto& back = root.AddComponent<Zorv::SceneManagement::SwitchBackToScene>();
//   back.target_scene = Zorv::Scenes::MainMenu;
//
// It subscribes to Zorv::KeyListener on activation and unsubscribes on deactivation (Escape stays
// watched). Keys are not raised while a transition runs, so one press switches once.
#include <string>

#include "app_services/scenes.hpp"
#include "engine/core/component.hpp"
#include "engine/input/key_code.hpp"

namespace Zorv::SceneManagement {

class SwitchBackToScene : public engine::Component {
public:
    std::string sceneName;
    Scenes target_scene = Scenes::None;

    void OnActivate() override;
    void OnDeactivate() override;
    // Escape runs Action(); every other key is ignored.
    void ProcessKey(engine::KeyCode key);
    void Action();
};

}  // namespace Zorv::SceneManagement
