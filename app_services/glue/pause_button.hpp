#pragma once
// Zorv::PauseButton and Zorv::PauseToggleButton: buttons that pause or resume the game as the
// player's own request (Zorv::PauseManager): a PauseButton sets the pause to `pause`, a
// PauseToggleButton flips it. A Zorv::PausePanel in the scene opens and closes with the pause.
//
//   button.AddComponent<engine::Button>();
//   button.AddComponent<Zorv::PauseButton>().pause = true;       // after the Button
#include "framework/ui/button_click_handler.hpp"

namespace Zorv {

class PauseButton : public ButtonClickHandler {
public:
    bool pause = true;

protected:
    void OnButtonClick() override;
};

class PauseToggleButton : public ButtonClickHandler {
protected:
    void OnButtonClick() override;
};

}  // namespace Zorv
