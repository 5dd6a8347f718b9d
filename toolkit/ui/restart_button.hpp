#pragma once
// RestartButton: a click switches to `_scene` with the settings' fade, or, while `_scene` is None,
// to the scene being played, which restarts the mini-game. It needs a Button on its object (see
// Zorv::ButtonClickHandler); subclasses may replace OnButtonClick.
//
//   go.AddComponent<engine::Button>();
//   go.AddComponent<RestartButton>()._scene = Zorv::Scenes::GameMap;   // or left None: replay
#include "app_services/scenes.hpp"
#include "framework/ui/button_click_handler.hpp"

class RestartButton : public Zorv::ButtonClickHandler {
public:
    Zorv::Scenes _scene = Zorv::Scenes::None;

protected:
    void OnButtonClick() override;
};
