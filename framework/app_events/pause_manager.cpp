/*
 * Turns pause requests into a zero time scale, a paused listener and one event, with game_paused
 * keeping the player's wish apart from the paused state in effect. Background changes come in
 * through OnAppPauseChanged and share SetPause, but record no wish.
 */
#include "framework/app_events/pause_manager.hpp"

#include <memory>

#include "engine/audio/audio_listener.hpp"
#include "engine/core/time.hpp"
#include "engine/routine/waits.hpp"
#include "engine/routine/yield.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/app_events/application_event_agent.hpp"
#include "framework/base/awake_static.hpp"
#include "framework/services/routine_handler.hpp"

namespace Zorv {

bool PauseManager::UpdateTimeScale::MoveNext() {
    if (!paused) return false;
    engine::Time::SetTimeScale(0.f);
    return true;
}

engine::Yield PauseManager::UpdateTimeScale::Current() const { return engine::WaitForFixedUpdate{}; }

void PauseManager::SetPause(bool pause, bool save_state) {
    // Recorded before the early return, so a player's pause made during a background pause still
    // counts and blocks the automatic resume.
    if (save_state) game_paused = pause;
    if (pause == paused) return;
    paused = pause;
    engine::Time::SetTimeScale(pause ? 0.f : 1.f);
    engine::AudioListener::SetPause(pause);
    // Needs paused already set to true, since MoveNext ends the routine once it reads false.
    if (pause) RoutineHandler::Start(std::make_shared<UpdateTimeScale>());
    pauseEvent.Invoke(pause);
}

void PauseManager::OnAppPauseChanged(bool pause) {
    if (game_paused) return;
    if (ADS::Core::AdsInterop::isFullscreenAdVisible()) return;
    SetPause(pause, false);
}

void PauseManager::StaticAwake() {
    AwakeStatic::Done("Zorv::PauseManager");
    ApplicationEventAgent::OnPause += &PauseManager::OnAppPauseChanged;
}

void PauseManager::ResetForTests() {
    pauseEvent = {};
    game_paused = false;
    paused = false;
    ApplicationEventAgent::applicationPause -= &PauseManager::OnAppPauseChanged;
}

}  // namespace Zorv
