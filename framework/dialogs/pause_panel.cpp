/*
 * Binds the dialog to the game pause. Escape and blocker taps change PauseManager rather than the
 * panel; its event comes back through OnPause, which calls ShowPannel, so panel and pause move
 * together. ShowPannel also sets the screen-sleep timeout once the offer has been found.
 */
#include "framework/dialogs/pause_panel.hpp"

#include "engine/core/scene_manager.hpp"
#include "engine/platform/screen.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/app_events/key_listener.hpp"
#include "framework/app_events/pause_manager.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/scenes/sleepless_scene_base_offer.hpp"

namespace Zorv {

PausePanel::PausePanel() {
    anim_duration = 0.2f;
    disable_on_overlap_view = true;
}

void PausePanel::OnBegin() {
    // The activation hook already opened the panel for a paused game; closing it here would leave
    // a paused game without its panel.
    if (!PauseManager::paused) ShowPannel(false, false);
    // Until this lookup, ShowPannel leaves the sleep timeout untouched.
    sleeplessScene = SceneManagement::SceneLoaderBase::FindOffer<SceneManagement::SleeplessSceneBaseOffer>();
}

void PausePanel::OnActivate() {
    DialoguePanel::OnActivate();
    // The event reports only later changes, so the current state is applied by hand.
    OnPause(PauseManager::paused);
    PauseManager::OnPause += SafeEvent<void(bool)>::Handler(this, &PausePanel::OnPause);
    if (show_on_esc) KeyListener::AddKey(engine::KeyCode::Escape, KeyListener::Handler(this, &PausePanel::OnKey));
}

void PausePanel::OnDeactivate() {
    DialoguePanel::OnDeactivate();
    PauseManager::OnPause -= SafeEvent<void(bool)>::Handler(this, &PausePanel::OnPause);
    // Resuming comes after unsubscribing, so this panel does not react to its own resume while it
    // is being switched off.
    if (PauseManager::paused) PauseManager::SetPause(false);
    if (show_on_esc) KeyListener::RemoveOnKeyPressed(KeyListener::Handler(this, &PausePanel::OnKey));
}

void PausePanel::OnPause(bool pause) {
    if (ADS::Core::AdsInterop::isFullscreenAdVisible()) return;
    ShowPannel(pause, true);
}

void PausePanel::OnKey(engine::KeyCode key) {
    if (key == engine::KeyCode::Escape) PauseManager::TogglePause();
}

void PausePanel::OnBlockerClick() { PauseManager::SetPause(false); }

void PausePanel::ShowPannel(bool param, bool use_tween) {
    DialoguePanel::ShowPannel(param, use_tween);
    if (!sleeplessScene) return;
    using SceneManagement::SleeplessSceneBaseOffer;
    int timeout = SleeplessSceneBaseOffer::kSleepSeconds;
    // Only closing in a scene the offer keeps awake gives NeverSleep; opening, or closing in
    // another scene, sets kSleepSeconds.
    if (!param && sleeplessScene->IsNotSleep(engine::SceneManager::GetActiveScene().name())) {
        timeout = engine::SleepTimeout::NeverSleep;
    }
    engine::Screen::SetSleepTimeout(timeout);
}

void PausePanel::OnAppPause(bool pause) {
    // Only going to the background acts here; coming back does not resume the game.
    if (!ignore_application_pause && pause) PauseManager::SetPause(true);
}

}  // namespace Zorv
