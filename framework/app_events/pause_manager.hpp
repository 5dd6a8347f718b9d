#pragma once
// Zorv::PauseManager: the game pause: time scale 0 and the audio listener paused.
//
//   Zorv::PauseManager::SetPause(true);                           // the player asked (pause button)
//   Zorv::PauseManager::OnPause += {this, &Panel::HandlePause};    // told of every change
//
// Two kinds of pause: one the player asks for (SetPause, TogglePause: recorded in game_paused), and
// one the operating system causes by sending the app to the background (raised through
// ApplicationEventAgent). A background pause is ignored while the player's pause holds (so a game the
// player paused stays paused when the app returns) and while a full-screen ad is on screen. Every
// player request records game_paused, also one that changes nothing, so the player's choice never
// depends on which pause came first.
// While paused, the time scale is put back to 0 at every fixed step that occurs; a resume sets it to
// 1. pauseEvent is raised with the new state once per change. Main thread only.
#include "engine/routine/enumerator.hpp"
#include "framework/events/safe_event.hpp"

namespace Zorv {

class PauseManager {
public:
    // A routine that holds the time scale at 0 at each fixed step until the pause ends.
    class UpdateTimeScale : public engine::IEnumerator {
    public:
        bool MoveNext() override;
        engine::Yield Current() const override;
        void Reset() override {}
    };

    static inline SafeEvent<void(bool)> pauseEvent;
    static inline bool game_paused = false;
    static inline bool paused = false;

    // The pause event for subscribing (no agent involved).
    static inline SafeEvent<void(bool)>& OnPause = pauseEvent;

    // A pause or resume the player asked for.
    static void SetPause(bool pause) { SetPause(pause, true); }
    static void TogglePause() { SetPause(!paused); }
    static bool IsPaused() { return paused; }
    static void SetPause(bool pause, bool save_state);

    // The start-up initialiser: listens to the application pause (obeys the start-up switch).
    static void StaticAwake();
    static void OnAppPauseChanged(bool pause);

    // Not paused, no listeners (the time scale and the listener pause are left as they are).
    static void ResetForTests();
};

}  // namespace Zorv
