#pragma once
// Zorv::PausePanel: the dialog bound to the game pause (Zorv::PauseManager). It is open exactly
// while the game is paused: every pause change, the player's or the system's, opens or closes it
// with its animation, except while a full-screen ad is on screen. Escape toggles the pause (with
// show_on_esc), a tap on the blocker resumes, and switching the panel off resumes a paused game.
// A panel that first becomes active while the game is already paused stays open.
//
//   auto& pause = root.AddComponent<Zorv::PausePanel>();
//   pause.pannel = &panel;  pause.blocker = &blocker.gameObject();
//   pauseButton.AddComponent<Zorv::PauseButton>().pause = true;       // app_services/glue
//
// With the screen-sleep scene offer installed, the panel keeps the device awake for 60 s while it
// is open, and on closing gives the scene back its own rule (never sleep in the offer's scenes).
// With ignore_application_pause off, the app going to the background pauses the game as the
// player's own pause, so the panel is still there when the app comes back.
// Main thread only.
#include <memory>

#include "engine/input/key_code.hpp"
#include "framework/dialogs/dialogue_panel.hpp"

namespace Zorv::SceneManagement {
class SleeplessSceneBaseOffer;
}

namespace Zorv {

class PausePanel : public DialoguePanel {
public:
    PausePanel();

    bool show_on_esc = true;
    bool ignore_application_pause = true;
    // The screen-sleep offer, looked up at the start; may be none.
    std::shared_ptr<SceneManagement::SleeplessSceneBaseOffer> sleeplessScene;

    void ShowPannel(bool param, bool use_tween = true) override;
    void IgnoreApplicationPause(bool param) { ignore_application_pause = param; }

    void OnAppPause(bool pause) override;

protected:
    void OnBegin() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnBlockerClick() override;

private:
    void OnPause(bool pause);
    void OnKey(engine::KeyCode key);
};

}  // namespace Zorv
