#pragma once
// Zorv::SceneManagement::GoToSceneButton: a click on its UI object switches to a set scene through
// the transition service, with the settings' fade. safeTarget (a scene name), when not empty, wins
// over target (a member of the scene list); resetGameMode zeroes the analytics game mode first.
// A click counts only while the object's selectable (if any) is interactable.
//
//   auto& back = button.AddComponent<Zorv::SceneManagement::GoToSceneButton>();
//   back.target = Zorv::Scenes::MainMenu;
#include <string>

#include "app_services/scenes.hpp"
#include "framework/ui/pointer_click_base.hpp"

namespace Zorv::SceneManagement {

class GoToSceneButton : public PointerClickBase {
public:
    std::string safeTarget;
    bool resetGameMode = false;
    Scenes target = Scenes::None;

    // The scene a click switches to.
    std::string TargetName() const { return safeTarget.empty() ? ToString(target) : safeTarget; }

protected:
    void Click(engine::PointerEventData& eventData) override;
};

}  // namespace Zorv::SceneManagement
